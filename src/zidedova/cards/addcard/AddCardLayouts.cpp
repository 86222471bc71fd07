// The layouts of the add-card screen and its card form.

#include <memory>

#include "zidedova/cards/CardsScenes.h"
#include "zidedova/cards/addcard/AddCardView.h"
#include "zidedova/cards/addcard/AddCardViewController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/Layout.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SceneFactory.h"

namespace zidedova {

namespace {

using ui::Rect;

// Every card field gets the number pad. The CVV and confirmation fields also hide what is typed.
std::shared_ptr<ui::TextField> cardField(Rect frame, const std::string& placeholder, bool secure = false) {
    auto made = ui::make<ui::TextField>(frame);
    made->setPlaceholder(placeholder);
    made->setKeyboardType(ui::KeyboardType::numberPad);
    made->setSecureTextEntry(secure);
    return made;
}

// The card form; its owner is the form view.
std::vector<std::shared_ptr<ui::View>> addCardLayout(const std::shared_ptr<ui::Responder>& owner) {
    // The owner may not be an AddCardView. Then `form` is null, the views are still built, and the
    // outlet and delegate wiring below is skipped.
    auto form = std::dynamic_pointer_cast<AddCardView>(owner);
    const double width = layout::screenBounds().width();
    auto content = ui::make<ui::View>(layout::screenBounds());
    content->setBackgroundColor(ui::Color::white());

    auto header = ui::make<ui::View>(Rect(0, 0, width, 100));
    auto title = layout::label(Rect(20, 50, width - 100, 30), Localized::string("New Card"));
    auto dismiss = layout::actionButton(form, Rect(width - 60, 45, 40, 40), &AddCardView::dismissAddCardButtonAction);
    layout::closeButton(dismiss);
    layout::addSubviews(*header, {title, dismiss});

    auto detailsTitle = layout::label(Rect(20, 120, width - 40, 24), Localized::string("Card Details"));
    auto number = cardField(Rect(20, 150, width - 40, 50), Localized::string("Card Number"));
    // The expiry, CVV and confirmation fields are half width less the gaps: a 390-wide screen
    // gives (390 - 60) / 2 = 165.
    auto expiry = cardField(Rect(20, 230, (width - 60) / 2, 50), Localized::string("MM/YY"));
    auto cvvCaption = layout::label(Rect(20, 290, width - 40, 20), Localized::string("CVV"));
    auto cvv = cardField(Rect(20, 315, (width - 60) / 2, 50), Localized::string("CVV"), true);
    auto confirmCaption = layout::label(Rect(20, 375, width - 40, 20), Localized::string("Confirm CVV"));
    auto confirm = cardField(Rect(20, 400, (width - 60) / 2, 50), Localized::string("Confirm CVV"), true);
    auto defaultCaption = layout::label(Rect(20, 470, width - 110, 31));
    // The 51-wide switch ends 20 from the right edge, since width - 71 + 51 = width - 20.
    auto isDefault = ui::make<ui::Switch>(Rect(width - 71, 470, 51, 31));
    auto terms = layout::actionButton(form, Rect(20, 520, 30, 30), &AddCardView::checkBoxPressed);
    terms->setAccessibilityIdentifier("terms");
    terms->setAccessibilityLabel(Localized::string("accept_terms"));
    auto termsText =
        layout::label(Rect(60, 520, width - 80, 30), Localized::string("I agree to the terms and conditions"));
    auto add = layout::actionButton(form, Rect(20, 580, width - 40, 50), &AddCardView::addNewCardButtonAction);
    add->setTitle(Localized::string("Add Card"), ui::ControlState::normal);
    layout::addSubviews(*content, {header, detailsTitle, number, expiry, cvvCaption, cvv, confirmCaption, confirm,
                                   defaultCaption, isDefault, terms, termsText, add});

    // The form becomes the delegate of all four fields, so their keystrokes pass through
    // AddCardView::formatCardField.
    if (form) {
        auto delegate = std::static_pointer_cast<ui::TextFieldDelegate>(form);
        for (const auto& f : {number, expiry, cvv, confirm}) f->setDelegate(delegate);
        form->headerView = header;
        form->labelHeader = title;
        form->buttonDismiss = dismiss;
        form->labelCardDetailsHeader = detailsTitle;
        form->creditCardNumberTextField = number;
        form->expirationDateTextField = expiry;
        form->cvvLabel = cvvCaption;
        form->cvvTextField = cvv;
        form->confirmCVVLabel = confirmCaption;
        form->confirmPINTextField = confirm;
        form->defaultCardLabel = defaultCaption;
        form->isDefaultSwitch = isDefault;
        form->termsCheckBox = terms;
        form->buttonAddCard = add;
    }
    return {content};
}

// The controller's own view is only a white root. The card form is a separate AddCardView loaded
// from its own nib. The cast assumes the scene was made by sceneOf<AddCardViewController>, as
// registered below.
void loadAddCard(ui::ViewController& controller) {
    auto& screen = static_cast<AddCardViewController&>(controller);
    auto root = ui::make<ui::View>(layout::screenBounds());
    root->setBackgroundColor(ui::Color::white());
    screen.backgroundView = root;
    screen.setView(root);
}

}  // namespace

// The scene is found under storyboard "CardDetails" and the form's layout under "AddCardView".
void registerAddCardLayouts() {
    ui::Storyboard::registerScene("CardDetails", "AddCardViewController", sceneOf<AddCardViewController>(loadAddCard));
    ui::Nib::registerNib("AddCardView", addCardLayout);
}

}  // namespace zidedova
