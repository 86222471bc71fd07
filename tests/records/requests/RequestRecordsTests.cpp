/*
 * Checks how request records become JSON bodies: charge items, card details, delivery addresses,
 * card tokenization, coupon validation and the coupon URL. Item and card records encode only what
 * they hold. The tokenization, coupon and URL builders read merchant, customer, items and language
 * from the SDKInitializeModel and configuration singletons, and fall back to defaults when these
 * are unset. Tests that need that state set it before building the record, and call
 * test::resetSharedState to empty it again partway through.
 */
#include <gtest/gtest.h>

#include "tests/support/DecodeCases.h"
#include "tests/support/SharedStateFixture.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/requests/CardDetailsModel.h"
#include "zidedova/records/requests/CardTokenizationParams.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"
#include "zidedova/records/requests/PayWithAddress.h"
#include "zidedova/records/requests/PromoCodeParams.h"

using namespace zidedova;
using json::Json;

namespace {

class RequestRecords : public test::SharedStateTest {};

using test::keysOf;

}  // namespace

// tax is set yet never shows in the key list, and an absent description is dropped rather than
// written as null; keysOf pins the order itemId, description, price, quantity.
TEST_F(RequestRecords, ChargeItemEncodesPresentKeysInOrderAndNeverTax) {
    ChargeItemsParamsModel item("i1", "Shirt", 10.5, 2);
    item.tax = 1.4;
    EXPECT_EQ(keysOf(json::encode(item)), (std::vector<std::string>{"itemId", "description", "price", "quantity"}));
    ChargeItemsParamsModel bare("i2", std::nullopt, 1, 1);
    EXPECT_EQ(keysOf(json::encode(bare)), (std::vector<std::string>{"itemId", "price", "quantity"}));

    // A present but empty addons list is still written, as [], so absent and empty stay distinct
    // in the body.
    bare.addons = ChargeItemList{};
    EXPECT_EQ(json::encode(bare)["addons"], Json::array());
    // The sixth constructor argument becomes the reservationCodes array, with its order kept.
    ChargeItemsParamsModel coded("i3", "x", 1, 1, "V1", {"R1", "R2"});
    EXPECT_EQ(json::encode(coded)["reservationCodes"], Json::parse(R"(["R1","R2"])"));
}

// Decoding needs itemId, a numeric price and an integer quantity. charge_description and tax are
// not read back even when the body carries them, and addons decode recursively.
TEST_F(RequestRecords, ChargeItemDecodingRequiresIdPriceAndQuantity) {
    auto minimal = json::decodeText<ChargeItemsParamsModel>(R"({"itemId":"a","price":1.5,"quantity":3})");
    ASSERT_TRUE(minimal);
    EXPECT_FALSE(minimal->charge_description);
    EXPECT_FALSE(minimal->addons);
    auto nested = json::decodeText<ChargeItemsParamsModel>(
        R"({"itemId":"a","price":1,"quantity":1,"charge_description":"ignored","tax":3,
            "addons":[{"itemId":"b","price":2,"quantity":1,"addons":[{"itemId":"c","price":3,"quantity":1}]}]})");
    ASSERT_TRUE(nested);
    EXPECT_FALSE(nested->charge_description);
    EXPECT_FALSE(nested->tax);
    EXPECT_EQ((*(*nested->addons)[0]->addons)[0]->itemId, "c");
    // Each body breaks one rule: quantity missing, price as text, itemId missing, fractional
    // quantity.
    for (const char* body : {R"({"itemId":"a","price":1})", R"({"itemId":"a","price":"1","quantity":1})",
                             R"({"price":1,"quantity":1})", R"({"itemId":"a","price":1,"quantity":1.5})"}) {
        EXPECT_FALSE(json::decodeText<ChargeItemsParamsModel>(body)) << body;
    }
}

