/*
 * Sets up the shared environment for the loyalty screen tests and builds the fake server's reply
 * bodies. SetUp resets global state before anything else, points the SDK at the fake server,
 * installs a merchant and a customer with a token, and shows a host view controller. It also
 * collects every error the launch channel publishes into hostErrors. TearDown undoes these steps.
 * Tests drive the main queue only through waitFor and settle, and read labels through text.
 */
#pragma once
// A host screen in a window, the loyalty routes of the fake platform server,
// a customer and merchant in the launch state, dates in UTC and en_US, and
// helpers that build the server's replies.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/ServerPaths.h"
#include "tests/support/SharedStateFixture.h"
#include "tests/support/UIDriver.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/foundation/Locale.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"

namespace zidedova::test {

// Paths the fake server routes. Tests also match recorded requests against them to count pages.
inline const std::string kPoints = "/zidedova-api/api/merchant/promo/customer-points";
inline const std::string kVouchers = "/zidedova-api/api/merchant/promo/customer-vouchers";
inline const std::string kProgram = "/zidedova-api/api/merchant/promo/program/vouchers";
inline const std::string kBuy = "/zidedova-api/api/merchant/promo/vouchers/buy";
inline const std::string kMobile = "+201001234567";

// The "page" query value of a history request; -1 when there is none.
inline int pageOf(const RecordedRequest& request) {
    // Parses the digits right after the first "page=" in the query. std::stoi stops at the first
    // non-digit, so "page=12&size=10" gives 12.
    const auto at = request.query.find("page=");
    if (at == std::string::npos) return -1;
    return std::stoi(request.query.substr(at + 5));
}

// The loyalty information of a customer with a points account and a cash account.
inline nlohmann::ordered_json customerInfoJson(double points, const std::string& monetaryValue, double cash) {
    // ordered_json keeps the keys in the order written. The SDA account carries only a balance.
    // The LYA account carries the points balance and a monetary value passed as text, as in
    // customerInfoJson(10, "1.0", 0).
    return {
        {"customerName", "Mona"},
        {"walletAccounts",
         {{{"accountTypeCode", "SDA"}, {"balance", cash}},
          {{"accountTypeCode", "LYA"}, {"accountId", "A7"}, {"balance", points}, {"monetaryValue", monetaryValue}}}}};
}

// `count` transactions with ids from `firstId`, and the server's total.
inline std::string pointsPageJson(int firstId, int count, int total) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // Each transaction derives its fields from its id. pointsPageJson(11, 10, 25) yields ids 11 to
    // 20, with points 110 to 200 and amounts 11 to 20, all on one fixed date, and reports a total
    // of 25 whatever the count.
    for (int i = 0; i < count; ++i) {
        list.push_back({{"id", firstId + i},
                        {"points", 10 * (firstId + i)},
                        {"amount", firstId + i},
                        {"transactionDate", 1709258700000}});
    }
    return nlohmann::ordered_json{{"loyaltyTransactionModels", list}, {"resultCount", total}}.dump();
}

// Only promoCode, transactionCreationDate and discountAmount vary. The remaining fields are fixed
// so the reply decodes as a complete purchase response.
inline std::string voucherReplyJson(const std::string& promoCode, int64_t created, int64_t discount) {
    nlohmann::ordered_json data = {{"amount", 0},
                                   {"status", "PAID"},
                                   {"transactionCreationDate", created},
                                   {"fcrn", "F1"},
                                   {"zidedOvamentId", "Z1"},
                                   {"bankPaymentId", "B1"},
                                   {"gatewayPaymentId", "G1"},
                                   {"customerProperties",
                                    {{"CUSTOMER_MOBILE", kMobile},
                                     {"CustRefNum", "C1"},
                                     {"ignoreBillExpirationCheck", "false"},
                                     {"TrxDate", "x"}}},
                                   {"gatewayPaymentDate", 0},
                                   {"extraBillInfo", ""},
                                   {"discountInfo", {{"promoCode", promoCode}, {"discountAmount", discount}}}};
    return nlohmann::ordered_json{
        {"type", "VOUCHER"},           {"billTypeCode", 1}, {"shippingFees", 0}, {"cashOnDeliveryExtraFees", 0},
        {"pmtInfoValDataModel", data}, {"orderFees", 0},    {"statusCode", 200}, {"statusDescription", "OK"},
        {"basketPayment", false},      {"messagCode", "M"}, {"requestUID", "R"}, {"asyncReqUID", "A"}}
        .dump();
}

class LoyaltyScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs first so values left by an earlier test cannot leak into the settings made below.
        resetSharedState();
        registerComponentScenes();
        foundation::Locale::setCurrent("en_US");
        foundation::TimeZone::setCurrent("UTC");
        RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
        auto& state = SDKInitializeModel::shared();
        state.merchant = std::make_shared<LaunchMerchantModel>("M1", "R1", "key-9");
        auto customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", kMobile, "C1");
        customer->token = "tok-abc";
        state.customer = customer;
        host = std::make_shared<ui::ViewController>();
        ui.show(host);
        // Every error the launch channel publishes during a test lands in hostErrors, which tests
        // compare with what the person was shown.
        errorSubscription = LaunchChannels::shared().error.subscribe(
            [this](const std::shared_ptr<RazuzError>& error) { hostErrors.push_back(error); });
    }

    void TearDown() override {
        // Disposed first so a late error cannot run the subscriber, which captures this, while the
        // fixture is being torn down.
        errorSubscription.dispose();
        host->dismiss(false);
        // Drains the work queued by the dismissal before shared state is reset under it.
        ui.drain();
        resetSharedState();
        foundation::Locale::setCurrent("");
        foundation::TimeZone::setCurrent("");
    }

    // Pumps the main queue until `done`, with replies from the server in between.
    void waitFor(const std::function<bool()>& done) { ASSERT_TRUE(ui.pump().runUntil(done, 10)); }
    // Drains the queue, moves the clock on by 0.01 so short delayed work fires, then drains what
    // that work posted.
    void settle() {
        ui.drain();
        ui.advance(0.01);
        ui.drain();
    }

    static std::string text(const std::weak_ptr<ui::Label>& label) {
        auto shown = label.lock();
        return shown && shown->text() ? *shown->text() : std::string("<none>");
    }

    FakePlatformServer server;
    UIDriver ui;
    std::shared_ptr<ui::ViewController> host;
    std::vector<std::shared_ptr<RazuzError>> hostErrors;
    rx::Disposable errorSubscription;
};

}  // namespace zidedova::test
