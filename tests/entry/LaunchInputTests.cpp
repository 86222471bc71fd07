// Launches with a missing host screen or a server address the component must
// not talk to: each ends with one error through the host's error callback,
// shows nothing, sends nothing and leaves the settings as they were.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/entry/EntryFixture.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/HostResources.h"
#include "tests/support/ServerPaths.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/entry/HostScreens.h"
#include "zidedova/entry/LaunchChecks.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/web/WebPageProcess.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/ui-kit/LaunchOutcome.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Where the launch's host screen stands: absent, shown in the window, or a controller that was
// never presented.
enum class HostScreenState { none, inWindow, offScreen };

struct BadInput {
    const char* what;
    HostScreenState screen;
    // nullopt means the launch passes no address at all, which is different from an empty string.
    std::optional<std::string> address;
    int64_t code;
    const char* message;             // what the host reads, in part
    const char* frameworkPath = "";  // the host's resources folder, when not the component's own
};

// Codes in this table are grouped by cause: 204 for host screen problems, 202 for missing
// resources, and 203 for every unusable server address. Rows with code 203 are also reused by the
// address check test below.
const BadInput kBadInputs[] = {
    {"no host screen", HostScreenState::none, "http://127.0.0.1:1/", 204, "No host screen"},
    {"a host screen in no window", HostScreenState::offScreen, "http://127.0.0.1:1/", 204, "not in a window"},
    {"resources not found", HostScreenState::inWindow, "http://127.0.0.1:1/", 202, "resources were not found",
     "/nonexistent/zidedova-resources"},
    {"no address at all", HostScreenState::inWindow, std::nullopt, 203, "No server address is set"},
    {"empty address", HostScreenState::inWindow, "", 203, "No server address is set"},
    {"a file address", HostScreenState::inWindow, "file:///etc/", 203, "not an absolute http"},
    {"an ftp address", HostScreenState::inWindow, "ftp://example.com/", 203, "not an absolute http"},
    {"no scheme", HostScreenState::inWindow, "example.com/", 203, "not an absolute http"},
    {"a relative path", HostScreenState::inWindow, "new/", 203, "not an absolute http"},
    {"spaces", HostScreenState::inWindow, "http://exa mple.com/", 203, "not an absolute http"},
    {"CR LF", HostScreenState::inWindow, "http://example.com/\r\nX-Injected: 1", 203, "not an absolute http"},
    {"no host", HostScreenState::inWindow, "https:///path/", 203, "not an absolute http"},
    {"user information", HostScreenState::inWindow, "https://pay.example.com@elsewhere.example/", 203,
     "not an absolute http"},
};

}  // namespace

using LaunchInputs = EntryTest;

TEST(LaunchChecks, AcceptsOnlyAbsoluteHttpAddressesWithAHost) {
    // Accepted forms include an uppercase scheme and host, a bracketed IPv6 literal, a query
    // string, and no trailing slash.
    for (const char* good : {"http://127.0.0.1:8080/", "https://pay.example.com", "HTTPS://Pay.Example.com/api/",
                             "http://[::1]:9/", "https://pay.example.com/?x=1"})
        EXPECT_TRUE(isUsableServerAddress(good)) << good;
    for (const auto& bad : kBadInputs) {
        if (!bad.address || bad.code != 203) continue;  // the others have a fine address
        EXPECT_FALSE(isUsableServerAddress(*bad.address)) << bad.what;
    }
    // An unclosed IPv6 bracket and a tab inside the host are refused as well.
    EXPECT_FALSE(isUsableServerAddress("http://[::1/"));
    EXPECT_FALSE(isUsableServerAddress("http://h\t/"));
}

