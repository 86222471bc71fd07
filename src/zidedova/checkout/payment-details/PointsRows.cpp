/*
 * Drives the redeem-points part of the checkout: a collapsible header stating the customer's
 * loyalty balance and its money value, and a row where the amount of money to pay in points is
 * typed. Both view models read the loyalty account cached on LoyaltyInfo::shared() when they are
 * built. The row's text field filters keystrokes and caps the entry at the account's money value.
 * When editing ends, it checks the amount against the minimum redemption and the order total. It
 * then commits the amount to LoyaltyInfo and tells the model through applyPointsDiscount and
 * clearVoucher. A refused or emptied entry clears the stored points and, unless a voucher is
 * applied, sets the discount back to 0.
 */
#include "zidedova/checkout/payment-details/PointsRows.h"

#include <cmath>

#include "zidedova/core/AmountText.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/ui-kit/DigitEntry.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

std::string currency() { return launchCurrency(); }

std::optional<WalletAccounts> cachedLoyaltyAccount() {
    const auto& info = LoyaltyInfo::shared().customerInfo;
    // With no customer info there is no account, and every figure read from it below counts as 0.
    return info ? info->loyaltyAccount() : std::nullopt;
}

}  // namespace

// Only 0 and 1 map to a state; any other raw value gives none.
std::optional<RedeemPointsState> redeemPointsState(int rawValue) {
    if (rawValue == 0) return RedeemPointsState::close;
    if (rawValue == 1) return RedeemPointsState::open;
    return std::nullopt;
}

// ---- Header ----

HeaderRedeemPointsViewModel::HeaderRedeemPointsViewModel(std::vector<std::shared_ptr<RowViewModel>> rowViewModels,
                                                         bool isEnable, float sectionHeight,
                                                         std::optional<SectionModel> sectionModel,
                                                         std::optional<SectionType> sectionType,
                                                         std::shared_ptr<ThemeStyle> /*themeStyle*/)
    : SectionViewModel(std::move(rowViewModels), isEnable, sectionHeight, std::move(sectionModel), sectionType,
                       nullptr),
      loyaltyAccount(cachedLoyaltyAccount()) {}

void HeaderRedeemPoints::awakeFromNib() {
    ui::View::awakeFromNib();
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
}

void HeaderRedeemPoints::setup(const std::shared_ptr<SectionViewModel>& section) {
    auto model = std::dynamic_pointer_cast<HeaderRedeemPointsViewModel>(section);
    if (!model) return;
    viewModel = model;
    if (auto label = headerLabel.lock()) {
        label->setText(model->sectionModel ? model->sectionModel->sectionTitle : std::nullopt);
    }
    if (auto label = labelAvailableRedeemPoints.lock()) {
        const auto& account = model->loyaltyAccount;
        // A missing account, balance or money value each count as 0.
        double balance = account ? account->balance.value_or(0) : 0;
        double money = account && account->monetaryValue ? foundation::leadingDouble(*account->monetaryValue) : 0;
        // A table may word the whole line around the numbers; else the words are joined with them.
        const bool worded = Localized::filledIfTemplate("you_have", {}).has_value();
        // Without the template the line is assembled from its parts, "<you_have>, <points>
        // <points> = <money> <currency>", with the money value passed through format2f.
        label->setText(
            worded ? Localized::counted("you_have", pointsText(balance), {foundation::format2f(money), currency()})
                   : Localized::string("you_have") + ", " + pointsText(balance) + " " + Localized::string("points") +
                         " = " + foundation::format2f(money) + " " + currency());
    }
}

std::shared_ptr<HeaderRedeemPoints> HeaderRedeemPoints::loadFromNib(
    const std::shared_ptr<SectionViewModel>& viewModel) {
    // The nib is loaded with no owner; an empty nib, or a first object of another type, returns
    // nullptr and skips setup.
    auto objects = ui::Nib("HeaderRedeemPoints").instantiate(nullptr);
    if (objects.empty()) return nullptr;
    auto header = std::dynamic_pointer_cast<HeaderRedeemPoints>(objects.front());
    if (header) header->setup(viewModel);
    return header;
}

void HeaderRedeemPoints::toggleRedeemPoints() {
    // Each tap flips the state. Opening shows "down_arrow" and passes true to the action; closing
    // shows "up_arrow" and passes false. A missing image leaves the arrow as it was.
    bool opening = redeemPointsState == RedeemPointsState::close;
    redeemPointsState = opening ? RedeemPointsState::open : RedeemPointsState::close;
    if (auto arrow = arrowImageView.lock()) {
        if (auto image = ImageClass::image(opening ? "down_arrow" : "up_arrow")) arrow->setImage(image);
    }
    if (toggleRedeemPointsAction) toggleRedeemPointsAction(opening);
}

