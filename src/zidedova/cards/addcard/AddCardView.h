#pragma once
// The card-entry form: number, expiry, CVV and its confirmation, a default
// switch, a terms box, add and dismiss buttons. It shapes what is typed (digits
// only; the number in groups of four; "MM/YY"; three-digit CVV), recognises
// the partner card by its number and then hides the CVV fields, and hands the
// screen a validated card or what it refuses through `saveCardAction`.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/cards/addcard/AddCardViewModel.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {
class Button;
class Label;
class Switch;
}  // namespace zidedova::ui

namespace zidedova {

class AddCardView : public ui::View, public ui::TextFieldDelegate {
public:
    // Builds the form from the layout `nibName` ("AddCardView" when empty).
    static std::shared_ptr<AddCardView> create(const std::string& nibName);

    std::weak_ptr<ui::Label> defaultCardLabel;
    std::weak_ptr<ui::Switch> isDefaultSwitch;
    std::weak_ptr<ui::Label> cvvLabel;
    std::weak_ptr<ui::Label> confirmCVVLabel;
    std::weak_ptr<ui::Button> termsCheckBox;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::Label> labelCardDetailsHeader;
    std::weak_ptr<ui::Button> buttonDismiss;
    std::weak_ptr<ui::TextField> creditCardNumberTextField;
    std::weak_ptr<ui::TextField> expirationDateTextField;
    std::weak_ptr<ui::TextField> cvvTextField;
    std::weak_ptr<ui::TextField> confirmPINTextField;
    std::weak_ptr<ui::Button> buttonAddCard;

    rx::DisposeBag disposeBag;
    std::shared_ptr<ui::View> contentView;
    const int cardNumberLength = 4;
    const std::string intervalString = " ";
    const int expiryLength = 2;
    const std::string expiryString = "/";
    const std::string nibName;

    std::function<void()> dismissAddCardViewView;
    // (the refusal's strings-table key, none) on a failure, (none, card) for a valid card.
    std::function<void(std::optional<std::string>, std::shared_ptr<CardDetailsModel>)> saveCardAction;
    bool checkBoxState = false;
    bool isDidaveCard = false;

    AddCardViewModel& viewModel();

    // Actions of the layout's controls.
    void checkBoxPressed();
    void addNewCardButtonAction();
    void dismissAddCardButtonAction();

    // Whether a change of a field's text is taken as typed; when not, the form
    // may have set the field's text itself.
    bool formatCardField(ui::TextField& field, ui::Range range, const std::string& replacement);
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;

    // Empties the number and both CVV fields.
    void clearSecretFields();

    // The layout's content follows the form's size.
    void setFrame(ui::Rect frame) override;

    explicit AddCardView(std::string nibName);

protected:
    virtual void setupUI();
    virtual void toggleTermsCheckBox();
    virtual void commonInit();
    virtual void addNewCard();
    virtual void bindViewModel();

private:
    void setCVVFieldsHidden(bool hidden);
    std::shared_ptr<AddCardViewModel> viewModel_;
};

// Month and year of an expiry text "MM/YY"; both empty without a "/".
std::pair<std::string, std::string> splitExpiry(const std::string& text);

}  // namespace zidedova
