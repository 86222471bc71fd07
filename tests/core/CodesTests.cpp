// Raw values of the component's codes and enumerations, and their JSON form.

#include <gtest/gtest.h>

#include <array>

#include "zidedova/core/ControllerType.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/core/RawValueCoder.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/core/SDKMode.h"

namespace zidedova {
namespace {

// Integer raw values convert both ways, and any number outside a type's table gives nullopt, even
// one right next to a known value, such as 205 next to 204.
TEST(Codes, IntegerRawValuesRoundTripAndRejectOthers) {
    EXPECT_EQ(rawValue(RazuzSDKStatusCode::contollerNotFound), 204);
    EXPECT_EQ(fromRawValue<RazuzSDKStatusCode>(204), RazuzSDKStatusCode::contollerNotFound);
    EXPECT_EQ(fromRawValue<RazuzSDKStatusCode>(205), std::nullopt);
    EXPECT_EQ(fromRawValue<RazuzSDKStatusCode>(199), std::nullopt);

    std::vector<int64_t> responseCodes;
    for (auto code :
         {RazuzSDKResponseCode::successfullyLoaded, RazuzSDKResponseCode::userError, RazuzSDKResponseCode::userCanclled,
          RazuzSDKResponseCode::generalError, RazuzSDKResponseCode::successSavedUserCard})
        responseCodes.push_back(rawValue(code));
    EXPECT_EQ(responseCodes, (std::vector<int64_t>{200, 101, 102, 103, 201}));
    EXPECT_EQ(fromRawValue<RazuzSDKResponseCode>(104), std::nullopt);

    EXPECT_EQ(fromRawValue<ErrorCode>(9944), ErrorCode::invalidRequest);
    EXPECT_EQ(fromRawValue<ErrorCode>(107), std::nullopt);
    EXPECT_EQ(rawValue(ErrorCode::failed), 114);
}

TEST(Codes, TextRawValuesMatchExactly) {
    // Builds a check that the text converts to exactly this case of its type.
    auto is = [](auto expected) {
        return [expected](std::string_view text) {
            return fromRawValue<decltype(expected)>(text) == std::optional(expected);
        };
    };
    // The sample only fixes the type; its value is unused, and the check passes when the text
    // matches no case.
    auto none = [](auto sample) {
        return [](std::string_view text) { return !fromRawValue<decltype(sample)>(text).has_value(); };
    };
    // Matching is exact and case-sensitive, and each enumeration has its own table:
    // "createVoucher" is refused by SDKMode but accepted by ControllerType.
    std::vector<std::pair<const char*, std::function<bool(std::string_view)>>> cases = {
        {"CARD", is(PaymentMethod::selectedCard)},
        {"PayUsingCC", is(PaymentMethod::card)},
        {"Credit Card", is(PaymentMethod::creditCard)},
        {"card", none(PaymentMethod::card)},
        {"Credit card", none(PaymentMethod::card)},
        {"", is(WalletPaymentMethods::none)},
        {"sendNotification", is(WalletPaymentMethods::notification)},
        {"https://zidedova.io/3d/", none(PaymentURLs::return3DURL)},
        {"DINING_IN", is(ServiceTypeCode::dineIn)},
        {"DINE_IN", none(ServiceTypeCode::dineIn)},
        {"CreateVoucher", is(SDKMode::createVoucher)},
        {"createVoucher", none(SDKMode::createVoucher)},
        {"createVoucher", is(ControllerType::createVoucher)},
        {"AddCardView", is(ViewType::addCard)},
        {"cardTokenizer", is(ViewControllerType::cardTokenizer)},
        {"CardTokenizer", none(ViewControllerType::cardTokenizer)},
        {"vouchersHistory", is(HistoryMode::vouchersHistory)},
        {"Response could not be parsed", is(ErrorMessages::responseCouldNotBeParsed)},
    };
    for (const auto& [text, check] : cases) EXPECT_TRUE(check(text)) << '"' << text << '"';

    EXPECT_EQ(rawValue(WalletPaymentMethods::none), "");
    EXPECT_EQ(rawValue(PaymentURLs::return3DURL).size(), 22u);
    EXPECT_EQ(rawValue(ErrorMessages::internalServerError), "Could not connect with server");
    // These are compared with text directly, without rawValue.
    EXPECT_EQ(Currency::egp, "EGP");
    EXPECT_EQ(AppLanguage::Arabic, "ar-eg");
}

// JSON uses the same raw text: a wrongly cased name or a number fails to decode, and encoding
// writes the raw text back.
TEST(Codes, PaymentMethodConvertsToAndFromJSONText) {
    EXPECT_EQ(json::decode<PaymentMethod>(json::Json("MWALLET")), PaymentMethod::mWallet);
    json::DecodeError error;
    EXPECT_FALSE(json::decode<PaymentMethod>(json::Json("mWallet"), &error));
    EXPECT_FALSE(json::decode<PaymentMethod>(json::Json(3)));
    EXPECT_EQ(json::encode(PaymentMethod::creditCard), json::Json("Credit Card"));
    EXPECT_EQ(json::encode(WalletPaymentMethods::scanQR), json::Json("scanQR"));
}

}  // namespace
}  // namespace zidedova

namespace {
// An enumeration local to this test, to show that any type gains raw values by specialising
// RawValues.
enum class Shade { light, dark };
}  // namespace

// The specialisation only needs a constexpr table of case and text pairs for fromRawValue to
// search.
template <>
struct zidedova::RawValues<Shade> {
    static constexpr std::array<std::pair<Shade, std::string_view>, 2> table{
        {{Shade::light, "lightMode"}, {Shade::dark, "darkMode"}}};
};

TEST(RawValue, FindsTheCaseByItsExactText) {
    EXPECT_EQ(zidedova::fromRawValue<Shade>("darkMode"), Shade::dark);
    EXPECT_EQ(zidedova::fromRawValue<Shade>("lightMode"), Shade::light);
    EXPECT_FALSE(zidedova::fromRawValue<Shade>("DarkMode"));
    // Neither a different case nor empty text matches any entry.
    EXPECT_FALSE(zidedova::fromRawValue<Shade>(""));
}