// ---- Row model ----

PointsToRedeemCellViewModel::PointsToRedeemCellViewModel(std::optional<std::string> numberOfPointsToRedeem,
                                                         std::optional<std::string> remainingPoints,
                                                         std::optional<ui::KeyboardType> keyBoardTypeRedeemPoints,
                                                         std::optional<double> total,
                                                         std::shared_ptr<PaymentMethods> paymentMethod,
                                                         std::optional<bool> shouldClear)
    : numberOfPointsToRedeem(std::move(numberOfPointsToRedeem)),
      remainingPoints(std::move(remainingPoints)),
      keyBoardTypeRedeemPoints(keyBoardTypeRedeemPoints),
      total(total),
      loyaltyAccount(cachedLoyaltyAccount()),
      paymentMethod(std::move(paymentMethod)),
      shouldClear(shouldClear) {}

// Money per point is the account's money value divided by its point balance: "50" over 500 points
// gives 0.1. A positive money value with a zero or missing balance gives infinity, which
// textFieldDidEndEditing refuses. A zero or unreadable money value gives 1, so points then equal
// money.
double PointsToRedeemCellViewModel::monetaryValuePerPoint() const {
    double money =
        loyaltyAccount && loyaltyAccount->monetaryValue ? foundation::leadingDouble(*loyaltyAccount->monetaryValue) : 0;
    if (money > 0) return money / (loyaltyAccount ? loyaltyAccount->balance.value_or(0) : 0);
    return 1;
}

double PointsToRedeemCellViewModel::minimumRedemptionPoints() const {
    // A missing minimum reads as "0", and text that does not parse also gives 0.
    std::string text = loyaltyAccount ? loyaltyAccount->minRedemptionPoints.value_or("0") : "0";
    return foundation::strictDouble(text).value_or(0);
}

std::string PointsToRedeemCellViewModel::remainingPointsText(const std::optional<std::string>& enteredAmount) const {
    // No entry counts as "0"; an entry that does not parse gives an empty text.
    auto amount = foundation::strictDouble(enteredAmount.value_or("0"));
    if (!amount) return "";
    double money =
        loyaltyAccount && loyaltyAccount->monetaryValue ? foundation::leadingDouble(*loyaltyAccount->monetaryValue) : 0;
    // With money 50, an entry of 20 and 0.1 per point, 30 is left and that is 300 points. When
    // nothing is left the points show 0, but the money shown is the difference itself and so can
    // be negative.
    double left = money - *amount;
    double points = left > 0 ? left / monetaryValuePerPoint() : 0;
    // The same choice as the header makes: a templated line if the table has one, else the parts
    // joined.
    if (Localized::filledIfTemplate("remaining", {}))
        return Localized::counted("remaining", pointsText(points), {foundation::format2f(left), currency()});
    return Localized::string("remaining") + ", " + pointsText(points) + " " + Localized::string("points") +
           " = " + foundation::format2f(left) + " " + currency();
}

// ---- Row cell ----

void PointsToRedeemTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupRedeemField();
    auto field = textFieldRedeemPoints.lock();
    if (!field) return;
    // The delegate and the editing action capture the cell only weakly, so the field does not keep
    // the cell alive.
    auto self = std::dynamic_pointer_cast<PointsToRedeemTableViewCell>(shared_from_this());
    field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self));
    std::weak_ptr<PointsToRedeemTableViewCell> weak = self;
    field->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& sender) {
        auto cell = weak.lock();
        auto* changed = dynamic_cast<ui::TextField*>(&sender);
        if (cell && changed) cell->textFieldDidChange(*changed);
    });
}

void PointsToRedeemTableViewCell::setupRedeemField() {
    auto base = redeemFieldBaseView.lock();
    if (!base) return;
    base->layer().cornerRadius = 15;
    base->layer().borderWidth = 1;
    base->layer().borderColor = ui::Color::rgba(0.769, 0.776, 0.776, 1.0);
}

void PointsToRedeemTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<PointsToRedeemCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    auto field = textFieldRedeemPoints.lock();
    if (!field) return;
    // The default keyboard is used when the model gives none.
    field->setKeyboardType(model->keyBoardTypeRedeemPoints.value_or(ui::KeyboardType::defaultType));
    // Without shouldClear only the keyboard is set; the field's text, state and labels stay as
    // they were.
    if (!model->shouldClear) return;
    // When the whole order is paid in points, the field cannot be edited and is dimmed to 0.2
    // alpha, and the total is filled in for the person.
    if (model->paysWholeOrderInPoints()) {
        field->setUserInteractionEnabled(false);
        field->setAlpha(0.2);
        double total = model->total.value_or(0);
        std::string totalText = foundation::format2f(total);
        const auto account = cachedLoyaltyAccount();
        auto value = foundation::strictDouble(account ? account->monetaryValue.value_or("0") : "0");
        // Not enough balance means the account's money value is below the total, or it cannot be
        // read while the total is positive. The toast shows and the field stays disabled with its
        // old text.
        if ((value && *value < total) || (!value && total > 0)) {
            showToast(Localized::string("You don't have enough balance"));
            return;
        }
        // A field that already holds the total's text skips this block and goes on to the
        // shouldClear handling below.
        if (field->text() != totalText) {
            field->setText(totalText);
            // The whole total is committed once: a reused cell or a rebuilt
            // table shows the committed amount without committing it again.
            if (LoyaltyInfo::shared().loyaltyPointsMonetary != total) {
                // This commits the total through the same checks as a typed entry. When
                // LoyaltyInfo already holds the total, only the remaining-points line is
                // refreshed.
                textFieldDidEndEditing(*field);
            } else if (auto label = labelRemainingPoints.lock()) {
                label->setText(model->remainingPointsText(foundation::doubleDescription(total)));
            }
            // The points line under the field is refreshed for the filled-in total.
            textFieldDidChange(*field);
            return;
        }
    } else {
        // For any other method the field is editable and fully opaque again.
        field->setUserInteractionEnabled(true);
        field->setAlpha(1.0);
    }
    if (*model->shouldClear) {
        // A voucher is applied, so no points are: the row reads as one with
        // nothing entered. A "0" left in the field would read as an entry,
        // and merely leaving the field would commit it and drop the voucher.
        field->setText(std::string());
        field->setUserInteractionEnabled(true);
        if (auto label = labelAmountWithCurrency.lock()) label->setText(std::nullopt);
        if (auto label = labelRemainingPoints.lock()) label->setText(std::nullopt);
    }
}

bool PointsToRedeemTableViewCell::shouldChangeCharactersIn(ui::TextField& field, ui::Range range,
                                                           const std::string& replacement) {
    // The edit is refused when digits::retypedAsAscii returns true, or when the range cannot be
    // applied to the current text.
    if (digits::retypedAsAscii(field, range, replacement)) return false;
    auto changed = ui::replacingCharacters(field.textOrEmpty(), range, replacement);
    if (!changed) return false;
    // Only digits and '.' may be typed; an empty replacement, a deletion, passes this check.
    if (replacement.find_first_not_of("0123456789.") != std::string::npos) {
        digits::refuseNonDigit();
        return false;
    }
    double value = foundation::strictDouble(*changed).value_or(0);
    double limit = 0;
    if (viewModel && viewModel->loyaltyAccount && viewModel->loyaltyAccount->monetaryValue) {
        limit = foundation::leadingDouble(*viewModel->loyaltyAccount->monetaryValue);
    }
    // With a limit of 50, typing up to 50 is accepted. Typing 51 is refused with a toast, and the
    // field is set to the limit in format2f form, with its points line refreshed. With no readable
    // money value the limit is 0: any positive entry is refused and the field keeps its text.
    if (value <= limit) return true;
    // More than the points are worth: the person reads the most they can use,
    // and the field holds that most rather than a number they never typed.
    showToast(Localized::format("points_at_most", {amountWithCurrency(std::max(limit, 0.0))}));
    if (limit > 0) {
        field.setText(foundation::format2f(limit));
        textFieldDidChange(field);
    }
    return false;
}

void PointsToRedeemTableViewCell::textFieldDidChange(ui::TextField& field) {
    auto label = labelAmountWithCurrency.lock();
    if (!label) return;
    if (!viewModel) {
        label->setText(std::nullopt);
        return;
    }
    auto amount = foundation::strictDouble(field.text().value_or("0"));
    if (amount && *amount > 0) {
        // The typed money is turned into points: 20 at 0.1 per point shows 200 pts.
        label->setText(Localized::counted("%@ pts", pointsText(*amount / viewModel->monetaryValuePerPoint())));
    } else {
        label->setText(Localized::counted("%@ pts", "0"));
    }
}

void PointsToRedeemTableViewCell::resetRedeemField(ui::TextField& field) {
    // The field is reset to "0", not emptied, and the amount line reads "0".
    field.setText(std::string("0"));
    if (auto label = labelAmountWithCurrency.lock()) label->setText(std::string("0"));
    if (auto label = labelRemainingPoints.lock()) label->setText(std::string());
    dropRedemption();
}