// Top-level items add price times quantity, but each addon adds its price once whatever its
// quantity: 100×2 + 50×1 + 5 + 7 = 262, with the addon quantities 3 and 2 ignored. A missing list
// sums to 0. chargeDescription yields A here, the first item's description, and empty text for an
// empty list.
TEST_F(RequestRecords, OrderSumAddsEachAddonOnce) {
    auto second = std::make_shared<ChargeItemsParamsModel>("b", "B", 50, 1);
    second->addons = ChargeItemList{std::make_shared<ChargeItemsParamsModel>("a1", std::nullopt, 5, 3),
                                    std::make_shared<ChargeItemsParamsModel>("a2", std::nullopt, 7, 2)};
    ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("a", "A", 100, 2), second};
    EXPECT_DOUBLE_EQ(orderSum(items), 262);
    EXPECT_DOUBLE_EQ(orderSum(std::nullopt), 0);
    EXPECT_EQ(chargeDescription(items), "A");
    EXPECT_EQ(chargeDescription(ChargeItemList{}), "");
}

// Texts pass through unchanged: spaces in the number stay and month "7" is not padded. A default
// record encodes to an empty object, and a numeric cvv fails the whole decode.
TEST_F(RequestRecords, CardDetailsKeepTheTextsAsTyped) {
    EXPECT_EQ(json::encode(CardDetailsModel()), Json::object());
    CardDetailsModel spaced("4111 1111 1111 1111", std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(json::encode(spaced), Json::parse(R"({"cardNumber":"4111 1111 1111 1111"})"));
    auto decoded = json::decodeText<CardDetailsModel>(R"({"cardExpiryMonth":"7","cvv":"123"})");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->cardNumber);
    EXPECT_FALSE(decoded->cardExpiryYear);
    EXPECT_EQ(decoded->cardExpiryMonth, "7");
    EXPECT_FALSE(json::decodeText<CardDetailsModel>(R"({"cvv":123})"));
}

