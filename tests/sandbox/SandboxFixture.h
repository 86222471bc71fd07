#pragma once
// A sandbox platform on loopback for one test, with the component launched
// against it as a host would: the sandbox's merchant and customer, no launch
// signature (the component signs every request itself).

#include <gtest/gtest.h>

#include <httplib.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "examples/sandbox/SandboxServer.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

namespace zidedova::test {

inline constexpr const char* kMerchantCode = "sandbox-merchant";
inline constexpr const char* kSecureKey = "sandbox-secure-key";
inline constexpr const char* kProfileId = "sandbox-customer-1";
inline constexpr const char* kCustomerToken = "sandbox-customer-token";
inline constexpr const char* kCustomerMobile = "01001234567";
inline constexpr const char* kReturnAddress = "https://zidedova.io/3d";

class SandboxTest : public SharedStateTest {
protected:
    void SetUp() override {
        SharedStateTest::SetUp();
        auto data = sandbox::SandboxData::load(sandbox::SandboxData::defaultDirectory());
        ASSERT_TRUE(data);
        server = std::make_unique<sandbox::SandboxServer>(std::move(*data));
        ASSERT_TRUE(server->start(0));
        ASSERT_GT(server->port(), 0);
        RazuzSDKConfigurationManager::shared().serverAddress = server->baseURL();
        RazuzSDKConfigurationManager::shared().currency = "EGP";
        launch("order-1");
    }

    void TearDown() override {
        server.reset();
        SharedStateTest::TearDown();
    }

    // The launch state of a checkout for the merchant reference `reference`.
    void launch(const std::string& reference, bool withCustomerToken = false) {
        auto& state = SDKInitializeModel::shared();
        state.merchant = std::make_shared<LaunchMerchantModel>(kMerchantCode, reference, kSecureKey);
        state.customer = customer(withCustomerToken);
        state.chargeItems = ChargeItemList{std::make_shared<ChargeItemsParamsModel>("sku-1", "Desk lamp", 250, 1)};
        state.signature.reset();
    }

    // The sandbox's registered customer; with the token that shows their saved cards and points.
    static std::shared_ptr<LaunchCustomerModel> customer(bool withToken) {
        auto customer =
            std::make_shared<LaunchCustomerModel>("Nour Adel", "nour.adel@example.com", kCustomerMobile, kProfileId);
        if (withToken) customer->token = kCustomerToken;
        return customer;
    }

    // The order: one item of `amount` (a charge's amount is the sum of its items).
    static void orderOf(double amount) {
        SDKInitializeModel::shared().chargeItems =
            ChargeItemList{std::make_shared<ChargeItemsParamsModel>("sku-1", "Desk lamp", amount, 1)};
    }

    // Waits for a completion that hands over (record, error).
    template <class Record>
    struct Outcome {
        bool done = false;
        Record record{};
        std::shared_ptr<RazuzError> error;
    };
    template <class Record, class Start>
    Outcome<Record> await(Start start) {
        Outcome<Record> outcome;
        start([&outcome](Record record, std::shared_ptr<RazuzError> error) {
            outcome.done = true;
            outcome.record = std::move(record);
            outcome.error = std::move(error);
        });
        EXPECT_TRUE(pump.runUntil([&] { return outcome.done; }));
        return outcome;
    }

    httplib::Client client() const {
        httplib::Client c("127.0.0.1", server->port());
        c.set_read_timeout(5, 0);
        return c;
    }

    MainQueuePump pump;
    std::unique_ptr<sandbox::SandboxServer> server;
};

}  // namespace zidedova::test
