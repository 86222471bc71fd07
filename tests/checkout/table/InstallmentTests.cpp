// Installment strips as the customer sees them: the bank plans under the card
// method (the full amount first, then a tile a plan) and the lender's tenures.

#include "tests/checkout/table/TableFixture.h"
#include "zidedova/checkout/payment-details/InstallmentRows.h"
#include "zidedova/ui-kit/ThemeColors.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

const char* kInstallmentMerchant = R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},
    {"code":"Installment","name":"Installments"}]})";

// 12 months at 10 %, a plan of no months, an entry without a plan.
const char* kPlans = R"([{"id":1,"installmentPlan":{"id":11,"rate":10,"noOfMonths":12}},
    {"id":2,"installmentPlan":{"id":12,"rate":5,"noOfMonths":0}},
    {"id":3}])";

}  // namespace

class InstallmentStrips : public CheckoutTableTest {
protected:
    // The tiles of the strip row, as collection items.
    std::shared_ptr<ui::CollectionView> strip() {
        for (auto& cell : driver.cells(table())) {
            if (auto row = std::dynamic_pointer_cast<InstallmentStripCell>(cell)) return row->collectionView.lock();
        }
        return nullptr;
    }

    // The tiles drawn with the affirmation outline.
    std::vector<int> outlined() {
        std::vector<int> chosen;
        auto collection = strip();
        for (int i = 0; collection && i < collection->numberOfItems(0); ++i) {
            auto tile = std::dynamic_pointer_cast<InstallmentsCollectionViewCell>(collection->cellForItem({0, i}));
            auto base = tile ? tile->baseView.lock() : nullptr;
            if (base && base->layer().borderColor == affirmationColor()) chosen.push_back(i);
        }
        return chosen;
    }
};

TEST_F(InstallmentStrips, BankPlansFollowTheCardWithTheFullAmountFirst) {
    launch(kTypedCardLaunch);
    serveMerchant(kInstallmentMerchant);
    server.route("GET", kPlansPath, FakeReply::json(200, kPlans));
    open();
    screen->viewModel->getInstallmentPlans();
    settle();

    auto all = rows(0);
    ASSERT_EQ(all.size(), 3u);  // the card, its entry row, the strip
    EXPECT_EQ(all[2], (std::vector<std::string>{"Pay the full amount", "200.00 EGP",         //
                                                "12 Months", "18.33 EGP", "10.0% Interest",  //
                                                "0 Months", "0.00 EGP", "5.0% Interest",     // no months: no division
                                                "0 Months", "0.00 EGP", "0.0% Interest"}));
    EXPECT_EQ(table().rowHeight({0, 2}), 160);
    // Nothing chosen yet: only the entry without a plan (no id either side) is outlined.
    EXPECT_EQ(outlined(), (std::vector<int>{3}));

    EXPECT_ACCEPTED(driver.tapItem(*strip(), {0, 1}));
    ASSERT_TRUE(screen->viewModel->selectedInstallmentPlan);
    EXPECT_EQ(screen->viewModel->selectedInstallmentPlan->id, 11);
    EXPECT_EQ(outlined(), (std::vector<int>{1}));

    // A rebuild in the background still shows the plan that will be charged.
    screen->viewModel->discount.setValue(1);
    driver.drain();
    EXPECT_EQ(outlined(), (std::vector<int>{1}));

    EXPECT_ACCEPTED(driver.tapItem(*strip(), {0, 0}));
    EXPECT_EQ(screen->viewModel->selectedInstallmentPlan->id, 0);  // the full amount
    EXPECT_EQ(outlined(), (std::vector<int>{0}));
}

TEST_F(InstallmentStrips, ATapRedrawsTheTilesBeforeTheCheckoutHearsOfIt) {
    auto row = std::make_shared<InstallmentsCellViewModel>(std::vector<InstallmentPlansData>{}, 100.0);
    std::optional<int64_t> chosenWhenTold;
    row->didSelectInstallmentPlan = [&](const InstallmentPlans&) {
        auto tile = std::dynamic_pointer_cast<InstallmentsCollectionCellViewModel>(row->rowViewModels.value().front());
        chosenWhenTold = tile->selectedPlan ? tile->selectedPlan->id : std::nullopt;
    };
    row->buildRows();
    ASSERT_EQ(row->rowViewModels.value().size(), 1u);  // no plans: the full amount alone
    auto tile = std::dynamic_pointer_cast<InstallmentsCollectionCellViewModel>(row->rowViewModels.value().front());
    tile->didSelectInstallmentPlan(*tile->installmentPlan);
    EXPECT_EQ(chosenWhenTold, 0);

    auto none = std::make_shared<InstallmentsCellViewModel>(std::nullopt, 100.0);
    none->buildRows();
    EXPECT_TRUE(none->rowViewModels.value().empty());
    driver.drain();
}

TEST_F(InstallmentStrips, LenderTenuresShowTheirRateAndTheChoice) {
    launch(kTypedCardLaunch);
    serveMerchant(kInstallmentMerchant);
    open();
    std::vector<TenureList> tenures{{6, 110.0}, {12, 60.0}};
    auto lender = std::make_shared<valUInstallmentsCellViewModel>(tenures, 600.0);
    auto free = std::make_shared<valUInstallmentsCellViewModel>(tenures, 0.0);  // an amount of 0 has no rate
    std::optional<TenureList> told;
    lender->didSelectInstallmentPlan = [&](const TenureList& tenure) { told = tenure; };
    screen->viewModel->sectionViewModels.setValue({std::make_shared<SectionViewModel>(
        std::vector<std::shared_ptr<RowViewModel>>{lender, free}, false, 0, std::nullopt, std::nullopt, nullptr)});
    driver.drain();

    EXPECT_EQ(rows(0), (std::vector<std::vector<std::string>>{
                           {"6 Months", "110.00 EGP", "10.0% Interest", "12 Months", "60.00 EGP", "20.0% Interest"},
                           {"6 Months", "110.00 EGP", "0.0% Interest", "12 Months", "60.00 EGP", "0.0% Interest"}}));
    EXPECT_EQ(table().rowHeight({0, 0}), 150);
    EXPECT_TRUE(outlined().empty());

    EXPECT_ACCEPTED(driver.tapItem(*strip(), {0, 1}));
    ASSERT_TRUE(told);
    EXPECT_EQ(told->tenureMonth, 12);
    EXPECT_EQ(outlined(), (std::vector<int>{1}));
}
