/*
 * Fills and shows the bought-voucher card. present builds the card from the storyboard on the main
 * queue and copies in whichever texts are given. viewDidLoad then puts those texts into the labels
 * and rounds the card. The close button hides the card, while the action button only runs the
 * caller's closure.
 */
#include "zidedova/loyalty/create-voucher/CreateVoucherPopUpViewController.h"

#include "zidedova/loyalty/LoyaltyScenes.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

void CreateVoucherPopUpViewController::present(std::shared_ptr<ui::ViewController> from,
                                               std::optional<std::string> header, std::optional<std::string> date,
                                               std::optional<std::string> body, std::optional<std::string> buttonTitle,
                                               std::function<void()> didTappedButton) {
    // Every argument is moved into the closure so the work can run on the main queue after present
    // has returned.
    runOnMainQueue([from = std::move(from), header = std::move(header), date = std::move(date), body = std::move(body),
                    buttonTitle = std::move(buttonTitle), didTappedButton = std::move(didTappedButton)]() mutable {
        auto card = std::dynamic_pointer_cast<CreateVoucherPopUpViewController>(
            ui::Storyboard("CreateVoucher").instantiateViewController("CreateVoucherPopUpViewController"));
        // If the storyboard returns another type, nothing is shown and the closure is dropped.
        if (!card) return;
        // Only texts that are given overwrite the card's fields. A nullopt leaves the field as it
        // was.
        if (header) card->header = std::move(header);
        if (date) card->date = std::move(date);
        if (body) card->body = std::move(body);
        if (buttonTitle) card->buttonTitle = std::move(buttonTitle);
        card->didTappedButton = std::move(didTappedButton);
        card->show(from);
    });
}

void CreateVoucherPopUpViewController::loadView() { loadCreateVoucherPopUpScene(*this); }

void CreateVoucherPopUpViewController::viewDidLoad() {
    BaseComponentViewController::viewDidLoad();
    // Each weak outlet is locked first, so a view that is already gone is skipped.
    if (auto button = copyCodeButton.lock()) button->setTitle(buttonTitle, ui::ControlState::normal);
    if (auto label = labelHeader.lock()) label->setText(header);
    if (auto label = labelDate.lock()) label->setText(date);
    if (auto label = labelBody.lock()) label->setText(body);
    if (auto base = baseView.lock()) {
        base->setClipsToBounds(true);
        base->layer().cornerRadius = 30;
        // Only the top two corners get the radius of 30; the bottom corners stay square.
        base->layer().maskedCorners = ui::RectCorner::topLeft | ui::RectCorner::topRight;
    }
}

void CreateVoucherPopUpViewController::crossBtnTapped() { hideComponent(); }

void CreateVoucherPopUpViewController::copyCodeButtonAction() {
    // The card stays open after the action; only the cross button closes it.
    if (didTappedButton) didTappedButton();
}

}  // namespace zidedova