// For each bad input, the four FrameworkHelper launches and the screen route all run with the same
// input. Each must refuse exactly once with the row's code and message.
TEST_F(LaunchInputs, EveryLaunchEndsWithOneErrorAndShowsAndChangesNothing) {
    auto& configuration = RazuzSDKConfigurationManager::shared();
    auto& helper = FrameworkHelper::shared();
    for (const auto& input : kBadInputs) {
        SCOPED_TRACE(input.what);
        // Sentinel values are set before every row, so the checks at the end of the loop prove
        // that a refused launch left the configuration untouched.
        configuration.serverAddress = "https://before.example/";
        configuration.appLanguage = "before";
        // loadViewIfNeeded gives the controller a view, but it is never presented, which is what
        // the offScreen state stands for.
        auto offScreen = std::make_shared<ui::ViewController>();
        offScreen->loadViewIfNeeded();
        auto on = input.screen == HostScreenState::none        ? nullptr
                  : input.screen == HostScreenState::offScreen ? offScreen
                                                               : host;
        // Set before the launches and cleared right after them, so a row's resources folder never
        // carries over into the next row.
        foundation::Bundle::setFrameworkPath(input.frameworkPath);

        CheckoutCallbacks checkout, wallet;
        helper.launchAnonymousSDK(on, true, false, std::nullopt, nullptr, nullptr, input.address, "en-gb", "EGP", true,
                                  false, checkout.completion.block(), checkout.preCompletion.block(),
                                  checkout.error.block(), checkout.paymentCompleted.block(), checkout.success.block());
        helper.launchAVL(on, true, false, std::nullopt, nullptr, nullptr, input.address, "en-gb", "EGP", true,
                         wallet.completion.block(), wallet.preCompletion.block(), wallet.error.block(),
                         wallet.paymentCompleted.block(), wallet.success.block());
        CardCallbacks tokenizer, manager;
        helper.launchCardTokenizer(on, nullptr, input.address, "en-gb", "EGP", true, tokenizer.error.block(),
                                   tokenizer.addedCard.block(), tokenizer.dismiss());
        helper.launchCardManager(on, nullptr, input.address, "en-gb", "EGP", true, manager.error.block(),
                                 manager.addedCard.block(), manager.dismiss());
        Recorder<std::shared_ptr<RazuzError>> screenErrors;
        HostScreenCallbacks route;
        route.onError = screenErrors.block();
        // The screen route gets no launch model, so its refusal can only come from the input
        // checks themselves.
        EXPECT_FALSE(presentScreen(on, HostScreens::addressBook, false, nullptr, input.address, "en-gb", "EGP", route));
        ui.drain();
        foundation::Bundle::setFrameworkPath("");

        // Checkout and wallet launches report the refusal through preCompletion. A total of 1
        // proves neither the completion nor the success callback ran.
        for (auto* callbacks : {&checkout, &wallet}) {
            ASSERT_EQ(callbacks->preCompletion.count(), 1u);
            EXPECT_EQ(callbacks->preCompletion.calls[0]->errorCode, input.code);
            EXPECT_EQ(callbacks->total(), 1u);  // never the success completion
        }
        // Card launches and the screen route report through their error callback, and the message
        // must contain the row's fragment.
        for (auto* errors : {&tokenizer.error, &manager.error, &screenErrors}) {
            ASSERT_EQ(errors->count(), 1u);
            EXPECT_EQ(errors->calls[0]->errorCode, input.code);
            // value_or("") turns an absent message into a failed find instead of dereferencing an
            // empty optional.
            EXPECT_NE(errors->calls[0]->message.value_or("").find(input.message), std::string::npos)
                << errors->calls[0]->message.value_or("");
        }
        // Neither the host nor the off-screen controller ended up presenting anything.
        EXPECT_FALSE(host->presentedViewController());
        EXPECT_FALSE(offScreen->presentedViewController());
        EXPECT_EQ(configuration.serverAddress, "https://before.example/");
        EXPECT_EQ(configuration.appLanguage, "before");
    }
}

