#pragma once
// The example host's side of a session: the component configured for one
// platform, a window with the host's own screen to launch from, a person who
// acts on the screens through the library's UI driver, and a printer for
// what that person sees and what the host's callbacks receive.
//
// Everything runs on the main thread, which pumps the component's main queue
// while it waits. A wait past the scenario's deadline, or one during which an
// error callback arrived, throws ScenarioFailed: a scenario ends at the first
// failure the component reports.

#include <ZidedOvaSDK.h>
#include <ZidedOvaSDKDriver.h>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace zidedova::host {

// The host's settings. The merchant's secure key is a setting of the host
// (here the command line or the environment), never part of the component.
struct HostSettings {
    std::string server;
    std::string merchantCode;
    std::string secureKey;
    std::string customerName = "Mona Adel";
    std::string customerEmail = "mona@example.com";
    std::string customerMobile = "01001234567";
    std::string customerProfileId = "sandbox-customer-1";
    std::string language = "en-gb";
    std::string currency = "EGP";
    // A PEM file of the CAs that sign the server's certificate, when it is not
    // one the system trusts (a private CA, a TLS proxy).
    std::string caFile;
    // The time bound of one scenario.
    double scenarioSeconds = 30;
    bool quiet = false;  // print only the outcome lines
};

class ScenarioFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HostSession {
public:
    HostSession(HostSettings settings, std::ostream& out);
    ~HostSession();

    const HostSettings& settings() const { return settings_; }
    ui::UIDriver& driver() { return driver_; }
    // The host application's own screen, the root of its window.
    const std::shared_ptr<ui::ViewController>& hostScreen() const { return hostScreen_; }

    // A launch model for the sandbox's customer, with a fresh merchant
    // reference number; `items` for a checkout.
    std::shared_ptr<RazuzLaunchModel> launchModel(ChargeItemList items = {});

    // Starts a scenario's clock; every wait after it ends by the deadline. The
    // callbacks made from here to end() belong to this scenario's launch.
    void begin(const std::string& scenario);
    // The launch of the scenario begun last, by its number (1, 2, …).
    int launch() const { return launch_; }
    // The scenario's time bound from now on (a person at the prompt takes their time).
    void restartClock();
    // Closes whatever the component still shows, as when the host leaves the page.
    void closeScreens();
    // Closes whatever the component still shows and forgets the scenario's callbacks.
    void end();

    // Host callbacks: each prints a line as it arrives and is remembered.
    FrameworkHelper::ErrorBlock errorCallback(const std::string& name);
    FrameworkHelper::ValueBlock valueCallback(const std::string& name);
    FrameworkHelper::CompletionBlock completionCallback(const std::string& name);
    FrameworkHelper::AddedCardBlock addedCardCallback(const std::string& name);
    FrameworkHelper::DismissBlock dismissCallback(const std::string& name);
    // The callbacks of a screen the host presents itself, each printed.
    HostScreenCallbacks screenCallbacks();
    // The callbacks received so far in this scenario, as printed.
    const std::vector<std::string>& received() const { return received_; }
    bool receivedFrom(const std::string& name) const;
    // Everything the host heard from the launch numbered `launch`, as printed,
    // what came after its scenario ended too (a checkout closed while its
    // payment is confirmed ends later). A callback of a launch before the
    // current one is printed as that launch's, never counted as this one's.
    std::vector<std::string> heardFrom(int launch) const;

    // Pumps the main queue until `done()` holds, printing each new screen;
    // throws ScenarioFailed at the deadline ("timed out after 0.3 s waiting
    // for …") or when an error callback arrived before `done()` held.
    void waitUntil(const std::function<bool()>& done, const std::string& what);
    // The screens' words for `english` in the session's language (Phrasebook.h).
    // waitForText, tap and type take English words and look for these.
    std::string words(const std::string& english) const;
    // Waits for the top screen to show `text` (a label, a button's title, a
    // field's placeholder or a row's text).
    void waitForText(const std::string& text);
    // Waits for a toast the person is meant to read; it no longer counts as a
    // failure while it fades.
    void waitForToast(const std::string& text);
    // Waits until nothing arrives for a moment (replies, animations).
    void settleFor(double seconds);
    // Prints the screen the person is on (ScreenView.h) when it changed since
    // it was last printed: whole when it is another screen, else what changed.
    void showScreen();
    // How often the screen was printed in this scenario, for a person told when an action changed nothing.
    size_t screensShown() const { return screensShown_; }
    // Prints one line of the story.
    void say(const std::string& line);

    // A person's action, printed, that must be accepted (else ScenarioFailed).
    void act(const std::string& description, const std::function<ui::ActResult()>& action);
    void tap(const std::string& title);
    void type(const std::string& fieldPlaceholderOrLabel, const std::string& text, bool secret = false);
    void tapRow(const std::vector<std::string>& texts);
    void answerAlert(const std::string& actionTitle, const std::vector<std::string>& texts = {});
    // Follows 3-D Secure: waits for the issuer's page, types the one-time code, submits.
    void passThreeDSecure(const std::string& oneTimeCode);

    // The secrets of the scenario (what is typed as a secret or as a card
    // number, one-time codes, the secure key, tokens and signatures handed to
    // the host) are kept as they are used; none may show in what the host
    // printed, the component's console lines or an error the host received.
    void keepSecret(const std::string& kind, const std::string& text);
    // A secret the host types: also shown as dots in whatever field shows it.
    void typedSecret(const std::string& kind, const std::string& text);
    // What kinds of the scenario's secrets showed, and where; empty when none.
    std::vector<std::string> secretsShown() const;

private:
    void print(const std::string& text);
    // The toasts on screen: the views put on the window itself, with their words.
    std::vector<std::pair<std::shared_ptr<ui::View>, std::string>> toastsOnScreen() const;
    // The line heard; empty when it belongs to a launch before the current one.
    std::string received(int launch, const std::string& name, const std::string& what);

    HostSettings settings_;
    std::ostream& out_;
    ui::UIDriver driver_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::ViewController> hostScreen_;
    std::string lastScreen_;
    std::string lastBelow_;  // the screen left in view below it, under a sheet
    size_t screensShown_ = 0;
    std::vector<std::string> received_;
    int launch_ = 0;   // the scenario begun last
    int current_ = 0;  // the same until it ends; 0 between scenarios
    std::map<int, std::string> launchNames_;
    std::map<int, std::vector<std::string>> heard_;
    std::vector<std::string> receivedNames_;
    std::string firstError_;  // the first error callback of the scenario, as printed
    // Toasts still on screen when the scenario began. Each is told apart by
    // the view that shows it, not by its words: the scenario before may have
    // left a toast that says what this one's first failure says.
    std::vector<std::weak_ptr<ui::View>> toastsBefore_;
    double deadline_ = 0;
    std::string scenario_;
    std::vector<std::pair<std::string, std::string>> secrets_;  // kind, text
    std::vector<std::string> typedSecrets_;                     // typed as secrets: dots in any field
    std::vector<std::string> printed_;                          // this scenario's lines, as printed
    mutable std::mutex consoleMutex_;                           // the component may print from its worker
    std::vector<std::string> consoleLines_;
};

// A value callback's payload as a line without secrets, amounts in
// `currency`: a charge says what the host may conclude, "paid 623.50 EGP" or,
// for a method whose customer still pays (a code to scan, a reference to pay
// at an outlet, a request to a wallet, cash on delivery), "not paid yet: …"
// with the amount due.
std::string describeValue(const std::any& value, const std::string& currency);

}  // namespace zidedova::host
