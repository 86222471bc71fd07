/*
 * A card-entry form: create() builds it and loads its layout from a nib, whose layout function
 * fills the weak outlet fields. setupUI styles those outlets, and bindViewModel routes the view
 * model's refusal key and saved card to saveCardAction. As delegate of the text fields,
 * formatCardField shapes each keystroke: it inserts separators in the number and expiry, caps
 * lengths, and hides the CVV fields for the partner prefix. addNewCard checks the terms and the
 * CVV, then hands a CardDetailsModel to the view model for validation.
 */
#include "zidedova/cards/addcard/AddCardView.h"

#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

// This is compared with the first seven characters of the card number as it would read after the
// edit.
constexpr const char* kPartnerCardPrefix = "9818 00";

using ui::withoutWhitespace;

// `text` without the two characters that start at UTF-16 offset `from`.
std::optional<std::string> removingTwo(const std::string& text, int64_t from) {
    return ui::replacingCharacters(text, ui::Range{from, 2}, "");
}

}  // namespace

// "MM/YY" yields {"MM", "YY"}, and any text after a second slash is dropped. Without a slash both
// parts are empty.
std::pair<std::string, std::string> splitExpiry(const std::string& text) {
    auto slash = text.find('/');
    if (slash == std::string::npos) return {"", ""};
    auto rest = text.substr(slash + 1);
    return {text.substr(0, slash), rest.substr(0, rest.find('/'))};
}

// The view starts with an empty frame. An empty nibName means the default "AddCardView" layout.
AddCardView::AddCardView(std::string nibName) : ui::View(ui::Rect()), nibName(std::move(nibName)) {}

// commonInit calls shared_from_this, which needs the object already owned by a shared_ptr. Build
// forms only through create.
std::shared_ptr<AddCardView> AddCardView::create(const std::string& nibName) {
    auto form = std::make_shared<AddCardView>(nibName);
    form->commonInit();
    return form;
}

// The content view takes the form's frame and is styled before it is added. Styling needs the
// outlets, which the nib's layout function fills during instantiate.
void AddCardView::commonInit() {
    ui::Nib layout(nibName.empty() ? "AddCardView" : nibName);
    auto views = layout.instantiate(shared_from_this());
    // Only the first loaded view is used.
    contentView = views.empty() ? nullptr : views.front();
    if (contentView) {
        contentView->setFrame(frame());
        setupUI();
        addSubview(contentView);
    }
    layoutIfNeeded();
    setNeedsDisplay();
    // Binding happens even when no content view was loaded, so refusals and successes still reach
    // saveCardAction.
    bindViewModel();
}

// The view model is created on first use; bindViewModel is normally that first use.
AddCardViewModel& AddCardView::viewModel() {
    if (!viewModel_) viewModel_ = std::make_shared<AddCardViewModel>();
    return *viewModel_;
}

void AddCardView::setupUI() {
    if (auto header = headerView.lock()) header->setBackgroundColor(lightBackgroundColor());
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
    if (auto label = labelCardDetailsHeader.lock()) label->setTextColor(customDarkTextColor());
    // Without a style, the button and switch colours are set to no value.
    const auto& style = SDKInitializeModel::shared().style;
    if (auto button = buttonAddCard.lock())
        button->setBackgroundColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
    if (auto toggle = isDefaultSwitch.lock()) {
        toggle->setThumbTintColor(style ? std::optional<ui::Color>(style->secondaryColor()) : std::nullopt);
        toggle->setTintColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
    }
    for (const auto& weak : {creditCardNumberTextField, expirationDateTextField, cvvTextField, confirmPINTextField}) {
        auto field = weak.lock();
        if (!field) continue;
        field->layer().cornerRadius = 15;
        field->layer().borderWidth = 1;
        field->layer().borderColor = ui::Color::rgba(0.6666667, 0.6666667, 0.6666667, 1);
    }
    if (auto button = buttonAddCard.lock()) button->layer().cornerRadius = 15;
    if (auto box = termsCheckBox.lock()) box->setImage(ImageClass::image("unselected_card"), ui::ControlState::normal);
    if (auto label = defaultCardLabel.lock()) label->setText(Localized::string("default_card"));
}

void AddCardView::bindViewModel() {
    std::weak_ptr<AddCardView> weak = std::static_pointer_cast<AddCardView>(shared_from_this());
    // A refusal key reaches saveCardAction with a null card. The weak capture means the view
    // model's callbacks neither keep the form alive nor run against a destroyed one.
    viewModel().error.setValueChanged([weak](const std::string& refusalKey) {
        auto form = weak.lock();
        if (form && form->saveCardAction) form->saveCardAction(refusalKey, nullptr);
    });
    // A saved card reaches saveCardAction on the main scheduler with no refusal key. The
    // subscription lives as long as disposeBag.
    disposeBag.insert(viewModel()
                          .success.observeOn(rx::MainScheduler::instance())
                          .subscribe([weak](const std::shared_ptr<CardDetailsModel>& card) {
                              auto form = weak.lock();
                              if (form && form->saveCardAction) form->saveCardAction(std::nullopt, card);
                          }));
}

void AddCardView::checkBoxPressed() { toggleTermsCheckBox(); }
void AddCardView::addNewCardButtonAction() { addNewCard(); }
void AddCardView::dismissAddCardButtonAction() {
    if (dismissAddCardViewView) dismissAddCardViewView();
}

void AddCardView::toggleTermsCheckBox() {
    checkBoxState = !checkBoxState;
    if (auto box = termsCheckBox.lock()) {
        box->setImage(ImageClass::image(checkBoxState ? "selected_card" : "unselected_card"), ui::ControlState::normal);
        // The tick, for whoever does not see the picture.
        box->setSelected(checkBoxState);
    }
}

