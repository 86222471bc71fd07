#include "examples/host/HostSession.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <sstream>

#include "examples/host/NumberText.h"
#include "examples/host/Phrasebook.h"
#include "examples/host/Redaction.h"
#include "examples/host/ScreenView.h"

namespace zidedova::host {

namespace {

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string money(double amount) { return fixedNumber(amount, 2); }

// Seconds as a person writes them: 30, 0.3, 2.5.
std::string secondsText(double value) { return generalNumber(value); }

std::string indented(const std::string& text) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out += "  │ " + line + "\n";
    return out;
}

// A time the platform gives in milliseconds since 1970, in UTC.
std::string utcTime(double milliseconds) {
    const auto seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    if (!gmtime_r(&seconds, &parts)) return "-";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &parts);
    return text;
}

// A payment method as the checkout names it to the person, for the platform's
// code of it in a charge (the names are the sandbox merchant's); a code the
// host does not know stays as it came.
std::string methodName(const std::string& code) {
    static const std::map<std::string, std::string> names{
        {"CARD", "Card"},
        {"PayUsingCC", "Card"},
        {"MWALLET", "Mobile wallet"},
        {"DirIvUvado", "Pay at an outlet"},
        {"Installment", "Bank installments"},
        {"VALU", "Installments by the lender"},
        {"Loyalty", "Loyalty points"},
        {"CashOnDelivery", "Cash on delivery"},
        {"CashAccount", "Cash account"},
    };
    auto found = names.find(code);
    return found == names.end() ? code : found->second;
}

// What the host may conclude from a charge the platform accepted (status
// 200): for these methods the money has not moved yet, the customer still
// pays; ask the platform for the order's status before handing over goods.
std::string dueNotPaid(const PaymentChargeResponse& c, const std::string& amount) {
    const std::string method = c.paymentMethod.value_or("");
    const std::string reference = c.referenceNumber.value_or("-");
    if (c.walletQr) return "not paid yet: a code to scan for " + amount + ", reference " + reference;
    if (method == "DirIvUvado") {
        std::string due = "not paid yet: pay " + amount + " at an outlet with reference " + reference;
        if (c.expirationTime) due += " by " + utcTime(*c.expirationTime);
        return due;
    }
    if (method == "MWALLET") return "not paid yet: a request to pay " + amount + " sent to the wallet, reference " + reference;
    if (method == "CashOnDelivery") return "not paid yet: pay " + amount + " on delivery";
    return "";
}

}  // namespace

std::string describeValue(const std::any& value, const std::string& currency) {
    if (!value.has_value()) return "(nothing)";
    if (auto* charge = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value)) {
        if (!*charge) return "(nothing)";
        const auto& c = **charge;
        std::string s = "status " + (c.statusCode ? std::to_string(*c.statusCode) : std::string("-"));
        if (c.statusDescription) s += " \"" + *c.statusDescription + "\"";
        if (c.paymentMethod) s += ", method " + methodName(*c.paymentMethod);
        if (c.merchantRefNumber) s += ", order " + *c.merchantRefNumber;
        const std::string amount = money(c.paymentAmount.value_or(0)) + " " + currency;
        // The platform's status of an order ("PaymentStatusResponse") says paid
        // with 200 and waiting for the customer with 202; a charge's 200 says
        // only that the platform took the request.
        const bool statusAnswer = c.type == "PaymentStatusResponse";
        const bool waiting = statusAnswer ? c.statusCode == 202 : c.statusCode == 200;
        const std::string due = waiting ? dueNotPaid(c, amount) : std::string();
        if (!due.empty()) {
            s += ", " + due;
        } else {
            if (c.referenceNumber) s += ", reference " + *c.referenceNumber;
            if (c.paymentAmount) s += (c.statusCode == 200 ? ", paid " : ", amount ") + amount;
        }
        // The platform's signature is for the merchant's server, not for a console.
        if (c.signature) s += ", signed";
        return s;
    }
    if (auto* text = std::any_cast<std::string>(&value)) return "\"" + *text + "\"";
    if (auto* error = std::any_cast<std::shared_ptr<RazuzError>>(&value); error && *error)
        return "error " + std::to_string((*error)->errorCode.value_or(0)) + " \"" + (*error)->message.value_or("") +
               "\"";
    return std::string("a value of type ") + value.type().name();
}

