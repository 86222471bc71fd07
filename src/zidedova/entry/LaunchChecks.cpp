#include "zidedova/entry/LaunchChecks.h"

#include <filesystem>

#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/platform/dispatch/HostCallback.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/net/HTTPTypes.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/web/WebPageProcess.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/LaunchOutcome.h"

namespace zidedova {

bool isUsableServerAddress(std::string_view address) {
    // What the API client can send: well formed (no blank or control character), absolute, http(s), a host.
    auto parts = net::URLComponents::fromString(address);
    if (!parts || !parts->scheme || !parts->percentEncodedAuthority) return false;
    if (!net::equalsIgnoringCase(*parts->scheme, "http") && !net::equalsIgnoringCase(*parts->scheme, "https"))
        return false;
    // A user part ("http://trusted@elsewhere/") would send every request to another host than it reads.
    if (parts->percentEncodedAuthority->find('@') != std::string::npos) return false;
    auto host = parts->host();
    return host && !host->empty();
}

std::string serverAddressAfterLaunch(const std::optional<std::string>& baseURL) {
    // The launch stores its address as it is (none included); every request
    // then asks the configuration for the address to use.
    return RazuzSDKConfigurationManager::resolveServerAddress(
        baseURL, RazuzSDKConfigurationManager::shared().configurationsDictionary);
}

std::shared_ptr<RazuzError> unusableServerAddressError(const std::string& address) {
    return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::paramterMissing),
                                        address.empty()
                                            ? "No server address is set: give the launch a base address, or call "
                                              "loadConfigurations so that Configuration.plist's is used"
                                            : "The server address is not an absolute http or https address",
                                        std::nullopt);
}

std::shared_ptr<RazuzError> statusCheckServerAddressError(const std::string& address) {
    // A status check has no launch to give an address: the host's way is the configuration.
    if (!address.empty()) return unusableServerAddressError(address);
    return std::make_shared<RazuzError>(
        rawValue(RazuzSDKStatusCode::paramterMissing),
        std::string("No server address is set: call loadConfigurations(serverAddress) before checking a payment's "
                    "status"),
        std::nullopt);
}

namespace {

// A host screen shows what it presents only while it is on screen.
bool isInAWindow(const ui::ViewController& screen) {
    auto view = screen.viewIfLoaded();
    return view && view->window();
}

// The strings tables every language falls back to; without them every text would show as its key.
bool componentResourcesFound() {
    auto directory = foundation::Bundle::framework().bundlePath();
    if (directory.empty()) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::path(directory) / "Base.lproj" / "Target.strings", error);
}

// Pages are never run in the host's own process: without their program, or
// with another program in its place, a card payment could not finish, and
// would fail only at the issuer's page, after the card was typed.
std::shared_ptr<RazuzError> pageProcessProgramError() {
    const std::string program = RazuzSDKConfigurationManager::shared().pageProcessProgram();
    std::string problem;
    if (program.empty()) {
        const std::string sought = ui::WebPageProcess::programsSought();
        problem = "The program that shows card issuers' pages (zidedova-page-process) was not found" +
                  (sought.empty() ? std::string() : " (looked for " + sought + ")");
    } else if (ui::WebPageProcess::askProgram(program) == ui::WebPageProcess::ProgramAnswer::another) {
        // A program still answering may be ours on a busy machine: the launch goes on, and a later one hears it.
        problem = program + " is not this component's program that shows card issuers' pages (asked --version, it "
                            "did not answer \"" + ui::pageProcessVersionLine() + "\")";
    } else {
        return nullptr;
    }
    return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::sdkNotIntitalized),
                                        problem + ": install zidedova-page-process with the library, or name it with "
                                                  "RazuzSDKConfigurationManager::setPageProcessProgram",
                                        std::nullopt);
}

}  // namespace

// One component session at a time: the launch state, the configuration and
// the streams' bindings are shared, so a second launch would have the open
// checkout show one order and charge another, and hear its outcome.
std::shared_ptr<RazuzError> anotherLaunchOpenError() {
    auto open = LaunchChannels::shared().openedScreen.lock();
    if (open && open->presentingViewController())
        return std::make_shared<RazuzError>(rawValue(ErrorCode::anotherLaunchOpen),
                                            "Another launch of the component is still on screen: try again once its "
                                            "screens have closed",
                                            std::nullopt);
    if (LaunchOutcome::open())
        return std::make_shared<RazuzError>(rawValue(ErrorCode::anotherLaunchOpen),
                                            "A closed checkout's payment is still waiting for its outcome: try again "
                                            "once that checkout's outcome has reached its callbacks",
                                            std::nullopt);
    return nullptr;
}

std::shared_ptr<RazuzError> notOnMainThreadError() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::notOnMainThread),
                                        std::string(rawValue(ErrorMessages::notOnMainThread)), std::nullopt);
}

bool refusedOffMainThread(std::function<void(std::shared_ptr<RazuzError>)> refused) {
    auto& queue = dispatch::MainQueue::main();
    if (queue.isMainThread()) return false;
    // Nothing of the component's state is read here: the callback and the
    // error are made and called on the main queue's thread.
    if (refused)
        queue.async([refused = std::move(refused)] { hostCallback(refused)(notOnMainThreadError()); });
    return true;
}

std::shared_ptr<RazuzError> launchInputError(const std::shared_ptr<ui::ViewController>& on,
                                             const std::optional<std::string>& baseURL, IssuerPages issuerPages) {
    if (!on)
        return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                            "No host screen to present from", std::nullopt);
    if (!isInAWindow(*on))
        return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                            "The host screen is not in a window: nothing presented from it would show",
                                            std::nullopt);
    if (!componentResourcesFound())
        return std::make_shared<RazuzError>(
            rawValue(RazuzSDKStatusCode::sdkNotIntitalized),
            "The component's resources were not found: install them with the library, or give their folder to "
            "Bundle::setFrameworkPath",
            std::nullopt);
    if (issuerPages == IssuerPages::mayShow)
        if (auto refused = pageProcessProgramError()) return refused;
    auto address = serverAddressAfterLaunch(baseURL);
    if (!isUsableServerAddress(address)) return unusableServerAddressError(address);
    if (auto busy = anotherLaunchOpenError()) return busy;
    // The platform refuses to present from a screen that already presents
    // one: the launch would show nothing, and its screen would go unseen.
    if (!on->canPresent())
        return std::make_shared<RazuzError>(rawValue(RazuzSDKStatusCode::contollerNotFound),
                                            "The host screen already presents a screen: nothing presented from it "
                                            "would show; launch once that screen has closed, or from the screen on top",
                                            std::nullopt);
    return nullptr;
}

}  // namespace zidedova
