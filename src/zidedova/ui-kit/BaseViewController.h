#pragma once
// The base of every screen: the closing rule (dismiss when presented, pop when
// pushed), two alert helpers, the status-bar style, and no swipe-back on the
// root of a navigation stack.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {
class TextFieldDelegate;
}

namespace zidedova {

class BaseViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    // Receives the index of the tapped title and the field's text, trimmed.
    using TextFieldAlertHandler = std::function<void(size_t index, const std::string& text)>;

    // Ends editing, then dismisses the screen when it is modal, else pops it.
    virtual void dismissOrPop();
    // An alert with one text field and one button per title, in order. Pass
    // `secureTextEntry` for secrets (a CVV, a one-time code): the field hides
    // what is typed. `fieldDelegate` (held weakly, as a field holds its
    // delegate) judges each keystroke; without one a numeric keyboard's field
    // reads Arabic digits as digits.
    virtual void showTextFieldAlert(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                    const std::optional<std::string>& placeholder, ui::KeyboardType keyboardType,
                                    const std::vector<std::string>& actions, TextFieldAlertHandler handler,
                                    bool secureTextEntry = false,
                                    const std::shared_ptr<ui::TextFieldDelegate>& fieldDelegate = nullptr);
    // "Cancel" and "Settings"; "Settings" opens the application's settings page when it can.
    virtual void showSettingsAlert(const std::optional<std::string>& title, const std::optional<std::string>& message);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::darkContent; }
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
};

// Whether closing `controller` means dismissing it rather than popping it. A
// screen with no navigation controller and no presenter counts as modal.
bool isModal(const ui::ViewController& controller);

}  // namespace zidedova