HostSession::HostSession(HostSettings settings, std::ostream& out) : settings_(std::move(settings)), out_(out) {
    dispatch::MainQueue::main().adoptCurrentThread();
    // Where the component finds the platform; the secure key travels in each launch model.
    auto& config = RazuzSDKConfigurationManager::shared();
    config.serverAddress = settings_.server;
    config.appLanguage = settings_.language;
    config.currency = settings_.currency;
    if (!settings_.caFile.empty()) config.certificateAuthorityFile = settings_.caFile;
    hostScreen_ = std::make_shared<ui::ViewController>();
    hostScreen_->setTitle("Example host");
    window_ = driver_.show(hostScreen_);
    keepSecret("the secure key", settings_.secureKey);
    // The component's console lines go nowhere unless a host asks; the demo prints
    // them and keeps them for the secret scan.
    console::setSink([this](std::string_view line) {
        {
            std::lock_guard lock(consoleMutex_);
            consoleLines_.emplace_back(line);
        }
        const auto shown = escapedControls(std::string(line), true);
        std::fwrite(shown.data(), 1, shown.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

HostSession::~HostSession() {
    end();
    console::setSink(nullptr);
    window_.reset();
}

void HostSession::keepSecret(const std::string& kind, const std::string& text) {
    if (text.empty()) return;
    for (auto& [k, t] : secrets_)
        if (t == text) return;
    secrets_.emplace_back(kind, text);
}

void HostSession::typedSecret(const std::string& kind, const std::string& text) {
    keepSecret(kind, text);
    if (!text.empty()) typedSecrets_.push_back(text);
}

std::vector<std::string> HostSession::secretsShown() const {
    std::vector<std::string> consoleLines;
    {
        std::lock_guard lock(consoleMutex_);
        consoleLines = consoleLines_;
    }
    std::vector<std::string> found;
    for (auto& [kind, text] : secrets_) {
        bool printed = false, console = false, error = false;
        for (auto& line : printed_) printed = printed || showsSecret(line, text);
        for (auto& line : consoleLines) console = console || showsSecret(line, text);
        for (auto& line : received_) error = error || showsSecret(line, text);
        if (printed) found.push_back(kind + " in the host's output");
        if (console) found.push_back(kind + " in a console line");
        if (error) found.push_back(kind + " in a callback");
    }
    return found;
}

std::shared_ptr<RazuzLaunchModel> HostSession::launchModel(ChargeItemList items) {
    auto customer = std::make_shared<LaunchCustomerModel>(settings_.customerName, settings_.customerEmail,
                                                          settings_.customerMobile, settings_.customerProfileId);
    auto merchant = std::make_shared<LaunchMerchantModel>(
        settings_.merchantCode, FrameworkHelper::shared().getMerchantReferenceNumber(), settings_.secureKey);
    std::optional<ChargeItemList> chargeItems;
    if (!items.empty()) chargeItems = std::move(items);
    auto model = std::make_shared<RazuzLaunchModel>(customer, merchant, chargeItems, std::nullopt);
    if (customer->token) keepSecret("the customer's token", *customer->token);
    if (model->signature()) keepSecret("the launch signature", *model->signature());
    return model;
}

void HostSession::begin(const std::string& scenario) {
    scenario_ = scenario;
    current_ = ++launch_;
    launchNames_[launch_] = scenario;
    received_.clear();
    receivedNames_.clear();
    firstError_.clear();
    printed_.clear();
    {
        std::lock_guard lock(consoleMutex_);
        consoleLines_.clear();
    }
    lastScreen_.clear();
    lastBelow_.clear();
    screensShown_ = 0;
    // A toast of the scenario before may still be fading out.
    toastsBefore_.clear();
    for (auto& [view, text] : toastsOnScreen()) toastsBefore_.push_back(view);
    deadline_ = seconds() + settings_.scenarioSeconds;
    say("══ " + scenario + " ══");
}

void HostSession::restartClock() { deadline_ = seconds() + settings_.scenarioSeconds; }

void HostSession::closeScreens() {
    if (hostScreen_ && hostScreen_->presentedViewController()) hostScreen_->dismiss(false);
}

void HostSession::end() {
    // Whatever the component still shows goes, as when the host leaves the page;
    // the next launch or presentation ends this one's callbacks.
    closeScreens();
    dispatch::MainQueue::main().runUntil([] { return false; }, 0.6);
    current_ = 0;
    received_.clear();
    receivedNames_.clear();
    firstError_.clear();
}

void HostSession::print(const std::string& text) {
    auto shown = redacted(dotsForTypedSecrets(text, typedSecrets_));
    printed_.push_back(shown);
    if (settings_.quiet) return;
    out_ << shown;
    out_.flush();
}

void HostSession::say(const std::string& line) { print(line + "\n"); }

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// What changed from `before` to `after`, one screen's renderings: the lines
// both keep, in order (the longest run in common), and between them what went
// and what came, as many of each reads as lines changed (~ changed, - gone,
// + new). Nothing when most of it changed: it is printed whole then.
std::optional<std::string> changesBetween(const std::vector<std::string>& before,
                                          const std::vector<std::string>& after) {
    const size_t n = before.size(), m = after.size();
    std::vector<std::vector<size_t>> common(n + 1, std::vector<size_t>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            common[i][j] = before[i] == after[j] ? common[i + 1][j + 1] + 1
                                                 : std::max(common[i + 1][j], common[i][j + 1]);
    std::string changes;
    size_t changed = 0, i = 0, j = 0;
    while (i < n || j < m) {
        while (i < n && j < m && before[i] == after[j]) ++i, ++j;
        const size_t gone = i, came = j;
        while ((i < n || j < m) && !(i < n && j < m && before[i] == after[j])) {
            if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j]))
                ++j;
            else
                ++i;
        }
        const size_t removed = i - gone, added = j - came;
        changed += removed + added;
        if (removed != added)
            for (size_t k = gone; k < i; ++k) changes += "  - " + before[k] + "\n";
        for (size_t k = came; k < j; ++k) changes += (removed == added ? "  ~ " : "  + ") + after[k] + "\n";
    }
    if (changed * 2 <= after.size()) return changes;
    return std::nullopt;
}

}  // namespace

void HostSession::showScreen() {
    auto screen = screenOnTop(driver_);
    auto below = screenBelow(driver_);
    if (screen == lastScreen_ && below == lastBelow_) return;
    ++screensShown_;
    auto before = linesOf(lastScreen_), after = linesOf(screen);
    // The same screen with a few lines changed (a field typed into, a mark,
    // a page appearing) prints only those lines. Another screen, or one mostly
    // changed, prints whole.
    const bool sameTop = !before.empty() && !after.empty() && before.front() == after.front();
    if (screen != lastScreen_) {
        auto changes = sameTop ? changesBetween(before, after) : std::nullopt;
        print(changes ? *changes : indented(screen));
    }
    // The screen a sheet lies over was read before the sheet came; what the
    // person's choice on the sheet changed on it (the card chosen, in its
    // row) is printed too.
    // The same sheet over the same screen, each told by its name ("Screen" alone names none).
    const bool sameSheet = sameTop && screenHead(screen) == screenHead(lastScreen_);
    if (sameSheet && below != lastBelow_ && !lastBelow_.empty() && !below.empty() &&
        screenHead(below) == screenHead(lastBelow_)) {
        if (auto changes = changesBetween(linesOf(lastBelow_), linesOf(below)))
            print("  Under it, " + screenHead(below) + " changed:\n" + *changes);
    }
    lastScreen_ = screen;
    lastBelow_ = below;
}

std::string HostSession::received(int launch, const std::string& name, const std::string& what) {
    // What a callback carries is one line, whatever the platform put in it.
    std::string line = name + ": " + escapedControls(what);
    heard_[launch].push_back(line);
    if (launch != current_) {
        // The late end of a launch whose scenario is over is that launch's.
        print("  ⇒ host callback of the earlier \"" + launchNames_[launch] + "\": " + line + "\n");
        return "";
    }
    received_.push_back(line);
    receivedNames_.push_back(name);
    showScreen();
    print("  ⇒ host callback " + line + "\n");
    return line;
}

std::vector<std::pair<std::shared_ptr<ui::View>, std::string>> HostSession::toastsOnScreen() const {
    std::vector<std::pair<std::shared_ptr<ui::View>, std::string>> shown;
    if (!window_) return shown;
    for (const auto& view : window_->subviews()) {
        // A screen's own view belongs to its controller; what else lies on the window is a toast.
        if (view->owningViewController()) continue;
        auto texts = ui::shownTexts(*view);
        if (!texts.empty()) shown.emplace_back(view, texts.back());
    }
    return shown;
}

std::vector<std::string> HostSession::heardFrom(int launch) const {
    auto found = heard_.find(launch);
    return found == heard_.end() ? std::vector<std::string>{} : found->second;
}

bool HostSession::receivedFrom(const std::string& name) const {
    for (auto& n : receivedNames_)
        if (n == name) return true;
    return false;
}

FrameworkHelper::ErrorBlock HostSession::errorCallback(const std::string& name) {
    return [this, name, launch = launch_](std::shared_ptr<RazuzError> error) {
        auto line = received(launch, name,
                             error ? "error " + std::to_string(error->errorCode.value_or(0)) + " \"" +
                                         error->message.value_or("") + "\""
                                   : "(no error)");
        if (firstError_.empty() && !line.empty()) firstError_ = line;
    };
}

HostScreenCallbacks HostSession::screenCallbacks() {
    HostScreenCallbacks callbacks;
    callbacks.onError = errorCallback("onError");
    callbacks.onAddresses = [this, launch = launch_](std::vector<std::shared_ptr<AddressList>> list) {
        received(launch, "onAddresses", std::to_string(list.size()) + " address" + (list.size() == 1 ? "" : "es"));
    };
    callbacks.onAddress = [this, launch = launch_](std::shared_ptr<AddressList> address) {
        received(launch, "onAddress", "address " + (address && address->id ? std::to_string(*address->id) : std::string("-")));
    };
    callbacks.onLocation = [this, launch = launch_](LocationModel) { received(launch, "onLocation", "a position"); };
    callbacks.onVoucher = [this, launch = launch_](VoucherSubmitionResponse voucher) {
        received(launch, "onVoucher", "voucher bought, status " + std::to_string(voucher.statusCode));
    };
    return callbacks;
}

FrameworkHelper::ValueBlock HostSession::valueCallback(const std::string& name) {
    return [this, name, launch = launch_](std::any value) {
        if (auto* charge = std::any_cast<std::shared_ptr<PaymentChargeResponse>>(&value); charge && *charge) {
            if ((*charge)->signature) keepSecret("the platform's signature", *(*charge)->signature);
        }
        auto line = received(launch, name, describeValue(value, settings_.currency));
        // A failed payment attempt is reported this way too.
        auto* error = std::any_cast<std::shared_ptr<RazuzError>>(&value);
        if (error && *error && firstError_.empty() && !line.empty()) firstError_ = line;
    };
}

FrameworkHelper::CompletionBlock HostSession::completionCallback(const std::string& name) {
    return [this, name, launch = launch_](std::optional<RazuzSDKStatusCode> status) {
        received(launch, name, status ? "status " + std::to_string(rawValue(*status)) : "(no status)");
    };
}

FrameworkHelper::AddedCardBlock HostSession::addedCardCallback(const std::string& name) {
    return [this, name, launch = launch_](SavedCard card) {
        if (card.token) keepSecret("the card's token", *card.token);
        // The token stays with the host; only what identifies the card to a person is printed.
        received(launch, name, "card " + (card.brand && !card.brand->empty() ? *card.brand + " " : std::string()) + "ending " +
                           card.lastFourDigits.value_or("????") +
                           (card.token && !card.token->empty() ? ", token received" : ", no token"));
    };
}

FrameworkHelper::DismissBlock HostSession::dismissCallback(const std::string& name) {
    return [this, name, launch = launch_] { received(launch, name, "closed"); };
}

void HostSession::waitUntil(const std::function<bool()>& done, const std::string& what) {
    auto& queue = dispatch::MainQueue::main();
    while (true) {
        bool met = queue.runUntil(done, 0.05);
        showScreen();
        if (met) return;
        // The component reported a failure, to the host or to the person: waiting
        // on would only run out the clock.
        if (!firstError_.empty()) throw ScenarioFailed("waiting for " + what + ", the host heard " + firstError_);
        for (const auto& [view, toast] : toastsOnScreen()) {
            bool before =
                std::any_of(toastsBefore_.begin(), toastsBefore_.end(),
                            [&view = view](const std::weak_ptr<ui::View>& old) { return old.lock() == view; });
            if (!before) throw ScenarioFailed("waiting for " + what + ", the screen said \"" + toast + "\"");
        }
        if (seconds() > deadline_)
            throw ScenarioFailed("timed out after " + secondsText(settings_.scenarioSeconds) + " s waiting for " +
                                 what);
    }
}

std::string HostSession::words(const std::string& english) const { return inLanguage(english, settings_.language); }

void HostSession::waitForText(const std::string& english) {
    const std::string text = words(english);
    waitUntil(
        [&] {
            auto root = driver_.topViewController();
            if (!root || !root->viewIfLoaded()) return false;
            for (auto& shown : ui::shownTexts(*root->viewIfLoaded()))
                if (shown == text) return true;
            return !driver_.findAll<ui::TextField>(text).empty() || !driver_.findAll<ui::Button>(text).empty();
        },
        "\"" + text + "\" on the screen");
}

void HostSession::waitForToast(const std::string& english) {
    const std::string text = words(english);
    std::shared_ptr<ui::View> seen;
    // Words already on screen count: the component keeps that toast up for
    // longer rather than show the same words twice.
    waitUntil(
        [&] {
            for (auto& [view, toast] : toastsOnScreen())
                if (toast == text) seen = view;
            return seen != nullptr;
        },
        "the toast \"" + text + "\"");
    toastsBefore_.push_back(seen);
}

void HostSession::settleFor(double secondsToWait) {
    auto until = seconds() + secondsToWait;
    waitUntil([&] { return seconds() >= until; }, "the screen to settle");
}

void HostSession::act(const std::string& description, const std::function<ui::ActResult()>& action) {
    showScreen();
    print("» " + description + "\n");
    ui::ActResult result = ui::ActResult::refused("no action");
    try {
        result = action();
    } catch (const ui::DriverError& e) {
        throw ScenarioFailed(description + ": " + e.what());
    }
    if (!result) throw ScenarioFailed(description + " was refused: " + result.reason());
    showScreen();
}

void HostSession::tap(const std::string& english) {
    const std::string title = words(english);
    act("tap \"" + title + "\"", [&] { return driver_.tap(title); });
}

void HostSession::type(const std::string& englishField, const std::string& text, bool secret) {
    const std::string field = words(englishField);
    bool cardNumber = text.size() >= 12 && text.find_first_not_of("0123456789 ") == std::string::npos;
    if (secret) typedSecret("the text typed into \"" + field + "\"", text);
    if (cardNumber) keepSecret("the card number", text);
    // A card number reads as its last four digits wherever it is printed.
    std::string shown = cardNumber ? "•••• " + text.substr(text.size() - 4)
                        : secret   ? std::string(text.size(), '*')
                                   : text;
    act("type " + shown + " into \"" + field + "\"", [&] { return driver_.type(field, text); });
}

void HostSession::tapRow(const std::vector<std::string>& texts) {
    std::string what;
    for (auto& t : texts) what += (what.empty() ? "" : " | ") + t;
    act("tap the row " + what, [&] { return driver_.tapRow(texts); });
}

void HostSession::answerAlert(const std::string& actionTitle, const std::vector<std::string>& texts) {
    std::string typed;
    for (auto& t : texts) typedSecret("a text typed into an alert", t);
    for (auto& t : texts) typed += (typed.empty() ? " after typing " : ", ") + std::string(t.size(), '*');
    act("answer the alert with \"" + actionTitle + "\"" + typed,
        [&] { return driver_.answerAlert(actionTitle, texts); });
}

void HostSession::passThreeDSecure(const std::string& oneTimeCode) {
    typedSecret("the one-time code", oneTimeCode);
    std::shared_ptr<ui::WebView> web;
    waitUntil(
        [&] {
            web = driver_.webView();
            // Issuers' first pages post themselves on: the page to type into is the one with the code's field.
            if (!web || web->isLoading() || !web->document()) return false;
            for (const auto& form : web->document()->forms)
                for (const auto& input : form.inputs)
                    if (input.name == "otp") return true;
            return false;
        },
        "the 3-D Secure page");
    act("type the one-time code into the 3-D Secure page", [&] {
        return driver_.fillWebForm(web, {{"otp", oneTimeCode}});
    });
    act("submit the 3-D Secure page", [&] { return driver_.submitWebForm(web); });
}

}  // namespace zidedova::host
