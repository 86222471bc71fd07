#pragma once
// Asks the customer for an e-mail address and a mobile number before the
// checkout, writes them into the launch state's customer (the launch's own
// copy: the host's object stays as the host left it) and continues.

#include <functional>
#include <memory>
#include <string_view>

#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class TextField;
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class CustomerInputViewController : public BaseViewController {
public:
    void viewDidLoad() override;
    // Closed (no longer presented): the launch it belongs to hears so.
    void viewDidDisappear(bool animated) override;

    // The continue button: checks both entries, stores them and continues.
    void loginBtnTapped();
    // Closes the screen through the component's base controller; the host hears nothing.
    void cancelBtn();

    // Checks the two fields (a toast for the first that is wrong), stores
    // them in the launch state's customer and calls `loginBtnAction`.
    virtual void validateAndContinue();

    std::weak_ptr<ui::TextField> emailTextField;
    std::weak_ptr<ui::Button> loginBtn;  // the continue button
    std::weak_ptr<ui::Label> loginLabel;
    std::weak_ptr<ui::TextField> mobileNumberTextField;
    std::weak_ptr<ui::View> headerView;
    std::function<void()> loginBtnAction;
    // Keeps the launch this screen belongs to open while it is.
    std::shared_ptr<void> launchHold;
};

// The whole text is an address: [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,64}
bool isValidEmail(std::string_view text);
// Exactly 11 characters, whatever they are.
bool isValidMobileNumber(std::string_view text);

}  // namespace zidedova
