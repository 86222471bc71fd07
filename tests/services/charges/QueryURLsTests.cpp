// The URLs whose input is their query: loyalty pages, program vouchers and
// the bank installment plans, as the server receives them.

#include "tests/support/ChargeFixture.h"
#include "zidedova/core/APIHeader.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/records/requests/GetInstallmentParams.h"
#include "zidedova/records/requests/LoyaltyQueryURLs.h"

using namespace zidedova;

namespace {

// Fixture that sets launch data and fetches the built URLs through the real request path, so
// queries are checked as the server decodes them.
class QueryURLs : public test::ChargeTest {
protected:
    // Replaces the merchant and customer in shared state. Only the merchant code and mobile vary,
    // and either may be absent.
    void launch(std::optional<std::string> merchantCode, std::optional<std::string> mobile) {
        auto& state = SDKInitializeModel::shared();
        state.merchant = std::make_shared<LaunchMerchantModel>(merchantCode, "R1", "key-9");
        state.customer = std::make_shared<LaunchCustomerModel>("Mona", "m@x.io", mobile);
    }

    // GETs the URL and returns what reached the server.
    test::RecordedRequest fetch(const std::string& url) {
        // Clearing first makes lastRequest the GET sent here. The callback only counts, since the
        // fake server's reply does not matter.
        server.clearRequests();
        int calls = 0;
        BaseApiManager::request(url, net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
                                [&calls](auto, auto, auto) { ++calls; });
        waitFor(calls);
        return lastRequest();
    }
};

}  // namespace

// Checks each launch against four URL builders, with every value percent-encoded exactly once. A +
// becomes %2B and a space %20; &, =, # and % become %26, %3D, %23 and %25. Non-ASCII characters go
// as their UTF-8 bytes, a / stays as it is, and absent values give empty ones.
TEST_F(QueryURLs, BuildTheirQueriesInOrderWithEachValueEncodedOnce) {
    struct Case {
        std::optional<std::string> merchantCode;
        std::optional<std::string> mobile;
        std::string merchantQuery;  // merchantAccNo and mobileNo as the server receives them
        std::string installmentQuery;
    };
    const Case cases[] = {
        {"M1", "0100", "merchantAccNo=M1&mobileNo=0100", "accountNumber=M1"},
        {"AB+1", "+20 100", "merchantAccNo=AB%2B1&mobileNo=%2B20%20100", "accountNumber=AB%2B1"},
        // Characters that would end a value or the query, and a percent sign, stay inside their value.
        {"A&B=C", "01#0%41", "merchantAccNo=A%26B%3DC&mobileNo=01%230%2541", "accountNumber=A%26B%3DC"},
        {"Ré/1", "٠١٠", "merchantAccNo=R%C3%A9/1&mobileNo=%D9%A0%D9%A1%D9%A0", "accountNumber=R%C3%A9/1"},
        {std::nullopt, std::nullopt, "merchantAccNo=&mobileNo=", "accountNumber="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.merchantQuery);
        launch(c.merchantCode, c.mobile);
        // Page numbers pass through as given, -1 included, and the page size is 10 in every case
        // here.
        auto points = fetch(makeCustomerPointsURL(2));
        EXPECT_EQ(points.path, "/zidedova-api/api/merchant/promo/customer-points");
        EXPECT_EQ(points.query, c.merchantQuery + "&page=2&size=10");

        auto vouchers = fetch(makeCustomerVouchersURL(-1));
        EXPECT_EQ(vouchers.path, "/zidedova-api/api/merchant/promo/customer-vouchers");
        EXPECT_EQ(vouchers.query, c.merchantQuery + "&page=-1&size=10");

        // Program vouchers take no paging, and installment plans use only accountNumber under a
        // different path root.
        auto program = fetch(makeProgramVouchersURL());
        EXPECT_EQ(program.path, "/zidedova-api/api/merchant/promo/program/vouchers");
        EXPECT_EQ(program.query, c.merchantQuery);

        auto plans = fetch(makeInstallmentPlansURL());
        EXPECT_EQ(plans.path, "/ECommerceWeb/api/merchant/installment-plans");
        EXPECT_EQ(plans.query, c.installmentQuery);
    }
}

// Without a merchant or customer the URL is still built: the path is appended to the server base
// URL and the query values are empty.
TEST_F(QueryURLs, WithoutLaunchDataTheQueryHoldsEmptyValues) {
    SDKInitializeModel::shared().merchant.reset();
    SDKInitializeModel::shared().customer.reset();
    EXPECT_EQ(makeCustomerPointsURL(0), server.baseURL() +
                                            "zidedova-api/api/merchant/promo/customer-points?"
                                            "merchantAccNo=&mobileNo=&page=0&size=10");
    EXPECT_EQ(makeInstallmentPlansURL(),
              server.baseURL() + "ECommerceWeb/api/merchant/installment-plans?accountNumber=");
}

// A server address containing a space forms no URL, and every builder then returns an empty
// string.
TEST_F(QueryURLs, AServerAddressThatFormsNoURLGivesTheEmptyText) {
    launch("M1", "0100");
    RazuzSDKConfigurationManager::shared().serverAddress = "https://bad host/";
    EXPECT_EQ(makeCustomerPointsURL(1), "");
    EXPECT_EQ(makeCustomerVouchersURL(1), "");
    EXPECT_EQ(makeProgramVouchersURL(), "");
    EXPECT_EQ(makeInstallmentPlansURL(), "");
}
