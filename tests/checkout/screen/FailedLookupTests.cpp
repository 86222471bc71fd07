// A lookup that fails while nothing has been charged (the bank plans on
// picking a saved card, the couriers, the customer's points) keeps the
// checkout: the person is told what could not be loaded, pays in full, and
// the host hears of that one payment, once.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/addresses/ShippingInfo.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

const char* kUnavailable = "<html><body>Service Unavailable</body></html>";
const char* kSavedCard =
    R"({"statusCode":200,"cards":[{"brand":"Visa","lastFourDigits":"4242","token":"tok-4242"}]})";

enum class Failing { bankPlans, couriers, points };

struct LookupCase {
    const char* name;
    Failing failing;
    const char* told;  // what the person reads: a toast, or the title of an alert offering to try again
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class FailedLookup : public CheckoutScreenTest, public ::testing::WithParamInterface<LookupCase> {
protected:
    // A delivery to the launch's address, paid by a typed card.
    std::shared_ptr<RazuzLaunchModel> deliveryLaunch() {
        const char* text =
            R"({"customer":{"customerName":"Mona","customerEmail":"m@x.io","customerMobile":"01000000000"},)"
            R"("merchant":{"merchantCode":"M1","merchantRefNum":"R1","secureKey":"key-9","serviceType":"DELIVERY"},)"
            R"("chargeItems":[{"itemId":"i1","price":100,"quantity":1}],)"
            R"("shippingAddress":{"id":7,"address":"12 Tahrir St","receiverName":"Mona","governorate":{"id":1,"code":"CAI"}},)"
            R"("paymentWithCardToken":false,"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false})";
        json::DecodeContext context;
        auto decoded = RazuzLaunchModel::fromJson(json::Json::parse(text), context);
        EXPECT_TRUE(decoded);
        return decoded ? std::make_shared<RazuzLaunchModel>(*decoded) : nullptr;
    }

    bool told(const std::string& text) const {
        auto toasts = ui.toasts();
        if (std::find(toasts.begin(), toasts.end(), text) != toasts.end()) return true;
        auto alert = ui.alert();
        return alert && alert->title() == text;
    }
};

}  // namespace

TEST_P(FailedLookup, KeepsTheCheckoutAndThePersonPaysInFull) {
    const auto& c = GetParam();
    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    server.route("GET", kCardsPath, FakeReply::json(200, kSavedCard));
    const char* retried = nullptr;  // the lookup asked again by "Try again"
    switch (c.failing) {
    case Failing::bankPlans:
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                          R"({"code":"Installment","name":"Installments"}]})"));
        server.route("GET", kPlansPath, FakeReply::json(503, kUnavailable));
        launch({.skipReceipt = true, .customerToken = true});
        chooseMethod("Card");
        waitForServer();
        pickSavedCard();
        EXPECT_EQ(sent("GET", kPlansPath).size(), 1u);
        break;
    case Failing::couriers:
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"shippingStatus":"Shippment","merchantData":{"nameEnglish":"Shop"},)"
                                          R"("paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})"));
        server.route("POST", kCouriersPath, FakeReply::json(503, kUnavailable));
        launch({}, deliveryLaunch());
        retried = "couriers";
        break;
    case Failing::points:
        server.route("GET", kMerchantPath,
                     FakeReply::json(200, R"({"paymentMethods":[{"code":"PayUsingCC","name":"Card"},)"
                                          R"({"code":"Loyalty","name":"Points"}]})"));
        server.route("GET", kAuthDataPath, FakeReply::json(503, kUnavailable));
        launch({.skipReceipt = true, .customerToken = true});
        EXPECT_EQ(sent("GET", kAuthDataPath).size(), 1u);
        break;
    }
    ui.drain();

    EXPECT_TRUE(told(c.told)) << ui.screenText();
    EXPECT_TRUE(checkoutShown()) << ui.screenText();
    EXPECT_FALSE(receiptShown());
    EXPECT_TRUE(callbacks.order.empty()) << "the host heard of a failed lookup";
    EXPECT_TRUE(callbacks.preCompletionErrors.empty());

    if (retried) {
        // Without its courier a delivery is not paid: its fee would be missing.
        EXPECT_ACCEPTED(ui.answerAlert("OK"));
        typeCard();
        confirm();
        EXPECT_TRUE(sent("POST", kChargePath).empty());
        auto asked = ui.alert();
        ASSERT_TRUE(asked) << ui.screenText();
        EXPECT_EQ(asked->title(), "Delivery options must load before you can pay");
        // Asked again, the couriers come: their fee is part of what is paid.
        server.route("POST", kCouriersPath,
                     FakeReply::json(200, R"([{"code":"A1","name":"Aramex","deliveryDataModelObjects":)"
                                          R"([{"name":"Express","shippingFees":30,"tax":2}]}])"));
        EXPECT_ACCEPTED(ui.answerAlert("Try again"));
        waitForServer();
        EXPECT_EQ(sent("POST", kCouriersPath).size(), 2u);
        EXPECT_NO_THROW(ui.find<ui::Label>("Aramex")) << ui.screenText();
        confirm();
        ASSERT_TRUE(ShippingInfo::shared().selectedCourier);
        EXPECT_EQ(ShippingInfo::shared().selectedCourier->code, "A1");
    } else {
        // In full: no plan, no points.
        if (c.failing == Failing::points) {
            chooseMethod("Card");
            waitForServer();
            pickSavedCard();
        }
        EXPECT_ACCEPTED(ui.tap("Confirm Payment"));
        EXPECT_ACCEPTED(ui.answerAlert("OK", {"987"}));
        waitForServer();
    }

    auto charges = sent("POST", kChargePath);
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0].jsonBody().value("installmentPlanId", 0), 0) << charges[0].body;
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
    ASSERT_EQ(callbacks.successes.size(), 1u);
    auto paid = chargeIn(callbacks.successes[0]);
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->referenceNumber, "REF-1");
    EXPECT_TRUE(callbacks.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(
    BeforeAnyCharge, FailedLookup,
    ::testing::Values(LookupCase{"BankPlansOnPickingASavedCard", Failing::bankPlans,
                                 "Installment plans could not be loaded. You can pay in full, or choose the card "
                                 "again to try again."},
                      LookupCase{"Couriers", Failing::couriers, "Delivery options could not be loaded"},
                      LookupCase{"Points", Failing::points, "Your points could not be loaded. You can pay another way."}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });
