// The checkout's points row under random edits of a person, for accounts,
// totals and payment methods picked by the fuzzer: every edit the row takes
// leaves digits and points only, worth no more than the account holds; a
// redemption it commits is a finite amount between nothing and the order's
// total; caret and selection stay inside the text.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/FieldEdits.h"
#include "zidedova/checkout/payment-details/PointsRows.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"

namespace {

using namespace zidedova;

template <class T, size_t N>
const T& pick(fuzz::Input& in, const T (&choices)[N]) {
    return choices[in.byte() % N];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in(data, size);

    static const char* const values[] = {"15", "0", "100.5", "30", "abc", "15abc", "-5", "1e3", "0.01", nullptr};
    static const double balances[] = {150, 0, 2.5, 1e-300, 1e12};
    static const char* const minimums[] = {"100", "0", "abc", "0.5", nullptr};
    static const double totals[] = {50, 12.349, 0, 20, 1e6, 0.005};
    static const char* const methods[] = {"PayUsingCC", "Loyalty", "CashAccount", nullptr};

    WalletAccounts account;
    account.accountTypeCode = "LYA";
    if (const char* v = pick(in, values)) account.monetaryValue = v;
    if (in.byte() % 4) account.balance = pick(in, balances);
    if (const char* m = pick(in, minimums)) account.minRedemptionPoints = m;
    auto& loyalty = LoyaltyInfo::shared();
    loyalty.resetCustomerState();
    if (in.byte() % 4) {
        CustomerLoyaltyInfo info;
        info.walletAccounts = std::vector<WalletAccounts>{account};
        loyalty.customerInfo = info;
    }
    const double total = pick(in, totals);
    std::shared_ptr<PaymentMethods> method;
    if (const char* code = pick(in, methods)) {
        method = std::make_shared<PaymentMethods>();
        method->code = code;
    }
    std::optional<bool> shouldClear;
    if (uint8_t b = in.byte() % 3) shouldClear = b == 2;

    // The row as its layout makes it: the field on its base, three labels, then awakeFromNib.
    auto cell = ui::make<PointsToRedeemTableViewCell>(ui::Rect(0, 0, 390, 110));
    auto base = ui::make<ui::View>(ui::Rect(16, 4, 250, 48));
    auto entry = ui::make<ui::TextField>(ui::Rect(8, 0, 234, 48));
    base->addSubview(entry);
    auto points = ui::make<ui::Label>(ui::Rect(274, 16, 100, 24));
    auto remaining = ui::make<ui::Label>(ui::Rect(16, 60, 358, 22));
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{base, points, remaining})
        cell->contentView()->addSubview(view);
    cell->redeemFieldBaseView = base;
    cell->textFieldRedeemPoints = entry;
    cell->labelAmountWithCurrency = points;
    cell->labelRemainingPoints = remaining;
    cell->awakeFromNib();
    auto model = std::make_shared<PointsToRedeemCellViewModel>(
        std::string(), std::string(), ui::KeyboardType::decimalPad, total, method, shouldClear);
    auto field = cell->textFieldRedeemPoints.lock();
    const double limit = model->loyaltyAccount && model->loyaltyAccount->monetaryValue
                             ? foundation::leadingDouble(*model->loyaltyAccount->monetaryValue)
                             : 0;
    const double totalRounded = foundation::strictDouble(foundation::format2f(total)).value_or(0);
    model->applyPointsDiscount = [&](double money) {
        if (!std::isfinite(money) || money < 0 || money > totalRounded + 0.005)
            fuzz::fail(("a redemption of " + std::to_string(money) + " for that total").c_str(), *field);
    };
    cell->setup(model);

    while (!in.empty()) {
        fuzz::step(in, *field, [&](bool changed) {
            if (!changed) return;
            const std::string text = field->textOrEmpty();
            if (text.find_first_not_of("0123456789.") != std::string::npos)
                fuzz::fail("the amount holds more than digits and points", *field);
            // Nothing (an emptied field) is always allowed, whatever the account holds.
            if (foundation::strictDouble(text).value_or(0) > std::max(limit, 0.0))
                fuzz::fail("an amount over the account's value", *field);
        });
        if (loyalty.loyaltyPoints && (!std::isfinite(*loyalty.loyaltyPoints) || *loyalty.loyaltyPoints < 0))
            fuzz::fail("points to redeem that are not a count", *field);
    }
    field->forceResignFirstResponder();
    loyalty.resetCustomerState();
    return 0;
}
