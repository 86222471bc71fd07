/*
 * These tests drive the checkout screen against fake-server routes for the merchant record and the
 * courier lookup. They check how the merchant's shipping status and the launch's service type
 * decide whether couriers are asked for, which governorate goes with the request, and which rows
 * the screen shows. The fixture subclass builds the launch model from JSON, with or without a
 * shipping address, and reads back the titles of the screen's rows. The last test enters through
 * the address screens' storyboard scene instead of a launch model, and checks that Change returns
 * to the form and releases that checkout.
 */
#include <gtest/gtest.h>

#include "tests/checkout/screen/CheckoutScreenFixture.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/ui-kit/AddressScreens.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// Merchant record with shipping switched on (the value "Shippment", as against "No_Shippment" in
// NoShippingMeansNoCourierRequest) and a single card payment method.
const char* kShippingMerchant = R"({"shippingStatus":"Shippment","merchantData":{"nameEnglish":"Shop"},)"
                                R"("paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})";
// One courier with one delivery option, so the courier row and the fee row each have exactly one
// source.
const char* kCouriers =
    R"([{"code":"A1","name":"Aramex","deliveryDataModelObjects":[{"name":"Express","shippingFees":30,"tax":2}]}])";

class Delivery : public CheckoutScreenTest {
protected:
    // Splices `serviceType` into the merchant object by string concatenation, then decodes through
    // `fromJson`. On a failed decode it records a failed expectation and returns null rather than
    // aborting the test.
    std::shared_ptr<RazuzLaunchModel> modelWith(const std::string& serviceType, bool withAddress) {
        auto text = std::string(R"({"customer":{"customerName":"Mona","customerEmail":"m@x.io",)"
                                R"("customerMobile":"01000000000"},)"
                                R"("merchant":{"merchantCode":"M1","merchantRefNum":"R1","secureKey":"key-9",)"
                                R"("serviceType":")") +
                    serviceType + R"("},"chargeItems":[{"itemId":"i1","price":100,"quantity":1}],)";
        // The address block ends with a comma so it sits before the closing fields. It carries
        // governorate code CAI, which the first test expects in the courier request. Its text
        // joins two parts with "$#!$", which the screen is expected to show joined by ", ".
        if (withAddress)
            text +=
                R"("shippingAddress":{"id":7,"address":"12 Tahrir St$#!$Cairo","receiverName":"Mona","governorate":{"id":1,"code":"CAI"}},)";
        text += R"("paymentWithCardToken":false,"skipReceipt":true,"skipCustomerInput":true,"allowVoucher":false})";
        json::DecodeContext context;
        auto decoded = RazuzLaunchModel::fromJson(json::Json::parse(text), context);
        EXPECT_TRUE(decoded);
        // The decoded value is copied into a new shared object, because `launch` takes a shared
        // pointer.
        return decoded ? std::make_shared<RazuzLaunchModel>(*decoded) : nullptr;
    }

    // Collects the first cell's text of each row and skips rows with no cells, so `hasLine`
    // matches on titles only.
    std::vector<std::string> rowTitles() {
        std::vector<std::string> titles;
        for (const auto& row : ui.rowTexts())
            if (!row.empty()) titles.push_back(row[0]);
        return titles;
    }

    bool hasLine(const std::string& title) {
        auto titles = rowTitles();
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
};

}  // namespace

// The host-supplied address decides the courier lookup, and the courier and fee rows both show.
// Change is refused as hidden. Paying stores the chosen courier in the `ShippingInfo` singleton
// before the host hears paymentCompleted and then success.
TEST_F(Delivery, ALaunchAddressForDeliveryShowsTheAddressAndTheCourierFoundForIt) {
    server.route("GET", kMerchantPath, FakeReply::json(200, kShippingMerchant));
    server.route("POST", kCouriersPath, FakeReply::json(200, kCouriers));
    launch({}, modelWith("DELIVERY", true));

    auto couriers = sent("POST", kCouriersPath);
    ASSERT_EQ(couriers.size(), 1u);
    // A missing key yields the default "" and so fails the comparison instead of throwing.
    EXPECT_EQ(couriers[0].jsonBody().value("governorateCode", ""), "CAI");
    EXPECT_NO_THROW(ui.find<ui::Label>("12 Tahrir St, Cairo"));
    EXPECT_NO_THROW(ui.find<ui::Label>("Aramex"));
    EXPECT_TRUE(hasLine("Delivery fees"));
    // An address the host gave cannot be changed here.
    EXPECT_REFUSED_BECAUSE(ui.tap("Change"), "hidden");

    server.route("POST", kChargePath, FakeReply::json(200, kPaid));
    typeCard();
    confirm();
    // Asserting first keeps the dereference on the next line from running on an empty courier.
    ASSERT_TRUE(ShippingInfo::shared().selectedCourier);
    EXPECT_EQ(ShippingInfo::shared().selectedCourier->code, "A1");
    EXPECT_EQ(callbacks.order, (std::vector<std::string>{"paymentCompleted", "success"}));
}

