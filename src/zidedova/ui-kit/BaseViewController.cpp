/*
 * Implements the behaviour shared by every screen. isModal decides whether closing a screen means
 * dismissing it or popping it, and dismissOrPop acts on that answer after ending any edit. The two
 * alert helpers build an alert controller, add their actions and present it from this screen.
 * viewDidLoad sets the reading direction from the text language. viewWillAppear makes this screen
 * the swipe-back recognizer's delegate only when it is the root of its stack, and
 * gestureRecognizerShouldBegin then refuses that gesture while the screen is in a window.
 */
#include "zidedova/ui-kit/BaseViewController.h"

#include <algorithm>

#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/TabBarController.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

// The checks run in order, and the first that matches decides. A screen pushed above the root of a
// navigation stack is popped, whatever else holds.
bool isModal(const ui::ViewController& controller) {
    auto navigation = controller.navigationController();
    if (navigation) {
        const auto& stack = navigation->viewControllers();
        auto it = std::find_if(stack.begin(), stack.end(), [&](const auto& c) { return c.get() == &controller; });
        // Finding the screen at the first position means it is the stack's root, so the later
        // checks decide.
        if (it != stack.end() && it != stack.begin()) return false;
    }
    // A screen presented directly is modal.
    if (controller.presentingViewController()) return true;
    std::shared_ptr<ui::ViewController> presentedByNavigationPresenter;
    if (navigation) {
        if (auto presenter = navigation->presentingViewController()) {
            // This is what the navigation controller's presenter is showing now; it stays null
            // when the navigation has no presenter.
            presentedByNavigationPresenter = presenter->presentedViewController();
        }
    }
    // A screen with no navigation that no presenter shows counts as modal.
    if (!navigation && !presentedByNavigationPresenter) return true;
    // The navigation controller is itself what its presenter shows, so this screen is the root of
    // a presented stack.
    if (navigation && presentedByNavigationPresenter && navigation == presentedByNavigationPresenter) return true;
    if (auto tabBar = controller.tabBarController()) {
        // The screen sits in a tab bar that a tab bar controller presented.
        if (std::dynamic_pointer_cast<ui::TabBarController>(tabBar->presentingViewController())) return true;
    }
    // For example, the root of a stack that nothing presented is popped, not dismissed.
    return false;
}

void BaseViewController::dismissOrPop() {
    // Ends editing first, so the keyboard is put away before the screen leaves.
    view()->endEditing(true);
    if (isModal(*this)) {
        dismiss(true);
    } else if (auto navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

void BaseViewController::showTextFieldAlert(const std::optional<std::string>& title,
                                            const std::optional<std::string>& message,
                                            const std::optional<std::string>& placeholder,
                                            ui::KeyboardType keyboardType, const std::vector<std::string>& actions,
                                            TextFieldAlertHandler handler, bool secureTextEntry,
                                            const std::shared_ptr<ui::TextFieldDelegate>& fieldDelegate) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    alert->addTextField([&](ui::TextField& field) {
        field.setPlaceholder(placeholder);
        field.setKeyboardType(keyboardType);
        field.setSecureTextEntry(secureTextEntry);
        if (fieldDelegate) field.setDelegate(fieldDelegate);
        digits::readDigits(field);
    });
    // The actions hold the alert weakly, because the alert holds its actions and a strong capture
    // would keep both alive.
    std::weak_ptr<ui::AlertController> weakAlert = alert;
    for (size_t index = 0; index < actions.size(); ++index) {
        alert->addAction(ui::AlertAction::create(
            actions[index], ui::AlertAction::Style::defaultStyle, [weakAlert, index, handler](ui::AlertAction&) {
                std::string text;
                // If the alert is gone or has no field, the handler still runs, with an empty
                // string.
                if (auto alert = weakAlert.lock(); alert && !alert->textFields().empty()) {
                    // Only the first field is read, and its text is trimmed: "  123 " arrives as
                    // "123".
                    text = trimmingWhitespaceAndNewlines(alert->textFields().front()->textOrEmpty());
                }
                if (handler) handler(index, text);
            }));
    }
    present(alert, true);
}

void BaseViewController::showSettingsAlert(const std::optional<std::string>& title,
                                           const std::optional<std::string>& message) {
    auto alert = ui::AlertController::create(title, message, ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::create(Localized::string("Cancel"), ui::AlertAction::Style::cancel));
    alert->addAction(ui::AlertAction::create(Localized::string("Settings"), ui::AlertAction::Style::defaultStyle,
                                             [](ui::AlertAction&) {
                                                 // The settings page opens only when the platform
                                                 // gives a non-empty URL that it can open; the result
                                                 // of opening is ignored.
                                                 std::string url = ui::Application::openSettingsURLString;
                                                 auto& application = ui::Application::shared();
                                                 if (!url.empty() && application.canOpenURL(url))
                                                     application.open(url, [](bool) {});
                                             }));
    present(alert, true);
}

void BaseViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A screen reads in the direction of its texts' language.
    if (auto root = viewIfLoaded()) {
        root->setSemanticContentAttribute(Localized::isRightToLeft() ? ui::SemanticContentAttribute::forceRightToLeft
                                                                     : ui::SemanticContentAttribute::forceLeftToRight);
    }
}

void BaseViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    auto navigation = navigationController();
    if (!navigation) return;
    const auto& recognizer = navigation->interactivePopGestureRecognizer();
    if (!recognizer) return;
    // Only the root of the stack becomes the swipe-back delegate. Deeper screens clear the
    // delegate so the default back swipe works.
    if (navigation->viewControllers().size() == 1) {
        recognizer->setDelegate(std::dynamic_pointer_cast<ui::GestureRecognizerDelegate>(shared_from_this()));
    } else {
        recognizer->setDelegate({});
    }
    // The recognizer is enabled again on every appearance, whichever delegate was set.
    recognizer->setEnabled(true);
}

bool BaseViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    auto navigation = navigationController();
    if (!navigation) return true;
    const auto& swipeBack = navigation->interactivePopGestureRecognizer();
    // Any other recognizer that this screen is the delegate of may always begin.
    if (!swipeBack || swipeBack.get() != &recognizer) return true;
    auto view = viewIfLoaded();
    // The swipe-back is refused while this screen's view is in a window. An unloaded or detached
    // view lets it begin.
    return !(view && view->window());
}

}  // namespace zidedova
