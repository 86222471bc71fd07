// A host that closes the checkout while it loads, launch after launch, in a
// process with few descriptors to spare: the component keeps a few
// connections open, never more, and the next checkout pays.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <cstdlib>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/net/Session.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The process's open descriptors, and of them the component's connections to
// the server on `port` (the server's own ends, in this process too, are not).
struct Descriptors {
    size_t open = 0;
    size_t connectionsTo = 0;
};

Descriptors descriptors(int port) {
    Descriptors found;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        int fd = std::atoi(entry->d_name);
        if (fd == dirfd(dir)) continue;
        ++found.open;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 && peer.sin_family == AF_INET &&
            ntohs(peer.sin_port) == port)
            ++found.connectionsTo;
    }
    closedir(dir);
    return found;
}

// The host process runs with a low descriptor limit for as long as it lives.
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
    // A platform that takes its time over the merchant's record: each launch
    // is closed while it waits for it. (The server lets a request go when its
    // client hangs up.)
    FakeReply slow = FakeReply::json(200, kMethods);
    slow.delaySeconds = 60;
    server.route("GET", kMerchantPath, slow);
    const size_t before = descriptors(server.port()).open;

    size_t mostConnections = 0, mostOpen = 0;
    for (int launch = 0; launch < kLaunches; ++launch) {
        SCOPED_TRACE(launch);
        const size_t asked = server.requestCount("GET", kMerchantPath);
        this->launch({.untilLoaded = false});
        ASSERT_TRUE(ui.pump().runUntil([&] { return server.requestCount("GET", kMerchantPath) > asked; }))
            << "the checkout's request did not reach the platform";
        host->dismiss(false);
        ASSERT_TRUE(ui.pump().runUntil([&] { return callbacks.preCompletionErrors.size() == size_t(launch) + 1; }))
            << "the host did not hear the launch end";
        auto now = descriptors(server.port());
        mostConnections = std::max(mostConnections, now.connectionsTo);
        mostOpen = std::max(mostOpen, now.open);
        ASSERT_LE(now.connectionsTo, size_t(net::maximumConnections));
    }
    EXPECT_LE(mostOpen, before + 2 * net::maximumConnections) << "most connections at once: " << mostConnections;

    // The platform answers at once again; the next checkout loads and pays.
    server.route("GET", kMerchantPath, FakeReply::json(200, kMethods));
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    launch();
    typeCard();
    confirm();
    ASSERT_EQ(callbacks.successes.size(), 1u) << ui.screenText();
    EXPECT_EQ(chargeIn(callbacks.successes.front())->referenceNumber, "REF-1");
    EXPECT_LE(descriptors(server.port()).connectionsTo, size_t(net::maximumIdleConnections));
}

}  // namespace
