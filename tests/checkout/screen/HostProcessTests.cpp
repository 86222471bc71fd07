// What the host does to its own process changes nothing of a payment: a
// console sink that throws or changes the sink, a comma-decimal locale.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "tests/support/HostLocale.h"
#include "zidedova/platform/foundation/Console.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The platform's record of the order R1, paid with `amount`.
std::string paidOnThePlatform(const std::string& amount) {
    return R"({"statusCode":200,"referenceNumber":"REF-PAID","merchantRefNumber":"R1","paymentMethod":"CARD",)"
           R"("orderAmount":)" +
           amount + R"(,"paymentAmount":)" + amount + "}";
}

struct ThrownByTheSink : std::runtime_error {
    ThrownByTheSink() : std::runtime_error("the host's console sink failed") {}
};

class HostProcess : public CheckoutScreenTest {
protected:
    void SetUp() override {
        CheckoutScreenTest::SetUp();
        RazuzSDKConfigurationManager::shared().setRequestTimeout(0.5);
        RazuzSDKConfigurationManager::shared().setStatusCheckBound(6);
        server.route("POST", kCheckPaymentPath, FakeReply::json(200, paidOnThePlatform("200.00")));
    }

    void TearDown() override {
        console::setSink(nullptr);
        CheckoutScreenTest::TearDown();
    }

    // Runs `pump` again until it returns: what the sink threw reaches the
    // host's loop there, and is counted.
    void throughTheHostsLoop(const std::function<void()>& pump) {
        for (;;) {
            try {
                pump();
                return;
            } catch (const ThrownByTheSink&) {
                ++thrownIntoTheLoop;
            }
        }
    }

    // Items at 314.905 (a half cent) and 1.5: the total has decimals to write.
    std::shared_ptr<RazuzLaunchModel> orderWithDecimals() {
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000", "C1");
        ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", 314.905, 2),
                             std::make_shared<ChargeItemsParamsModel>("i2", "Bag", 1.5, 1)};
        auto model = std::make_shared<RazuzLaunchModel>(
            customer, std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9"), items, std::nullopt, false, false);
        model->skipReceipt = false;
        return model;
    }

    int thrownIntoTheLoop = 0;
};

}  // namespace

// The charge's reply is cut: the sink hears the failure's line while the
// checkout asks the platform for the order's status. Whatever the sink does,
// the step goes on: one status check, the host hears the paid order once, and
// the next launch is taken.
TEST_F(HostProcess, ASinkThatThrowsOrChangesTheSinkLeavesALostReplysPaymentWhole) {
    for (std::string sink : {"throws", "clears the sink", "sets another sink"}) {
        SCOPED_TRACE(sink);
        callbacks = {};
        thrownIntoTheLoop = 0;
        server.clearRequests();
        std::vector<std::string> heard, heardByTheNext;
        console::setSink([&, sink](std::string_view line) {
            heard.emplace_back(line);
            if (sink == "throws") throw ThrownByTheSink();
            if (sink == "clears the sink") console::setSink(nullptr);
            if (sink == "sets another sink")
                console::setSink([&](std::string_view next) { heardByTheNext.emplace_back(next); });
        });
        launch({.skipReceipt = false});
        FakeReply cut = FakeReply::json(200, paidOnThePlatform("200.00"));
        cut.dropConnection = true;
        server.route("POST", kChargePath, cut);
        typeCard();
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        throughTheHostsLoop([&] { settleThroughPauses(); });

        ASSERT_TRUE(receiptShown()) << ui.screenText();
        EXPECT_EQ(callbacks.order, std::vector<std::string>{"paymentCompleted"});
        EXPECT_EQ(sent("POST", kChargePath).size(), 1u);
        EXPECT_EQ(sent("POST", kCheckPaymentPath).size(), 1u);
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard[0].rfind("RESPONSE ERROR: ", 0), 0u) << heard[0];
        if (sink == "throws") {
            EXPECT_EQ(thrownIntoTheLoop, static_cast<int>(heard.size()));
        } else {
            EXPECT_EQ(thrownIntoTheLoop, 0);
            EXPECT_EQ(heard.size(), 1u);
        }
        EXPECT_ACCEPTED(ui.tap("Done"));
        throughTheHostsLoop([&] {
            ui.advance(1);
            ui.drain();
        });
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        auto paid = chargeIn(callbacks.successes.at(0));
        ASSERT_TRUE(paid);
        EXPECT_EQ(paid->referenceNumber, "REF-PAID");
        EXPECT_FALSE(host->presentedViewController());

        // The launch's guard went with its end: the next order opens.
        console::setSink(nullptr);
        callbacks = {};
        launch();
        EXPECT_TRUE(callbacks.errors.empty());
        host->dismiss(false);
        ui.advance(1);
        ui.drain();
    }
}

// A host process under a comma-decimal locale: the charge on the wire, its
// signature, and the amounts a person reads are those of the C locale.
TEST_F(HostProcess, ACardPaymentUnderTheHostsCommaDecimalLocaleIsTheSame) {
    struct Paid {
        json::Json charge;
        std::string checkout, receipt;
        double amountTold = 0;
    };
    auto pay = [&] {
        Paid paid;
        callbacks = {};
        server.clearRequests();
        server.route("POST", kChargePath, FakeReply::json(200, paidOnThePlatform("631.31")));
        launch({}, orderWithDecimals());
        paid.checkout = ui.screenText();
        typeCard();
        confirm();
        EXPECT_TRUE(receiptShown()) << ui.screenText();
        paid.receipt = ui.screenText();
        auto charges = sent("POST", kChargePath);
        EXPECT_EQ(charges.size(), 1u);
        if (!charges.empty()) paid.charge = charges[0].jsonBody();
        EXPECT_ACCEPTED(ui.tap("Done"));
        ui.advance(1);
        ui.drain();
        EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
        if (!callbacks.successes.empty()) paid.amountTold = chargeIn(callbacks.successes[0])->paymentAmount.value_or(0);
        return paid;
    };
    const Paid underC = pay();
    EXPECT_NE(underC.checkout.find("631.31"), std::string::npos) << underC.checkout;
    EXPECT_EQ(underC.amountTold, 631.31);

    CommaDecimalLocale german;
    ASSERT_TRUE(german.active());
    const Paid underGerman = pay();
    EXPECT_EQ(underGerman.charge.value("amount", 0.0), underC.charge.value("amount", 0.0));
    EXPECT_EQ(underGerman.charge.value("signature", ""), underC.charge.value("signature", ""));
    EXPECT_EQ(underGerman.charge.dump(), underC.charge.dump());
    EXPECT_EQ(underGerman.checkout, underC.checkout);
    EXPECT_EQ(underGerman.receipt, underC.receipt);
    EXPECT_EQ(underGerman.amountTold, underC.amountTold);
}
