// A host built against the installed package only: it serves a small
// platform on loopback, opens the address book and the points screen through
// the public route, reads them through the UI driver, and checks that each
// presentation's outcomes reach its own callbacks, once, and no one else's,
// and that every text was found (no key shown).
//
//   install_check PREFIX            the resources the package finds itself (in PREFIX)
//   install_check --resources DIR   the host's own folder (setFrameworkPath);
//                                   one without resources refuses the route
#include <ZidedOvaSDK.h>
#include <ZidedOvaSDKDriver.h>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <httplib.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Count of failed checks; checks keep running after a failure so one run reports every problem,
// and main exits with 1 if any failed.
int failures = 0;

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "install check: %s\n", what);
    ++failures;
}

// Matches whole cells only, across every row the driver reports, so a text that is just part of a
// cell does not count.
bool shows(zidedova::ui::UIDriver& driver, const std::string& text) {
    for (const auto& row : driver.rowTexts())
        for (const auto& shown : row)
            if (shown == text) return true;
    return false;
}

// Counts each callback a presentation invokes, so a test can demand exactly one list and nothing
// else. The lambdas capture this, so an Outcomes must outlive the screen it was given to.
struct Outcomes {
    int errors = 0, lists = 0, addresses = 0, vouchers = 0;
    // Only the size of the most recent address list delivered.
    size_t listed = 0;
    zidedova::HostScreenCallbacks callbacks() {
        zidedova::HostScreenCallbacks c;
        c.onError = [this](std::shared_ptr<zidedova::RazuzError>) { ++errors; };
        c.onAddresses = [this](std::vector<std::shared_ptr<zidedova::AddressList>> list) {
            ++lists;
            listed = list.size();
        };
        c.onAddress = [this](std::shared_ptr<zidedova::AddressList>) { ++addresses; };
        c.onVoucher = [this](zidedova::VoucherSubmitionResponse) { ++vouchers; };
        return c;
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace zidedova;
    std::string ownResources, prefix;
    // Any other argument shape leaves both strings empty, and the package check below then
    // compares against "/share/ZidedOvaSDK/resources" with no prefix.
    if (argc == 3 && std::string(argv[1]) == "--resources")
        ownResources = argv[2];
    else if (argc == 2)
        prefix = argv[1];
    // Set before Bundle::framework() is first read below, so the check sees the host's folder.
    if (!ownResources.empty()) foundation::Bundle::setFrameworkPath(ownResources);
    // Picks main's branch: without --resources the current directory is tested, which normally
    // exists, so only a missing --resources folder leads to the refusal path.
    const bool resourcesThere = std::filesystem::exists(ownResources.empty() ? "." : ownResources);
    const std::string found = foundation::Bundle::framework().bundlePath();
    std::printf("install check: resources from %s\n", found.c_str());
    if (!ownResources.empty())
        check(found == ownResources, "the host's resources folder did not win");
    else
        check(found == prefix + "/share/ZidedOvaSDK/resources", "the package did not find its own resources");

    // A loopback fake of the platform; the logger counts every handled request, which the refusal
    // path uses to prove nothing was sent.
    httplib::Server platform;
    std::atomic<int> requests{0};
    platform.set_logger([&](const httplib::Request&, const httplib::Response&) { ++requests; });
    // Two addresses, so the address book must deliver a list of size 2 and show both receiver
    // names.
    platform.Get("/zidedova-api/api/customers/addresses", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"([{"id":1,"isDefault":true,"receiverName":"Ali","address":"Cairo $#!$ Nasr City"},
                            {"id":2,"receiverName":"Badr","address":"Giza $#!$ Dokki"}])",
                        "application/json");
    });
    platform.Get("/zidedova-api/api/customers/auth-data", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"customerName":"Mona","walletAccounts":[{"accountTypeCode":"LYA","accountId":"A7",
                            "balance":900,"monetaryValue":"90"}]})",
                        "application/json");
    });
    // The points history answers 500, so the points screen must report exactly one error while
    // still showing the balance from auth-data.
    platform.Get(
        "/zidedova-api/api/merchant/promo/customer-points", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content(R"({"statusCode":500,"statusDescription":"History unavailable"})", "application/json");
        });
    platform.Get("/zidedova-api/api/merchant/promo/customer-vouchers",
                 [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "application/json"); });
    // The system picks the port; listening runs on its own thread so this thread stays free to
    // drive the main queue.
    int port = platform.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { platform.listen_after_bind(); });
    const std::string server = "http://127.0.0.1:" + std::to_string(port) + "/";

    auto& queue = dispatch::MainQueue::main();
    // This thread becomes the main queue's thread, so the runUntil calls below pump the screens'
    // work here.
    queue.adoptCurrentThread();
    ui::UIDriver driver;
    auto host = std::make_shared<ui::ViewController>();
    auto window = driver.show(host);
    auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01001234567", "C1");
    auto launch = std::make_shared<RazuzLaunchModel>(customer, std::make_shared<LaunchMerchantModel>("M1", "R1", "key"),
                                                     std::nullopt, std::nullopt);

    if (!resourcesThere) {
        // Nothing would read right: the route refuses, shows nothing and sends nothing.
        std::shared_ptr<RazuzError> refusal;
        HostScreenCallbacks callbacks;
        callbacks.onError = [&](std::shared_ptr<RazuzError> error) { refusal = error; };
        check(!presentScreen(host, HostScreens::addressBook, false, launch, server, "en-gb", "EGP", callbacks),
              "the address book was presented without resources");
        // A never-true condition just runs the queue for a short fixed time, letting a deferred
        // error callback arrive before the checks.
        queue.runUntil([] { return false; }, 0.2);
        // A false result from presentScreen does not show the host heard why; the refusal must
        // also reach onError with code 202.
        check(refusal && refusal->errorCode == 202, "no launch without resources was refused with 202");
        check(!host->presentedViewController(), "something was presented without resources");
        check(requests == 0, "a request was sent without resources");
        platform.stop();
        serving.join();
        if (failures == 0) std::printf("ZidedOvaSDK %s: without resources nothing opens\n", sdkVersion());
        return failures == 0 ? 0 : 1;
    }

    Outcomes book;
    check(presentScreen(host, HostScreens::addressBook, false, launch, server, "en-gb", "EGP", book.callbacks()) !=
              nullptr,
          "the address book was not presented");
    // Waits, within the limit of 10, for the list callback and for the progress indicator to
    // disappear. The short extra run then lets any duplicate or stray callback arrive so the
    // counts below catch it.
    queue.runUntil([&] { return book.lists > 0 && !driver.progressVisible(); }, 10);
    queue.runUntil([] { return false; }, 0.2);
    check(book.lists == 1 && book.listed == 2, "the address book's list did not reach its callback once");
    check(shows(driver, "Ali") && shows(driver, "Badr"), "the address book does not show the two addresses");
    check(book.errors == 0 && book.addresses == 0, "the address book reported something else");
    // Dismissed and the queue pumped before the next presentation, so the points screen opens on a
    // host with nothing presented.
    host->dismiss(false);
    queue.runUntil([] { return false; }, 0.2);

    Outcomes points;
    check(presentScreen(host, HostScreens::myPoints, false, launch, server, "en-gb", "EGP", points.callbacks()) !=
              nullptr,
          "the points screen was not presented");
    // 900 is the balance the fake auth-data endpoint returns; seeing it on screen with no progress
    // shown means that request finished.
    queue.runUntil([&] { return driver.screenText().find("900") != std::string::npos && !driver.progressVisible(); },
                   10);
    queue.runUntil([] { return false; }, 0.2);
    check(driver.screenText().find("900") != std::string::npos, "the points screen does not show the balance");
    // Its points history fails (above): the host hears that, once, and nothing else.
    check(points.errors == 1 && points.lists + points.addresses + points.vouchers == 0,
          "the points screen did not report its failed history alone");
    // The book's counters must be unchanged after the points screen ran, showing each
    // presentation's callbacks stay separate.
    check(book.errors == 0 && book.lists == 1, "the address book's callbacks heard the points screen");
    host->dismiss(false);
    queue.runUntil([] { return false; }, 0.2);

    platform.stop();
    serving.join();
    // Any text key shown without its text during the run fails the check, and describe prints
    // which ones.
    auto missing = foundation::MissingTexts::take();
    check(missing.empty(), "a screen showed keys in place of texts");
    if (!missing.empty()) std::fprintf(stderr, "%s", foundation::MissingTexts::describe(missing).c_str());
    if (failures == 0) std::printf("ZidedOvaSDK %s: the host screens open from the installed package\n", sdkVersion());
    return failures == 0 ? 0 : 1;
}
