/*
 * Checks the customer's e-mail and mobile entries and continues the launch. validateAndContinue
 * runs the two free validators in order and shows a toast for the first one that fails. Only when
 * both pass and a continue action is set are the field texts written into the launch state's
 * customer and the action run. viewDidLoad tints the header, label and button with the style's
 * header colour. viewDidDisappear drops the launch hold once the screen is dismissed.
 */
#include "zidedova/ui-kit/CustomerInputViewController.h"

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool isLocalPartChar(char c) {
    return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}
bool isDomainChar(char c) { return isAsciiLetter(c) || isAsciiDigit(c) || c == '.' || c == '-'; }

}  // namespace

// Matched by hand rather than with a regex engine, whose recursion a long
// entry could exhaust. The top-level part has no dot, so it follows the last
// dot; the domain before it takes dots and hyphens.
bool isValidEmail(std::string_view text) {
    auto at = text.find('@');
    // An address needs an '@' with at least one character before it. Only the first '@' splits the
    // text, so a second '@' fails the domain check.
    if (at == std::string_view::npos || at == 0) return false;
    auto local = text.substr(0, at);
    auto rest = text.substr(at + 1);
    for (char c : local)
        if (!isLocalPartChar(c)) return false;
    for (char c : rest)
        if (!isDomainChar(c)) return false;
    auto dot = rest.rfind('.');
    // The domain needs a dot with something before it: "a@.com" fails here.
    if (dot == std::string_view::npos || dot == 0) return false;
    auto top = rest.substr(dot + 1);
    if (top.size() < 2 || top.size() > 64) return false;
    for (char c : top)
        if (!isAsciiLetter(c)) return false;
    return true;
}

bool isValidMobileNumber(std::string_view text) {
    size_t characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++characters;  // count code points, not bytes
    return characters == 11;
}

void CustomerInputViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const auto& style = SDKInitializeModel::shared().style;
    std::optional<ui::Color> color;
    if (style) color = style->headerColor();
    if (auto header = headerView.lock()) header->setBackgroundColor(color);
    if (auto label = loginLabel.lock()) label->setTextColor(color);
    if (auto button = loginBtn.lock()) button->setBackgroundColor(color);
}

void CustomerInputViewController::loginBtnTapped() { validateAndContinue(); }

void CustomerInputViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Only a dismissal releases the hold. A screen that is merely covered keeps the launch open.
    if (isBeingDismissed()) launchHold.reset();
}

void CustomerInputViewController::cancelBtn() {
    // This dismisses the component's base controller rather than this screen alone, and nothing
    // happens if that controller is gone.
    if (auto base = LaunchChannels::shared().baseController.lock()) base->dismiss(true);
}

void CustomerInputViewController::validateAndContinue() {
    auto emailField = emailTextField.lock();
    auto mobileField = mobileNumberTextField.lock();
    // A missing field counts as empty text, which fails validation.
    const std::string email = emailField ? emailField->textOrEmpty() : std::string();
    if (!isValidEmail(email)) {
        showToast(Localized::string("Please enter valid email"));
        return;
    }
    const std::string mobile = mobileField ? mobileField->textOrEmpty() : std::string();
    if (!isValidMobileNumber(mobile)) {
        showToast(Localized::string("Please enter valid mobile number"));
        return;
    }
    // Without a continue action, nothing is stored.
    if (!loginBtnAction) return;
    if (auto customer = SDKInitializeModel::shared().customer) {
        // Stores the fields' raw text. If the launch state has no customer, nothing is stored but
        // the action still runs.
        customer->customerMobile = mobileField ? mobileField->text() : std::nullopt;
        customer->customerEmail = emailField ? emailField->text() : std::nullopt;
    }
    // The action is copied before the call, so the call stays valid even if the action replaces
    // loginBtnAction.
    auto action = loginBtnAction;
    action();
}

}  // namespace zidedova