// The platform presents nothing from a screen that already presents one: a
// launch from under the host's own sheet is refused as from a screen in no
// window, in words, and the host's sheet stays up. Once it has closed, the
// same screen launches.
TEST_F(LaunchInputs, ALaunchFromAScreenThatPresentsItsOwnSheetIsRefusedAndTheSheetStays) {
    auto& helper = FrameworkHelper::shared();
    const std::string address = "http://127.0.0.1:1/";
    // A second model that does not skip customer input, so the checkout that starts with the
    // customer's own form is refused too.
    auto withCustomerInput = std::make_shared<RazuzLaunchModel>(
        std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "profile-1"),
        std::make_shared<LaunchMerchantModel>("M-1", "ref-1", "secure-key"), std::nullopt, std::nullopt);
    withCustomerInput->skipCustomerInput = false;
    struct Heard {
        CheckoutCallbacks checkout;
        CardCallbacks card;
        // Counts every callback of both kinds, dismissals included, so the test can require that
        // only the refusal was heard.
        size_t total() const { return checkout.total() + card.error.count() + card.addedCard.count() + card.dismissals; }
    };
    const std::vector<std::pair<const char*, std::function<void(Heard&)>>> launches{
        {"checkout", [&](Heard& heard) { launchCheckout(heard.checkout); }},
        {"customer-input checkout", [&](Heard& heard) { launchCheckout(heard.checkout, withCustomerInput); }},
        {"beneficiary wallet", [&](Heard& heard) { launchAVL(heard.checkout); }},
        {"card tokenizer",
         [&](Heard& heard) {
             helper.launchCardTokenizer(host, nullptr, address, "en-gb", "EGP", false, heard.card.error.block(),
                                        heard.card.addedCard.block(), heard.card.dismiss());
         }},
        {"card manager",
         [&](Heard& heard) {
             helper.launchCardManager(host, nullptr, address, "en-gb", "EGP", false, heard.card.error.block(),
                                      heard.card.addedCard.block(), heard.card.dismiss());
         }},
    };
    for (const auto& [what, launch] : launches) {
        SCOPED_TRACE(what);
        // A fresh sheet for each launch; presenting it first makes the host a screen that already
        // presents another.
        auto sheet = std::make_shared<ui::ViewController>();
        ASSERT_TRUE(host->present(sheet, false));
        Heard heard;
        launch(heard);
        ui.drain();

        // Checkout-style launches refuse through preCompletion, and card launches through their
        // error callback, so the test picks whichever one heard something.
        const auto& refusals = heard.checkout.preCompletion.count() > 0 ? heard.checkout.preCompletion : heard.card.error;
        ASSERT_EQ(refusals.count(), 1u);
        EXPECT_EQ(heard.total(), 1u);
        EXPECT_EQ(refusals.calls[0]->errorCode, 204);
        EXPECT_EQ(refusals.calls[0]->message,
                  "The host screen already presents a screen: nothing presented from it would show; launch once that "
                  "screen has closed, or from the screen on top");
        EXPECT_EQ(host->presentedViewController(), sheet);
        EXPECT_FALSE(sheet->presentedViewController());
        // No launch outcome is left open after the refusal.
        EXPECT_FALSE(LaunchOutcome::open());

        // Once the sheet is dismissed, launchInputError returning null shows the same host now
        // passes the checks.
        host->dismiss(false);
        ui.drain();
        EXPECT_EQ(launchInputError(host, address), nullptr);
    }
}

