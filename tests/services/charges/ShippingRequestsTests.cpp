// The courier search and shipping-fee bodies built from the launch state.

#include "tests/support/ChargeFixture.h"
#include "zidedova/records/requests/FindCourierParams.h"
#include "zidedova/records/requests/ShippingFeeRequestParamsModel.h"

using namespace zidedova;
using test::Body;

namespace {

// Builds a cart item with no description. Original price and add-ons are optional so each case can
// set only what it tests.
std::shared_ptr<ChargeItemsParamsModel> item(const char* id, double price, int64_t quantity,
                                             std::optional<double> originalPrice = std::nullopt,
                                             std::optional<ChargeItemList> addons = std::nullopt) {
    auto i = std::make_shared<ChargeItemsParamsModel>(id, std::nullopt, price, quantity);
    i->originalPrice = originalPrice;
    i->addons = std::move(addons);
    return i;
}

// Encodes a record to JSON text and parses it back as Body, so request bodies are compared as
// parsed JSON.
Body bodyOf(const auto& record) { return Body::parse(json::encode(record).dump()); }

class ShippingRequests : public test::ChargeTest {};

}  // namespace

// Order amount sums price times quantity over the items and their add-ons at every depth, and an
// original price replaces a positive price. From the table: 10×2 + 8×1 = 28. A price of 0 or below
// adds nothing of its own, even with an original price, yet its add-on 4×1 still counts. Nested
// add-ons use only their own quantity: 10 + 2×3 + 1.5×2 = 19.
TEST_F(ShippingRequests, CourierOrderAmountCountsOriginalPricesAndAddOnsAtAnyDepth) {
    struct Case {
        const char* name;
        std::optional<ChargeItemList> items;
        double amount;
    };
    const Case cases[] = {
        {"no items", std::nullopt, 0},
        {"an empty list", ChargeItemList{}, 0},
        {"original price wins", ChargeItemList{item("a", 10, 2), item("b", 5, 1, 8)}, 28},
        {"a free item still counts its add-on", ChargeItemList{item("a", 0, 3, 9, ChargeItemList{item("x", 4, 1)})}, 4},
        {"add-ons of add-ons, each by its own quantity",
         ChargeItemList{item("a", 10, 1, std::nullopt,
                             ChargeItemList{item("x", 2, 3, std::nullopt, ChargeItemList{item("y", 1.5, 2)})})},
         19},
        {"a negative price adds nothing of its own", ChargeItemList{item("a", -5, 2, 7)}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(FindCourierParams::calculateOrderAmount(c.items), c.amount);
    }
}

TEST_F(ShippingRequests, CourierSearchNamesTheGovernorateOnlyForADelivery) {
    test::fillSharedState();
    auto address = test::deliveryAddress();
    auto& merchant = *SDKInitializeModel::shared().merchant;
    auto& configuration = RazuzSDKConfigurationManager::shared();

    // With the shared launch state and a delivery address, the body names the merchant, bill
    // items, governorate, branch and service type, and an order amount of 100×2 = 200.
    Body full = bodyOf(FindCourierParams(address));
    EXPECT_EQ(full, Body::parse(R"({"merchantAccountNumber":"M1",
        "billItems":[{"itemId":"i1","description":"Shirt","price":100,"quantity":2}],
        "governorateCode":"GOV","branchCode":"BR1","serviceTypeCode":"DELIVERY","orderAmount":200})"));

    struct Case {
        std::optional<std::string> serviceType;
        bool withAddress;
        std::optional<std::string> language;
        bool sendsGovernorate;
        std::optional<std::string> sentLanguage;
    };
    // The governorate is sent only for the exact service type DELIVERY together with an address;
    // lowercase delivery does not count. The service type itself is sent whenever it is set.
    // Language goes as AR_EG for both AR_EG and xAR, and is left out for EN, Ar or none.
    const Case cases[] = {
        {"DELIVERY", true, "AR_EG", true, "AR_EG"},      {"DELIVERY", false, "xAR", false, "AR_EG"},
        {"PICKUP", true, "EN", false, std::nullopt},     {"delivery", true, std::nullopt, false, std::nullopt},
        {std::nullopt, true, "Ar", false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serviceType.value_or("none") + " " + c.language.value_or("none"));
        merchant.serviceType = c.serviceType;
        configuration.appLanguage = c.language;
        Body body = bodyOf(FindCourierParams(c.withAddress ? address : nullptr));
        EXPECT_EQ(body.contains("governorateCode"), c.sendsGovernorate);
        EXPECT_EQ(body.contains("serviceTypeCode"), c.serviceType.has_value());
        if (c.sentLanguage) {
            EXPECT_EQ(body["language"], *c.sentLanguage);
        } else {
            EXPECT_FALSE(body.contains("language"));
        }
    }

    // Without a merchant or cart, the body keeps an empty account number and a zero amount and
    // drops every other field.
    SDKInitializeModel::shared().merchant.reset();
    SDKInitializeModel::shared().chargeItems.reset();
    EXPECT_EQ(bodyOf(FindCourierParams(address)), Body::parse(R"({"merchantAccountNumber":"","orderAmount":0})"));
}

// Lists the cart as bill lines in the shipping fee body. Description and image URL are carried;
// width and variant code are not. originalPrice is sent as 0 whatever the item holds. Add-ons go
// down one level only, so deep under gift is dropped and add-on lines carry no addons key.
TEST_F(ShippingRequests, ShippingFeeRequestListsTheCartAsBillLines) {
    test::fillSharedState();
    auto shirt = item("i1", 100, 2, 120,
                      ChargeItemList{item("gift", 5, 1, 6, ChargeItemList{item("deep", 1, 1)}), item("wrap", 2, 3)});
    shirt->charge_description = "Shirt";
    shirt->imageUrl = "https://img/1.png";
    shirt->width = 4;
    shirt->variantCode = "V";
    SDKInitializeModel::shared().chargeItems = ChargeItemList{shirt, item("i2", 7, 1)};

    EXPECT_EQ(bodyOf(ShippingFeeRequestParamsModel(ShippingRequestKind::shippingFees)), Body::parse(R"({
        "type":"BillRequestDataModel","senderCode":"M1","recieverCode":"RAZUZ","messagCode":"GetShippingFeesRq",
        "language":"en-gb","merchant":{"accountNumber":"M1"},
        "customerData":{"email":"m@x.io","mobileNumber":"+20 100"},
        "billData":{"billItems":[
            {"itemId":"i1","productSKU":"i1","quantity":2,"price":100,"description":"Shirt",
             "imageUrl":"https://img/1.png","originalPrice":0,"addons":[
                {"itemId":"gift","productSKU":"gift","quantity":1,"price":5,"originalPrice":0},
                {"itemId":"wrap","productSKU":"wrap","quantity":3,"price":2,"originalPrice":0}]},
            {"itemId":"i2","productSKU":"i2","quantity":1,"price":7,"originalPrice":0,"addons":[]}]}})"));

    // The other request kinds differ only in message code; the type stays BillRequestDataModel.
    const std::pair<ShippingRequestKind, const char*> kinds[] = {
        {ShippingRequestKind::merchantInfo, "GetMerchantInfoRq"},
        {ShippingRequestKind::governorateLookup, "GetGovLookupRq"},
        {ShippingRequestKind::billUpload, "BillUploadRq"},
    };
    for (const auto& [kind, code] : kinds) {
        Body body = bodyOf(ShippingFeeRequestParamsModel(kind));
        EXPECT_EQ(body["messagCode"], code);
        EXPECT_EQ(body["type"], "BillRequestDataModel");
    }

    // After the reset, and with no customer, every merchant and customer field becomes an empty
    // string and the bill has no lines.
    test::resetSharedState();
    SDKInitializeModel::shared().customer.reset();
    EXPECT_EQ(bodyOf(ShippingFeeRequestParamsModel(ShippingRequestKind::shippingFees)), Body::parse(R"({
        "type":"BillRequestDataModel","senderCode":"","recieverCode":"RAZUZ","messagCode":"GetShippingFeesRq",
        "language":"en-gb","merchant":{"accountNumber":""},"customerData":{"email":"","mobileNumber":""},
        "billData":{"billItems":[]}})"));
}