// The charge spends what the loyalty state holds: points the row no longer
// shows leave it with their discount. Points and a voucher never apply
// together, so with a voucher applied the discount shown is the voucher's,
// which the charge still carries: it stays.
void PointsToRedeemTableViewCell::dropRedemption() {
    auto& loyalty = LoyaltyInfo::shared();
    loyalty.loyaltyPoints.reset();
    loyalty.loyaltyPointsMonetary.reset();
    // With a voucher present the discount callback is not called, so the voucher's discount stays
    // on the charge.
    if (loyalty.voucher) return;
    if (viewModel && viewModel->applyPointsDiscount) viewModel->applyPointsDiscount(0);
}

void PointsToRedeemTableViewCell::refuse(ui::TextField& field, const std::string& message) {
    showToast(message);
    resetRedeemField(field);
}

void PointsToRedeemTableViewCell::textFieldDidEndEditing(ui::TextField& field) {
    if (field.textOrEmpty().empty()) {
        // Emptied after points were taken: none are. Left empty otherwise: nothing changes
        // (an applied voucher stays).
        const auto& loyalty = LoyaltyInfo::shared();
        if (loyalty.loyaltyPoints.value_or(0) > 0 || loyalty.loyaltyPointsMonetary.value_or(0) > 0) {
            if (auto label = labelRemainingPoints.lock()) label->setText(std::nullopt);
            dropRedemption();
        }
        return;
    }
    auto model = viewModel;  // the callbacks below rebuild the table and may set this cell up again
    std::string text = field.textOrEmpty();
    double amount = foundation::strictDouble(text).value_or(0);
    // This is the infinite per-point case: an account with a money value but zero points.
    if (model && !std::isfinite(model->monetaryValuePerPoint())) {
        // An account with a money value and no points cannot pay anything.
        refuse(field, "You don't have enough balance");
        return;
    }
    double minimum = model ? model->minimumRedemptionPoints() : 0;
    // Points are the typed money divided by the value per point; a non-positive amount gives 0
    // points.
    double points = model && amount > 0 ? amount / model->monetaryValuePerPoint() : 0;
    // The total goes through format2f and is parsed back, so it is compared in the same form that
    // the whole-order branch writes into the field.
    double totalRounded =
        foundation::strictDouble(foundation::format2f(model ? model->total.value_or(0) : 0)).value_or(0);
    // With a 100-point minimum at 0.1 per point, an entry of 5 is 50 points and is refused, and
    // the field is reset.
    if (points < minimum) {
        refuse(field, Localized::counted("Minimum redemption amount is %@ points", pointsText(minimum)));
        return;
    }
    bool wholeOrder = model && model->paysWholeOrderInPoints();
    // When the whole order is paid in points, only the rounded total itself is accepted.
    if (amount != totalRounded && wholeOrder) {
        refuse(field,
               Localized::string("Entered number must be the same amount of total to be fully paid in loyalty points"));
        return;
    }
    // Otherwise any amount up to the rounded total is accepted.
    if (amount > totalRounded) {
        refuse(field, Localized::string("Entered number can't be more than total amount"));
        return;
    }
    auto remaining = labelRemainingPoints.lock();
    // Without a model only the parsed money value is stored; the points are cleared and no
    // callback runs.
    if (!model) {
        if (remaining) remaining->setText(std::nullopt);
        LoyaltyInfo::shared().loyaltyPoints.reset();
        LoyaltyInfo::shared().loyaltyPointsMonetary = foundation::strictDouble(text);
        return;
    }
    double money = 0;
    bool parsed = true;
    // The whole-order branch commits the unrounded total from the model, not the typed text.
    if (wholeOrder) {
        money = model->total.value_or(0);
        model->numberOfPointsToRedeem = foundation::doubleDescription(money);
        if (remaining) remaining->setText(model->remainingPointsText(model->numberOfPointsToRedeem));
        points = money > 0 ? money / model->monetaryValuePerPoint() : 0;
    } else {
        model->numberOfPointsToRedeem = text;
        if (remaining) remaining->setText(model->remainingPointsText(text));
        auto value = foundation::strictDouble(text);
        parsed = value.has_value();
        money = value.value_or(0);
        points = parsed && money > 0 ? money / model->monetaryValuePerPoint() : 0;
    }
    // The discount is applied first, then the loyalty state is set, and the voucher is cleared
    // last, so points and a voucher never stay applied together.
    if (model->applyPointsDiscount) model->applyPointsDiscount(money);
    LoyaltyInfo::shared().loyaltyPoints = points;
    // Typed text that does not parse stores no money value, while the discount callback above was
    // given 0.
    LoyaltyInfo::shared().loyaltyPointsMonetary = parsed ? std::optional<double>(money) : std::nullopt;
    if (model->clearVoucher) model->clearVoucher();
}

}  // namespace zidedova