// All five keys are written in every case, empty when unknown. Each "$#!$" in the address becomes
// a comma, while "Block 1$#!Gate", lacking the full separator, is sent as is. Governorate and city
// send their code, the second KeyDetails field, not a name; area has no code and goes out as "".
TEST_F(RequestRecords, DeliveryAddressSendsCodesAndCommaJoinedText) {
    struct Case {
        const char* name;
        std::shared_ptr<AddressList> address;
        Json expected;
    };
    auto full = std::make_shared<AddressList>();
    full->address = "12 Nile St$#!$Floor 3$#!$Apt 5";
    full->governorate = KeyDetails{1, "GOV", "Cairo", "القاهرة"};
    full->city = KeyDetails{2, "CTY", "Nasr City", "مدينة نصر"};
    full->area = KeyDetails{3, std::nullopt, "Zone", std::nullopt};
    full->receiverName = "Ali";
    auto partial = std::make_shared<AddressList>();
    partial->address = "Block 1$#!Gate";
    const Case cases[] = {
        {"full", full,
         Json::parse(
             R"({"address":"12 Nile St,Floor 3,Apt 5","governorate":"GOV","city":"CTY","area":"","receiverName":"Ali"})")},
        {"partial", partial,
         Json::parse(R"({"address":"Block 1$#!Gate","governorate":"","city":"","area":"","receiverName":""})")},
        {"none", nullptr, Json::parse(R"({"address":"","governorate":"","city":"","area":"","receiverName":""})")},
    };
    // PayWithAddress also accepts a null address pointer, which gives the all-empty body.
    for (const auto& c : cases) EXPECT_EQ(json::encode(PayWithAddress(c.address)), c.expected) << c.name;
}

// Merchant code, customer profile id, mobile and email come from the launch state, and the card
// fields go out as expiryYear and expiryMonth. The merchant's third field never appears in the
// body.
TEST_F(RequestRecords, TokenizationBodyFallsBackToEmptyTextsAndCarriesNoSignature) {
    auto& state = SDKInitializeModel::shared();
    auto card = std::make_shared<CardDetailsModel>("4111111111111111", "07", "2030", "123");
    state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "secret");
    state.customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", "010", "C1");
    EXPECT_EQ(
        json::encode(CardTokenizationParams(card, false)),
        Json::parse(R"({"merchantCode":"M1","customerProfileId":"C1","customerMobile":"010","customerEmail":"m@x.io",
                              "cardNumber":"4111111111111111","expiryYear":"2030","expiryMonth":"07","cvv":"123",
                              "isDefault":false})"));
    // With no launch state and a null card, every text falls back to "", while customerProfileId
    // and isDefault are left out.
    test::resetSharedState();
    EXPECT_EQ(json::encode(CardTokenizationParams(nullptr, std::nullopt)),
              Json::parse(R"({"merchantCode":"","customerMobile":"","customerEmail":"","cardNumber":"",
                              "expiryYear":"","expiryMonth":"","cvv":""})"));
}

// The coupon is upper-cased and the language comes from the configuration. purchaseItems are built
// from the launch chargeItems: itemSKU and itemId both carry the item id, description appears only
// when present, and addons keep the charge-item form.
TEST_F(RequestRecords, CouponBodyListsTheLaunchItems) {
    auto first = std::make_shared<ChargeItemsParamsModel>("sku-1", "Tea", 10, 3);
    first->addons = ChargeItemList{std::make_shared<ChargeItemsParamsModel>("milk", std::nullopt, 2, 1)};
    SDKInitializeModel::shared().chargeItems =
        ChargeItemList{first, std::make_shared<ChargeItemsParamsModel>("sku-2", std::nullopt, 5, 1)};
    RazuzSDKConfigurationManager::shared().appLanguage = "ar-eg";

    // The second and third arguments become partnerId and purchaseAmount, and the amount is
    // written as a double.
    Json body = json::encode(PromoCodeParams("save10", "105223", 37));
    EXPECT_EQ(body, Json::parse(R"({"language":"ar-eg","coupon":"SAVE10","partnerId":"105223","purchaseItems":[
        {"itemSKU":"sku-1","quantity":3,"price":10.0,"description":"Tea","itemId":"sku-1",
         "addons":[{"itemId":"milk","price":2.0,"quantity":1}]},
        {"itemSKU":"sku-2","quantity":1,"price":5.0,"itemId":"sku-2"}],"purchaseAmount":37.0})"));

    // After the reset, language falls back to "EN", items to [] and the amount to 0, and partnerId
    // is omitted. Upper-casing follows full Unicode rules, so ß becomes SS.
    test::resetSharedState();
    EXPECT_EQ(json::encode(PromoCodeParams("straße", std::nullopt, std::nullopt)),
              Json::parse(R"({"language":"EN","coupon":"STRASSE","purchaseItems":[],"purchaseAmount":0})"));
    // The plain model has none of these fallbacks and encodes to an empty object.
    EXPECT_EQ(json::encode(PromoCodeParamsModel()), Json::object());
}

// The merchant code is percent-encoded as the merchantAccNo value: +, &, =, space, # and % are
// escaped. With no merchant, the key stays and its value is empty.
TEST_F(RequestRecords, CouponUrlEncodesTheMerchantCodeOnceAsAQueryValue) {
    auto& configuration = RazuzSDKConfigurationManager::shared();
    configuration.serverAddress = "https://pay.example.com/";
    // The trailing slash of the server address is not doubled before the path.
    const std::string base = "https://pay.example.com/zidedova-api/api/merchant/promo/coupons/validate?merchantAccNo=";
    struct Case {
        std::optional<std::string> code;
        std::string query;
    };
    const Case cases[] = {{"M100", "M100"},       {"AB+1", "AB%2B1"},     {std::nullopt, ""},
                          {"a&b=c", "a%26b%3Dc"}, {"x y#z", "x%20y%23z"}, {"50%", "50%25"}};
    for (const auto& c : cases) {
        SDKInitializeModel::shared().merchant =
            c.code ? std::make_shared<LaunchMerchantModel>(c.code, "", "") : nullptr;
        // "50%" becoming "50%25" shows that an existing percent sign is escaped again, not taken
        // as already encoded.
        EXPECT_EQ(makeCouponValidationURL(), base + c.query) << c.code.value_or("(none)");
    }
}