// Issuer pages run only in their own program: a launch that may show one
// does not start without it, or with another program in its place (which
// would fail only at the issuer's page, after the card was typed), and says
// which path it tried; nothing else needs it.
TEST_F(LaunchInputs, TheLaunchesThatMayShowAnIssuersPageNeedItsProgram) {
    auto& configuration = RazuzSDKConfigurationManager::shared();
    // The page process program the configuration resolves by default; the build tree must provide
    // one.
    const std::string own = configuration.pageProcessProgram();
    ASSERT_NE(own, "") << "the build tree's program is found";
    const std::string address = "http://127.0.0.1:1/";
    auto& helper = FrameworkHelper::shared();
    struct Case {
        std::string program;
        const char* message;  // after the path, in part
    };
    // One path that does not exist, and two existing programs that don't identify as this
    // component's. All three are refused with the path followed by the reason.
    const Case cases[] = {
        {"/nonexistent/zidedova-page-process", "(zidedova-page-process) was not found"},
        {"/bin/true", "is not this component's program that shows card issuers' pages"},
        {"/bin/sleep", "is not this component's program that shows card issuers' pages"},  // another --version
    };
    for (const auto& [program, message] : cases) {
        SCOPED_TRACE(program);
        // Replaces the program for every later launch, until the final loop of this test sets it
        // back.
        configuration.setPageProcessProgram(program);
        // However busy the machine, the launches below hear what it answered.
        ui::WebPageProcess::askProgram(program, 60);
        CheckoutCallbacks checkout, wallet;
        helper.launchAnonymousSDK(host, true, false, std::nullopt, nullptr, nullptr, address, "en-gb", "EGP", false,
                                  false, checkout.completion.block(), checkout.preCompletion.block(),
                                  checkout.error.block(), checkout.paymentCompleted.block(),
                                  checkout.success.block());
        helper.launchAVL(host, true, false, std::nullopt, nullptr, nullptr, address, "en-gb", "EGP", false,
                         wallet.completion.block(), wallet.preCompletion.block(), wallet.error.block(),
                         wallet.paymentCompleted.block(), wallet.success.block());
        CardCallbacks tokenizer, manager;
        helper.launchCardTokenizer(host, nullptr, address, "en-gb", "EGP", false, tokenizer.error.block(),
                                   tokenizer.addedCard.block(), tokenizer.dismiss());
        helper.launchCardManager(host, nullptr, address, "en-gb", "EGP", false, manager.error.block(),
                                 manager.addedCard.block(), manager.dismiss());
        ui.drain();
        // All four launches that may show an issuer's page refuse with 202, and name the program
        // path and the reason.
        for (auto* errors : {&checkout.preCompletion, &wallet.preCompletion, &tokenizer.error, &manager.error}) {
            ASSERT_EQ(errors->count(), 1u);
            EXPECT_EQ(errors->calls[0]->errorCode, 202);
            const std::string said = errors->calls[0]->message.value_or("");
            EXPECT_NE(said.find(program), std::string::npos) << said;
            EXPECT_NE(said.find(message), std::string::npos) << said;
        }
        EXPECT_FALSE(host->presentedViewController());
        // The host's other screens never show an issuer's page.
        EXPECT_EQ(launchInputError(host, address, IssuerPages::never), nullptr);
    }

    // The component's own program, named by the host or found by the package, and asked again.
    for (const std::string& program : {own, std::string(), std::string()}) {
        // An empty value leaves the lookup to the package, and the repeat asks again. The
        // component's own program is accepted each time.
        configuration.setPageProcessProgram(program);
        EXPECT_EQ(launchInputError(host, address), nullptr);
    }
}