// Editing ends first. Without ticked terms only a toast appears and nothing is validated.
void AddCardView::addNewCard() {
    endEditing(true);
    if (!checkBoxState) {
        showToast(Localized::string("Please agree to terms and conditions before adding card"));
        return;
    }
    auto text = [](const std::weak_ptr<ui::TextField>& weak) {
        auto field = weak.lock();
        return field ? field->textOrEmpty() : std::string();
    };
    std::string number = withoutWhitespace(text(creditCardNumberTextField));
    auto [month, year] = splitExpiry(text(expirationDateTextField));
    const std::string cvvText = text(cvvTextField);
    const std::string confirmationText = text(confirmPINTextField);
    std::string cvv(trimmingWhitespaceAndNewlines(cvvText));
    std::string confirmation(trimmingWhitespaceAndNewlines(confirmationText));
    // The matching three-character CVV is checked before the partner flag. A partner card with
    // "123" in both fields is validated with its CVV, and one with empty fields is validated
    // without it. Any other card with "123" and "124" gets "cvvMismatch". The size counts
    // characters, not bytes.
    if (cvv == confirmation && ui::characters(cvv).size() == 3) {
        viewModel().validate(std::make_shared<CardDetailsModel>(number, month, year, cvv));
    } else if (isDidaveCard) {
        viewModel().validateWithoutCVV(std::make_shared<CardDetailsModel>(number, month, year, std::nullopt));
    } else {
        // This reaches saveCardAction through the error binding made in bindViewModel.
        viewModel().error.setValue("cvvMismatch");
    }
}

void AddCardView::setCVVFieldsHidden(bool hidden) {
    for (const auto& weak : {std::weak_ptr<ui::View>(cvvTextField), std::weak_ptr<ui::View>(confirmPINTextField),
                             std::weak_ptr<ui::View>(cvvLabel), std::weak_ptr<ui::View>(confirmCVVLabel)}) {
        if (auto view = weak.lock()) view->setHidden(hidden);
    }
}

bool AddCardView::shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) {
    return formatCardField(field, range, replacement);
}

bool AddCardView::formatCardField(ui::TextField& field, ui::Range range, const std::string& replacement) {
    // Fields are told apart by comparing addresses with the locked outlets. A field whose outlet
    // has expired matches none of them.
    bool cardNumber = &field == creditCardNumberTextField.lock().get();
    if (&field == expirationDateTextField.lock().get()) {
        // For the expiry field, a verdict from the slash check decides the keystroke outright.
        if (auto slash = digits::expirySlashGoesIn(field, range, replacement)) return *slash;
    }
    // The shared digit check can refuse the keystroke before any formatting.
    if (!digits::cardKeystrokeGoesOn(field, range, replacement, cardNumber)) return false;
    const std::string text = field.textOrEmpty();
    const int64_t p = range.location;
    const int64_t n = range.length;

    if (cardNumber) {
        // An edit starting at offset 19 is refused as full.
        if (p == 19) {
            digits::refuseFull();
            return false;
        }
        // Taking a group length of 4 as an example: typing with 4 characters present (p = 4, 5 % 5
        // == 0) makes the text the four digits, the separator and the new digit. The method
        // returns false because it already set the text, so the field must not apply the edit
        // again.
        if (n == 0 && (p + 1) % (cardNumberLength + 1) == 0) {
            field.setText(text + intervalString + replacement);
            return false;
        }
        // Deleting the character just after a separator removes both. With groups of 4,
        // backspacing offset 5 of "1234 5" removes two characters from offset 4 and leaves "1234".
        // The edit is refused even if the removal fails.
        if (n == 1 && p > 0 && p % (cardNumberLength + 1) == 0) {
            if (auto shorter = removingTwo(text, p - 1)) field.setText(*shorter);
            return false;
        }
        auto updated = ui::replacingCharacters(text, range, replacement);
        if (!updated) return false;
        // Each accepted number edit recomputes the partner flag. Editing away the prefix shows the
        // CVV fields again.
        bool partner = updated->compare(0, 7, kPartnerCardPrefix) == 0;
        setCVVFieldsHidden(partner);
        isDidaveCard = partner;
        return true;
    }
    if (&field == expirationDateTextField.lock().get()) {
        // An edit at offset 5 of the expiry is refused as full. Otherwise the separator rules are
        // the same as for the number, using the expiry length and separator.
        if (p == 5) {
            digits::refuseFull();
            return false;
        }
        if (n == 0 && (p + 1) % (expiryLength + 1) == 0) {
            field.setText(text + expiryString + replacement);
            return false;
        }
        if (n == 1 && p > 0 && p % (expiryLength + 1) == 0) {
            if (auto shorter = removingTwo(text, p - 1)) field.setText(*shorter);
            return false;
        }
        return true;
    }
    // The CVV fields take edits anywhere except at offset 3. Typing at the end of a
    // three-character CVV is therefore refused.
    if (&field == cvvTextField.lock().get() || &field == confirmPINTextField.lock().get()) {
        if (p != 3) return true;
        digits::refuseFull();
        return false;
    }
    // A field that is none of the four outlets accepts no edits.
    return false;
}

// This keeps the nib's content view filling the form whenever the form is resized.
void AddCardView::setFrame(ui::Rect frame) {
    ui::View::setFrame(frame);
    if (contentView) contentView->setFrame(bounds());
}

// Empties the number and both CVV fields. The expiry and the terms state are kept.
void AddCardView::clearSecretFields() {
    for (const auto& weak : {creditCardNumberTextField, cvvTextField, confirmPINTextField}) {
        if (auto field = weak.lock()) field->setText(std::string());
    }
}

}  // namespace zidedova