// With pickup, couriers are still looked up, but without a governorate code. No courier label
// appears, and the fee row is titled for pick-up instead of delivery.
TEST_F(Delivery, PickupFindsCouriersWithoutAnAddressAndShowsNoCourierRow) {
    server.route("GET", kMerchantPath, FakeReply::json(200, kShippingMerchant));
    server.route("POST", kCouriersPath, FakeReply::json(200, kCouriers));
    launch({}, modelWith("PICKUP", false));
    auto couriers = sent("POST", kCouriersPath);
    ASSERT_EQ(couriers.size(), 1u);
    EXPECT_FALSE(couriers[0].jsonBody().contains("governorateCode"));
    EXPECT_THROW(ui.find<ui::Label>("Aramex"), ui::DriverError);
    EXPECT_TRUE(hasLine("Pick-up fees"));
}

// When the merchant has shipping off, no courier request is sent, even with a delivery address,
// and no delivery fee row appears.
TEST_F(Delivery, NoShippingMeansNoCourierRequest) {
    server.route("GET", kMerchantPath,
                 FakeReply::json(200, R"({"shippingStatus":"No_Shippment","merchantData":{},)"
                                      R"("paymentMethods":[{"code":"PayUsingCC","name":"Card"}]})"));
    launch({}, modelWith("DELIVERY", true));
    EXPECT_TRUE(sent("POST", kCouriersPath).empty());
    EXPECT_FALSE(hasLine("Delivery fees"));
}

// The address form opens the checkout with the address the customer just
// entered and the courier picked there; "change" goes back to the form.
TEST_F(Delivery, TheAddressScreensCheckoutShowsItsAddressAndCourierAndChangeGoesBack) {
    // A default launch leaves the host presenting the form; that form is the presenter the address
    // screens would use.
    launch();  // the launch state, as the address screens find it
    auto form = std::dynamic_pointer_cast<ui::ViewController>(host->presentedViewController());
    ASSERT_TRUE(form);
    // Builds the scene the address screens open. The assertion catches a storyboard that registers
    // some other class under this name.
    auto made = ui::Storyboard("Merchant").instantiateViewController("PaymentDetailsViewController");
    auto* withAddress = dynamic_cast<PaymentWithAddressScreen*>(made.get());
    ASSERT_TRUE(withAddress);
    auto address = std::make_shared<AddressList>();
    address->address = "5 Nile St$#!$Giza";
    address->receiverName = "Guest";
    auto courier = std::make_shared<Courier>();
    courier->name = "Bosta";
    withAddress->setDeliveryAddress(address, courier, ControllerType::paymentWithAddress);
    // The weak pointer lets the end of the test prove that, after Change, nothing keeps the second
    // screen alive. `made.reset()` drops the test's own strong reference so only the presentation
    // holds it.
    std::weak_ptr<ui::ViewController> weakSecond = made;
    form->present(made, true);
    made.reset();
    waitForServer();

    EXPECT_NO_THROW(ui.find<ui::Label>("CHECKOUT"));
    EXPECT_NO_THROW(ui.find<ui::Label>("5 Nile St, Giza"));
    EXPECT_NO_THROW(ui.find<ui::Label>("Bosta"));
    EXPECT_ACCEPTED(ui.tap("Change"));
    // Advances one second for the dismissal to finish, then drains queued work before checking the
    // top screen.
    ui.advance(1);
    ui.drain();
    EXPECT_EQ(ui.topViewController(), form);
    EXPECT_TRUE(weakSecond.expired());
}
