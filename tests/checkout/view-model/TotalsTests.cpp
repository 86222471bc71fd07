/*
 * Checks how the checkout view model adds up the order: itemsSubtotal from the charge items on
 * SDKInitializeModel::shared(), getTotalAmount from subtotal, taxes, courier fee and the selected
 * method's fee, and calculateFees for a given amount. The item helper builds items and add-ons,
 * and the tier helper builds fee tiers; each case writes into the shared items or the selected
 * method and reads back the sums. Beneficiary wallet mode replaces the shared items and the fee
 * rule.
 */
#include "tests/checkout/view-model/CheckoutFixture.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

std::shared_ptr<ChargeItemsParamsModel> item(double price, int64_t quantity, std::optional<double> tax = {},
                                             std::vector<std::pair<double, std::optional<double>>> addons = {}) {
    auto i = std::make_shared<ChargeItemsParamsModel>("i", std::nullopt, price, quantity);
    i->tax = tax;
    if (!addons.empty()) {
        i->addons.emplace();
        for (auto [p, t] : addons) {
            // Every add-on has quantity 3, so a sum that still matches shows that add-on
            // quantities are ignored.
            auto a = std::make_shared<ChargeItemsParamsModel>("a", std::nullopt, p, 3);
            a->tax = t;
            i->addons->push_back(a);
        }
    }
    return i;
}

// Tiers default to type "CAF", the only type calculateFees counts, as the "only other tier kinds"
// case shows.
PaymentMethodExtraFees tier(std::optional<double> min, std::optional<double> max, double fixed,
                            std::string type = "CAF") {
    PaymentMethodExtraFees t;
    t.minTierAmount = min;
    t.maxTierAmount = max;
    t.fixedFees = fixed;
    t.feesTypeLookup = type;
    return t;
}

using CheckoutTotals = CheckoutTest;

