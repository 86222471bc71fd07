#pragma once
// Shared state, a fake server and the main-queue pump for the tests of the
// payment service and its charges.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/CallbackRecorder.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/SharedStateFixture.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/services/PaymentInfo.h"

namespace zidedova::test {

// Unordered: bodies compare by keys, kinds and values, not by text order.
using Body = nlohmann::json;

inline const std::string kReturnUrl = rawValue(PaymentURLs::return3DURL);

// What a charge's completion reported.
using ChargeOutcome = ReplyRecorder<std::shared_ptr<PaymentChargeResponse>>;

// Launch, configuration, shipping and loyalty state with every field set; the
// voucher takes the app language of the moment.
inline void fillSharedState(std::optional<std::string> appLanguage = "ar-eg") {
    auto& state = SDKInitializeModel::shared();
    auto merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
    merchant->branchCode = "BR1";
    merchant->serviceType = "DELIVERY";
    state.merchant = merchant;
    auto customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", "+20 100", "C1");
    customer->customerCif = "CIF7";
    customer->token = "tok-abc";
    state.customer = customer;
    state.chargeItems = ChargeItemList{std::make_shared<ChargeItemsParamsModel>("i1", "Shirt", 100, 2)};
    // 14:05:09.120 UTC on 3 March 2024.
    state.scheduledTime = std::chrono::system_clock::time_point(std::chrono::milliseconds(1709474709120));

    auto& configuration = RazuzSDKConfigurationManager::shared();
    configuration.currency = "EGP";
    configuration.appLanguage = std::move(appLanguage);
    configuration.enable3Ds = true;
    configuration.authCaptureModePayment = true;

    auto courier = json::decodeText<Courier>(
        R"({"code":"C","deliveryDataModel":[{"name":"Express","shippingFees":30},{"name":"Slow"}]})");
    ShippingInfo::shared().selectedCourier = std::make_shared<Courier>(*courier);

    auto& loyalty = LoyaltyInfo::shared();
    loyalty.loyaltyPoints = 12.2;
    loyalty.loyaltyPointsMonetary = 45.5;
    loyalty.customerInfo = json::decodeText<CustomerLoyaltyInfo>(
        R"({"walletAccounts":[{"accountTypeCode":"SDA","balance":5},
                              {"accountTypeCode":"LYA","accountId":"A7","monetaryValue":"40"},
                              {"accountTypeCode":"SDA","balance":9}]})");
    loyalty.voucher = std::make_shared<PromoCodeParams>("save10", "105223", 200);
}

inline std::shared_ptr<AddressList> deliveryAddress() {
    auto a = std::make_shared<AddressList>();
    a->address = "12 Nile St$#!$Floor 3";
    a->governorate = KeyDetails{1, "GOV", "Cairo", std::nullopt};
    a->receiverName = "Ali";
    return a;
}

// A card typed on the checkout.
inline SavedCard typedCard() {
    SavedCard card;
    card.cardNumber = "4111111111111111";
    card.cardExpiryMonth = "07";
    card.cardExpiryYear = "2030";
    card.cvv = "123";
    card.token = "tok-card";
    return card;
}

class ChargeTest : public SharedStateTest {
protected:
    void SetUp() override {
        SharedStateTest::SetUp();
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        server.route("POST", kChargePath, FakeReply::json(200, R"({"statusCode":200,"referenceNumber":"REF-9"})"));
    }

    // Pumps until `calls` moves, then once more so that a second completion would show.
    void waitFor(const int& calls) {
        ASSERT_TRUE(pump.runUntil([&] { return calls > 0; }));
        pump.drain();
        EXPECT_EQ(calls, 1);
    }

    RecordedRequest onlyRequest() {
        auto sent = server.requests();
        EXPECT_EQ(sent.size(), 1u);
        return sent.empty() ? RecordedRequest{} : sent.back();
    }

    RecordedRequest lastRequest() {
        auto sent = server.requests();
        EXPECT_FALSE(sent.empty());
        return sent.empty() ? RecordedRequest{} : sent.back();
    }

    MainQueuePump pump;
    FakePlatformServer server;
};

}  // namespace zidedova::test
