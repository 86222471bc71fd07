// A host that closes the checkout while it loads, launch after launch, in a
// process with few descriptors to spare: the component keeps a few
// connections open, never more, and the next checkout pays.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <dirent.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/net/Session.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

size_t openDescriptors() {
    size_t open = 0;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return 0;
    while (dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.' && std::atoi(entry->d_name) != dirfd(dir)) ++open;
    closedir(dir);
    return open;
}

// The process runs with fewer descriptors while it lives (the program's other tests keep theirs).
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit) {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(limit, saved_.rlim_cur);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

constexpr int kLaunches = 1000;

using DismissedWhileLoading = CheckoutScreenTest;

TEST_F(DismissedWhileLoading, AThousandLaunchesKeepAFewConnectionsAndTheNextOnePays) {
    DescriptorLimit limit(256);
    // A host that has shown a checkout before: the component knows how the
    // platform's connections serve.
    launch();
    host->dismiss(false);
    ASSERT_TRUE(ui.pump().runUntil([&] { return callbacks.preCompletionErrors.size() == 1; }));

    // A platform that takes its time over the merchant's record: each launch
    // is closed while it waits for it. (The server lets a request go when its
    // client hangs up.)
    FakeReply slow = FakeReply::json(200, kMethods);
    slow.delaySeconds = 60;
    server.route("GET", kMerchantPath, [slow](const RecordedRequest&) {
        dispatch::MainQueue::main().async([] {});  // the host's loop hears of it at once
        return slow;
    });
    const size_t before = openDescriptors();

    size_t mostConnections = 0, mostOpen = 0;
    for (int round = 0; round < kLaunches; ++round) {
        SCOPED_TRACE(round);
        const size_t asked = server.requestCount("GET", kMerchantPath);
        launch({.untilLoaded = false});
        ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("GET", kMerchantPath) > asked; }))
            << "the checkout's request did not reach the platform";
        host->dismiss(false);
        ASSERT_TRUE(ui.pump().runUntil([&] { return callbacks.preCompletionErrors.size() == size_t(round) + 2; }))
            << "the host did not hear the launch end";
        const size_t connections = server.openClientConnections();
        mostConnections = std::max(mostConnections, connections);
        mostOpen = std::max(mostOpen, openDescriptors());
        ASSERT_LE(connections, size_t(net::maximumConnections));
    }
    // Nothing else piles up either: beside the component's connections, the
    // server's ends of them, closed a little later.
    EXPECT_LE(mostOpen, before + 4 * net::maximumConnections) << "most connections at once: " << mostConnections;

    // The platform answers at once again; the next checkout loads and pays.
    server.route("GET", kMerchantPath, FakeReply::json(200, kMethods));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch();
    typeCard();
    confirm();
    ASSERT_EQ(callbacks.successes.size(), 1u) << ui.screenText();
    EXPECT_EQ(chargeIn(callbacks.successes.front())->referenceNumber, "REF-1");
    EXPECT_LE(server.openClientConnections(), size_t(net::maximumIdleConnections));
}

}  // namespace