TEST_F(CheckoutTotals, SubtotalTaxesCourierAndTotal) {
    auto courier = [](std::string deliveryJSON) {
        return std::make_shared<Courier>(
            *json::decodeText<Courier>(R"({"code":"C","deliveryDataModel":)" + deliveryJSON + "}"));
    };
    struct Case {
        const char* label;
        ChargeItemList items;
        std::shared_ptr<Courier> courier;
        double subtotal, total;
    };
    const Case cases[] = {
        // Add-ons count once per item, whatever the quantities.
        {"items, add-ons and taxes", {item(100, 2, std::nullopt, {{10, 1}}), item(50, 1, 2)}, nullptr, 260, 263},
        {"no items", {}, nullptr, 0, 0},
        {"courier fee and tax",
         {item(100, 1, 5)},
         courier(R"([{"shippingFees":30,"tax":4},{"shippingFees":99}])"),
         100,
         139},
        {"courier without delivery data", {item(100, 1)}, courier("[]"), 100, 100},
        {"courier entry without amounts", {item(100, 1)}, courier("[{}]"), 100, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        SDKInitializeModel::shared().chargeItems = c.items;
        vm->courier = c.courier;
        EXPECT_DOUBLE_EQ(vm->itemsSubtotal(), c.subtotal);
        EXPECT_DOUBLE_EQ(vm->getTotalAmount(), c.total);
    }
    // Without any charge items, the total falls to 0.
    SDKInitializeModel::shared().chargeItems.reset();
    EXPECT_DOUBLE_EQ(vm->getTotalAmount(), 0);
}

TEST_F(CheckoutTotals, FeesOfTheSelectedMethod) {
    auto own = [](std::optional<double> fixed, std::optional<double> pct, std::optional<double> min,
                  std::optional<double> max) {
        auto m = method("PayUsingCC");
        m->fixedFees = fixed;
        m->percentageFees = pct;
        m->minPercentageFees = min;
        m->maxPercentageFees = max;
        return m;
    };
    auto tiered = [&](std::vector<PaymentMethodExtraFees> tiers) {
        auto m = own(3, 2.5, 5, 20);  // never used once the method has tiers
        m->paymentMethodExtraFees = std::move(tiers);
        return m;
    };
    auto percentTier = tier(0, 1000, 1);
    percentTier.percentageFees = 10;
    percentTier.minPercentageFees = 2;
    percentTier.maxPercentageFees = 30;
    struct Case {
        const char* label;
        std::shared_ptr<PaymentMethods> method;
        std::optional<double> amount;
        double fee;
    };
    const Case cases[] = {
        {"percentage raised to its minimum", own(3, 2.5, 5, 20), 100, 8},
        {"percentage lowered to its maximum", own(3, 2.5, 5, 20), 1000, 23},
        {"percentage within range", own(3, 2.5, 5, 20), 400, 13},
        {"percentage without maximum", own(3, 2.5, 5, std::nullopt), 100, 3},
        {"nothing but a percentage", own(std::nullopt, 2.5, 0, 100), 100, 2.5},
        {"inverted range, below its minimum", own(0, 10, 50, 20), 100, 50},
        {"inverted range, above its maximum", own(0, 10, 5, 1), 100, 1},
        {"no method", nullptr, 100, 0},
        {"no amount", own(3, 2.5, 5, 20), std::nullopt, 0},
        {"empty tier list, own fees ignored", tiered({}), 100, 0},
        {"only other tier kinds", tiered({tier(0, 1000, 9, "OTHER")}), 100, 0},
        {"tiers not covering the amount", tiered({tier(0, 50, 9), tier(500, 900, 9)}), 100, 0},
        {"lower bound inclusive", tiered({tier(100, 500, 7)}), 100, 7},
        {"upper bound inclusive, first match", tiered({tier(0, 100, 4), tier(100, 500, 7)}), 100, 4},
        {"missing bound never matches", tiered({tier(std::nullopt, 500, 9), tier(0, 500, 6)}), 100, 6},
        {"tier percentage", tiered({percentTier}), 100, 11},
        {"tier percentage clamped", tiered({percentTier}), 10, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        vm->selectedPaymentMethod = c.method;
        EXPECT_DOUBLE_EQ(vm->calculateFees(c.amount), c.fee);
    }
    // The total adds the fee of the subtotal.
    vm->selectedPaymentMethod = own(3, 2.5, 5, 20);
    // The subtotal here is 200; its fee is 3 + 2.5% of 200 = 5, which is already at the minimum,
    // so 8.
    EXPECT_DOUBLE_EQ(vm->getTotalAmount(), 200 + 8);
}

// Wallet mode replaces the shared items with one "item_AVL" at quantity 1, takes avlAmount 250 as
// the subtotal, and charges avlFees 5 whatever the amount, ignoring the method's fixed 40.
TEST_F(CheckoutTotals, BeneficiaryWalletModeChargesOneItemAndItsOwnFee) {
    SDKInitializeModel::shared().chargeItems = ChargeItemList{item(100, 2, 9), item(1, 1)};
    SDKInitializeModel::shared().avlFees = 5;
    vm->avlMode = true;
    vm->avlAmount = 250;
    vm->selectedPaymentMethod = method("PayUsingCC");
    vm->selectedPaymentMethod->fixedFees = 40;
    EXPECT_DOUBLE_EQ(vm->itemsSubtotal(), 250);
    EXPECT_DOUBLE_EQ(vm->calculateFees(std::nullopt), 5);
    EXPECT_DOUBLE_EQ(vm->getTotalAmount(), 255);
    const auto& items = *SDKInitializeModel::shared().chargeItems;
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->itemId, "item_AVL");
    EXPECT_EQ(items[0]->charge_description, "");
    EXPECT_EQ(items[0]->quantity, 1);

    SDKInitializeModel::shared().avlFees.reset();
    // With no avlFees set, wallet mode charges no fee at all, even with the method's fixed fee.
    EXPECT_DOUBLE_EQ(vm->calculateFees(100), 0);
}

}  // namespace
