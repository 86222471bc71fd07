#pragma once
// The overlay that shows a bought voucher: a title, a date line, a body, one
// action button (which leaves the card open) and a close button.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/ui-kit/BaseComponentViewController.h"

namespace zidedova::ui {
class Button;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class CreateVoucherPopUpViewController : public BaseComponentViewController {
public:
    void viewDidLoad() override;
    void loadView() override;

    void crossBtnTapped();
    void copyCodeButtonAction();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Button> dismissButton;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::Label> labelDate;
    std::weak_ptr<ui::Label> labelBody;
    std::weak_ptr<ui::Button> copyCodeButton;
    std::function<void()> didTappedButton;
    std::optional<std::string> header;
    std::optional<std::string> date;
    std::optional<std::string> body;
    std::optional<std::string> buttonTitle;

    // Makes the card from the "CreateVoucher" storyboard, fills it and shows
    // it over `from` on a later turn of the main queue; returns at once.
    static void present(std::shared_ptr<ui::ViewController> from, std::optional<std::string> header,
                        std::optional<std::string> date, std::optional<std::string> body,
                        std::optional<std::string> buttonTitle, std::function<void()> didTappedButton);
};

}  // namespace zidedova