// A launch asks the program which it is as the page process is run (nothing
// of the host's environment), once: later launches take the answer it gave.
TEST_F(LaunchInputs, ThePageProcessProgramIsAskedWhichItIsOnceWithNothingOfTheHosts) {
    // The folder name carries the process id, so concurrent test processes never share the script
    // or its log.
    const auto folder = std::filesystem::temp_directory_path() / ("zidedova-asked-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto program = folder / "zidedova-page-process";
    const auto asked = folder / "asked";
    {
        std::ofstream script(program);
        // The script appends its arguments and its whole environment to the log, then prints the
        // component's version line so it is accepted as the component's program.
        script << "#!/bin/sh\necho \"$*\" >> '" << asked.string() << "'\nenv >> '" << asked.string() << "'\n"
               << "echo '" << ui::pageProcessVersionLine() << "'\n";
    }
    // owner_all includes execute permission, so the script can run.
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    ::setenv("ZIDEDOVA_HOSTS_OWN", "not for the page process", 1);
    RazuzSDKConfigurationManager::shared().setPageProcessProgram(program);
    // Three launches, all accepted; only the first may cause the program to be asked.
    for (int launch = 0; launch < 3; ++launch) EXPECT_EQ(launchInputError(host, "http://127.0.0.1:1/"), nullptr);
    ::unsetenv("ZIDEDOVA_HOSTS_OWN");
    RazuzSDKConfigurationManager::shared().setPageProcessProgram("");
    std::ifstream in(asked);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The folder is removed before any assertion, so a failing ASSERT cannot leave it behind.
    std::filesystem::remove_all(folder);
    ASSERT_FALSE(lines.empty());
    // The first logged line is the argument list of the first run: only --version.
    EXPECT_EQ(lines[0], "--version");
    // Across three launches the program ran with --version exactly once; later launches reused the
    // answer.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "--version"), 1) << "asked once";
    // The variable set in the host process must appear in no logged environment line.
    for (const auto& line : lines) EXPECT_EQ(line.find("ZIDEDOVA_HOSTS_OWN"), std::string::npos) << line;
}

// A program slow to say which it is (a busy machine) holds no launch up and
// refuses none: the launch goes on while it answers, and a later launch
// takes what it said, refusing only a program that said it was another.
TEST_F(LaunchInputs, AProgramSlowToAnswerNeitherHoldsNorRefusesALaunch) {
    const auto folder = std::filesystem::temp_directory_path() / ("zidedova-slow-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Two rounds: a slow program that identifies as the component's, and a slow one that
    // identifies as another program.
    for (const std::string& says : {ui::pageProcessVersionLine(), std::string("another-program 1.0")}) {
        SCOPED_TRACE(says);
        const auto program = folder / "zidedova-page-process";
        const auto answered = folder / "answered";
        // Clears the previous round's script and marker, so each round starts fresh.
        std::filesystem::remove(program);
        std::filesystem::remove(answered);
        {
            std::ofstream script(program);
            // The script sleeps 3 before answering and creates the marker file only after printing
            // its answer.
            script << "#!/bin/sh\nsleep 3\necho '" << says << "'\n: > '" << answered.string() << "'\n";
        }
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        RazuzSDKConfigurationManager::shared().setPageProcessProgram(program);
        // The launch is accepted while the program is still sleeping.
        EXPECT_EQ(launchInputError(host, "http://127.0.0.1:1/"), nullptr);
        // The marker is still absent, so the launch did not wait for the 3-second answer.
        EXPECT_FALSE(std::filesystem::exists(answered)) << "the launch went on before the program answered";
        // askProgram waits up to 60 for the answer, which counts as ours only when the printed
        // line matches the component's version line.
        EXPECT_EQ(ui::WebPageProcess::askProgram(program, 60) == ui::WebPageProcess::ProgramAnswer::ours,
                  says == ui::pageProcessVersionLine());
        // The next launch uses the stored answer: it is accepted for the component's program and
        // refused with 202 for the other.
        auto later = launchInputError(host, "http://127.0.0.1:1/");
        if (says == ui::pageProcessVersionLine()) {
            EXPECT_EQ(later, nullptr);
        } else {
            ASSERT_TRUE(later);
            EXPECT_EQ(later->errorCode, 202);
            EXPECT_NE(later->message.value_or("").find("is not this component's program"), std::string::npos);
        }
    }
    RazuzSDKConfigurationManager::shared().setPageProcessProgram("");
    std::filesystem::remove_all(folder);
}

TEST_F(LaunchInputs, ACheckoutWithoutAPreCompletionHandlerHearsItThroughItsErrorCallback) {
    CheckoutCallbacks checkout;
    // preCompletion is left empty ({}), so the refusal for the missing host screen (204) must come
    // through the error callback instead.
    FrameworkHelper::shared().launchAnonymousSDK(nullptr, true, false, std::nullopt, nullptr, nullptr,
                                                 "http://127.0.0.1:1/", "en-gb", "EGP", true, false,
                                                 checkout.completion.block(), {}, checkout.error.block(),
                                                 checkout.paymentCompleted.block(), checkout.success.block());
    ASSERT_EQ(checkout.error.count(), 1u);
    EXPECT_EQ(checkout.error.calls[0]->errorCode, 204);
    EXPECT_EQ(checkout.total(), 1u);
}

TEST_F(LaunchInputs, AStatusCheckSendsNothingToAnAddressThatIsNotThePlatforms) {
    // The server only supplies a real port for the bad addresses; none of them may reach it.
    FakePlatformServer server;
    auto port = std::to_string(server.port());
    for (const std::string& address : std::vector<std::string>{"", "file:///tmp/", "http://127.0.0.1:" + port + "/\r\n",
                                                               "ftp://127.0.0.1:" + port + "/"}) {
        SCOPED_TRACE(address);
        // A status check takes its address from the configuration, not from a launch argument.
        RazuzSDKConfigurationManager::shared().serverAddress = address;
        Recorder<std::shared_ptr<RazuzError>> errors;
        Recorder<std::any> results;
        FrameworkHelper::shared().checkPaymentStatus(std::make_shared<LaunchMerchantModel>("M", "R", "K"), "ORD-1",
                                                     errors.block(), results.block());
        ui.drain();
        ASSERT_EQ(errors.count(), 1u);
        EXPECT_EQ(errors.calls[0]->errorCode, 203);
        // A status check has no launch to give an address to: the host is told the configuration's way.
        if (address.empty()) {
            EXPECT_EQ(errors.calls[0]->message,
                      "No server address is set: call loadConfigurations(serverAddress) before checking a payment's "
                      "status");
        }
        EXPECT_EQ(results.count(), 0u);
    }
    // Cumulative over every address: the server saw no request at all.
    EXPECT_TRUE(server.requests().empty());
}

// A host's own resources folder (setFrameworkPath): the component's texts, and
// a property list naming the platform the host's launches use when they give
// no address.
TEST_F(LaunchInputs, ALaunchWithoutAnAddressUsesTheOneLoadedFromTheConfiguration) {
    FakePlatformServer server;
    server.route("GET", kAddressesPath, FakeReply::json(200, "[]"));
    // A host resources folder with its language folders and a property list whose serverAddress
    // points at the fake server.
    HostResources resources({"Base.lproj", "en.lproj"});
    resources.write("Configuration.plist",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>serverAddress</key><string>" +
                        server.baseURL() + "</string></dict></plist>\n");

    Recorder<std::shared_ptr<RazuzError>> errors;
    Recorder<std::vector<std::shared_ptr<AddressList>>> lists;
    HostScreenCallbacks route;
    route.onError = errors.block();
    route.onAddresses = lists.block();
    // Nothing loaded yet: no address at all.
    EXPECT_FALSE(presentScreen(host, HostScreens::addressBook, false, nullptr, std::nullopt, "en-gb", "EGP", route));
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.calls[0]->errorCode, 203);
    // rfind with position 0 checks that the message starts with this text.
    EXPECT_EQ(errors.calls[0]->message.value_or("").rfind("No server address is set", 0), 0u);

    // Called without an address, it takes the one named in the property list.
    RazuzSDKConfigurationManager::shared().loadConfigurations(std::nullopt);
    // The same request as above, now accepted with the loaded address, and it reaches the server
    // once.
    EXPECT_TRUE(presentScreen(host, HostScreens::addressBook, false, nullptr, std::nullopt, "en-gb", "EGP", route));
    ASSERT_TRUE(ui.pump().runUntil([&] { return lists.count() == 1; }, 10));
    EXPECT_EQ(server.requestCount("GET", kAddressesPath), 1u);
    host->dismiss(false);
    ui.drain();

    CheckoutCallbacks checkout;
    // A checkout launched without an address also uses the loaded one and completes with success
    // as its only callback.
    FrameworkHelper::shared().launchAnonymousSDK(host, true, false, std::nullopt, nullptr, nullptr, std::nullopt,
                                                 "en-gb", "EGP", false, false, checkout.completion.block(),
                                                 checkout.preCompletion.block(), checkout.error.block(),
                                                 checkout.paymentCompleted.block(), checkout.success.block());
    ASSERT_EQ(checkout.completion.count(), 1u);
    EXPECT_EQ(checkout.completion.calls[0], RazuzSDKStatusCode::success);
    EXPECT_EQ(checkout.total(), 1u);
    EXPECT_EQ(RazuzSDKConfigurationManager::shared().getServerAddress(), server.baseURL());
    host->dismiss(false);
    ui.drain();
    // Still only the single refusal from before loading; nothing after it produced an error.
    EXPECT_EQ(errors.count(), 1u);
}
