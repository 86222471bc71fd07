/*
 * Exercises the checkout view model's requests against a fake server: coupon checks, lender and
 * bank installment plans, merchant and customer lookups, and the courier and initialisation
 * replies. Each test routes a canned reply for a path, calls the view model, calls settle(), then
 * reads what was sent through server.requests(), what the view model now holds, what the shared
 * records LoyaltyInfo and InstallmentPlansInfo keep, and the labelled entries in log. Shared
 * records outlive a view model, so calling makeViewModel() inside a test shows what a later
 * checkout finds already stored.
 */
#include "tests/checkout/view-model/CheckoutFixture.h"
#include "zidedova/services/MerchantInfo.h"
#include "zidedova/services/PaymentInfo.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using CheckoutRequests = CheckoutTest;

// Two bank plans with ids 1 and 2; the tests that route this reply expect a list of two.
const char* kTwoPlans = R"([{"id":1,"installmentPlan":{"id":5,"rate":10,"noOfMonths":6}},
                            {"id":2,"installmentPlan":{"id":6,"rate":12,"noOfMonths":12}}])";

TEST_F(CheckoutRequests, AcceptedCouponSetsTheDiscountAndKeepsTheVoucher) {
    struct Case {
        const char* label;
        std::string reply;
        double discount;
    };
    const Case cases[] = {
        {"with a discount", R"({"discountAmount":15,"giftDescription":"15 off"})", 15},
        {"without a discount", R"({"giftDescription":"a gift"})", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from an empty request list, an empty log and a new view model, so
        // nothing sent or logged by the previous case is counted.
        server.clearRequests();
        log.clear();
        makeViewModel();
        // A start value of 7 tells the reply's discount apart from a value left over: the second
        // case must end at 0, not 7.
        vm->discount.setValue(7);
        server.route("POST", kCouponPath, FakeReply::json(200, c.reply));
        vm->validateCoupon("save15");
        // Loading is already on straight after the call, before settle() is called.
        EXPECT_TRUE(vm->isLoading.value());
        settle();
        auto sent = server.requests();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].query, "merchantAccNo=M1");
        auto body = sent[0].jsonBody();
        // Partner id and purchase amount are not passed to validateCoupon; they come from the
        // checkout itself, and the voucher below must repeat them.
        EXPECT_EQ(body["partnerId"], "646849");
        EXPECT_EQ(body["purchaseAmount"], 200.0);
        // A reply without discountAmount sets the discount to 0 instead of leaving it unchanged.
        EXPECT_EQ(vm->discount.value(), c.discount);
        EXPECT_EQ(log, std::vector<std::string>{"coupon"});
        auto voucher = LoyaltyInfo::shared().voucher;
        ASSERT_TRUE(voucher);
        EXPECT_EQ(voucher->partnerId, "646849");
        EXPECT_EQ(voucher->purchaseAmount, 200.0);
        EXPECT_EQ(voucher->coupon, body["coupon"].get<std::string>());
    }
}

// A 400 reply shows only its statusDescription as a toast: the discount keeps its preset 7,
// nothing is logged and no voucher is stored.
TEST_F(CheckoutRequests, RejectedCouponOnlyToastsTheServersMessage) {
    server.route("POST", kCouponPath,
                 FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Coupon expired"})"));
    vm->discount.setValue(7);
    vm->validateCoupon("old");
    settle();
    EXPECT_EQ(driver.lastToast(), "Coupon expired");
    EXPECT_EQ(vm->discount.value(), 7);
    EXPECT_TRUE(log.empty());  // neither the screen's error stream nor the host
    EXPECT_FALSE(LoyaltyInfo::shared().voucher);
}

// In beneficiary wallet mode, avlAmount 321 is sent as the coupon's purchaseAmount and as the
// lender request's amount. Requests are checked in order, coupon first, then charge.
TEST_F(CheckoutRequests, BeneficiaryWalletModeSendsItsAmountToCouponAndLender) {
    vm->avlMode = true;
    vm->avlAmount = 321;
    server.route("POST", kCouponPath, FakeReply::json(200, "{}"));
    server.route("POST", kChargePath, FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1"})"));
    vm->validateCoupon("X");
    settle();
    vm->getValUInstallmentPlans("CODE");
    settle();
    auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].jsonBody()["purchaseAmount"], 321.0);
    EXPECT_EQ(sent[1].jsonBody()["amount"], 321.0);
}

TEST_F(CheckoutRequests, LenderPlansReplaceTheRecordOrReportAFailedLookup) {
    server.route(
        "POST", kChargePath,
        FakeReply::json(
            200,
            R"({"statusCode":200,"merchantRefNumber":"R1","valUCustomerVerificationResponse":{"TENURE_LIST":[{"TENURE_MONTH":6,"EMI":50}]}})"));
    // The customer code keeps its spaces: the request body carries " CODE-7 " exactly as given,
    // with no trimming.
    vm->getValUInstallmentPlans(" CODE-7 ");
    settle();
    auto body = server.requests().back().jsonBody();
    EXPECT_EQ(body["valuCustomerCode"], " CODE-7 ");
    EXPECT_EQ(body["paymentMethod"], "VALU");
    auto plans = vm->valUInstallmentsResponse.value();
    ASSERT_TRUE(plans && plans->valUCustomer && plans->valUCustomer->tenureList);
    EXPECT_EQ(plans->valUCustomer->tenureList->size(), 1u);

    server.route("POST", kChargePath,
                 FakeReply::json(400, R"({"statusCode":400,"statusDescription":"Unknown customer"})"));
    vm->getValUInstallmentPlans("NOPE");
    settle();
    // A failed lookup leaves the earlier plans record in place and only logs the server's
    // description.
    EXPECT_EQ(vm->valUInstallmentsResponse.value(), plans);
    EXPECT_EQ(log, std::vector<std::string>{"lookupError:Unknown customer"});
}

TEST_F(CheckoutRequests, BankPlansAreFetchedOnceAndReusedWhileTheyHoldPlans) {
    server.route("GET", kPlansPath, FakeReply::json(200, kTwoPlans));
    // With installments unsupported, nothing is sent and loading never turns on, even after queued
    // work is drained.
    vm->getInstallmentPlans();  // the merchant offers no installments
    EXPECT_FALSE(vm->isLoading.value());
    driver.drain();
    EXPECT_TRUE(server.requests().empty());

    vm->isMerchantSupportsInstallments = true;
    vm->getInstallmentPlans();
    settle();
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].query, "accountNumber=M1");
    EXPECT_EQ(server.requests()[0].header("Accept-Language"), "en-gb");
    EXPECT_EQ(vm->installmentPlans.value().size(), 2u);
    ASSERT_TRUE(InstallmentPlansInfo::shared().plansData);

    // Another checkout of the same launch finds them kept.
    makeViewModel();
    vm->isMerchantSupportsInstallments = true;
    vm->getInstallmentPlans();
    EXPECT_FALSE(vm->isLoading.value());
    driver.drain();
    EXPECT_EQ(vm->installmentPlans.value().size(), 2u);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Only a stored list that holds plans is reused; an empty list, an unreadable reply or an empty
// body all lead to a new request on the next call, as the counts 3 and 4 show.
TEST_F(CheckoutRequests, EmptyOrUnreadablePlansAreAskedForAgain) {
    vm->isMerchantSupportsInstallments = true;
    server.route("GET", kPlansPath, FakeReply::json(200, "[]"));
    vm->getInstallmentPlans();
    settle();
    EXPECT_TRUE(vm->installmentPlans.value().empty());
    ASSERT_TRUE(InstallmentPlansInfo::shared().plansData);

    // A rate sent as text fails the whole reply: nothing of it is kept.
    server.route("GET", kPlansPath, FakeReply::json(200, R"([{"id":1,"installmentPlan":{"id":5,"rate":"10"}}])"));
    vm->getInstallmentPlans();
    settle();
    // The only entry is the parse error, so the earlier empty but well-formed list logged nothing.
    EXPECT_EQ(log, std::vector<std::string>{"lookupError:Response could not be parsed"});
    EXPECT_TRUE(vm->installmentPlans.value().empty());
    ASSERT_TRUE(InstallmentPlansInfo::shared().plansData);
    EXPECT_TRUE(InstallmentPlansInfo::shared().plansData->empty());

    server.route("GET", kPlansPath, FakeReply::empty(200));
    log.clear();
    vm->getInstallmentPlans();
    settle();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(server.requestCount("GET", kPlansPath), 3u);

    server.route("GET", kPlansPath, FakeReply::json(200, kTwoPlans));
    vm->getInstallmentPlans();
    settle();
    EXPECT_EQ(vm->installmentPlans.value().size(), 2u);
    EXPECT_EQ(server.requestCount("GET", kPlansPath), 4u);
}

TEST_F(CheckoutRequests, MerchantReplyDecidesInstallmentsBeforeTheScreenSeesIt) {
    std::optional<bool> supportsWhenShown;
    // Records the installments flag at the moment the merchant is published, to prove it is set
    // before observers run.
    vm->merchant.setValueChanged(
        [&](const std::shared_ptr<Merchant>&) { supportsWhenShown = vm->isMerchantSupportsInstallments; });
    server.route(
        "GET", kMerchantPath,
        FakeReply::json(200, R"({"statusCode":200,"merchantRefNumber":"R1","paymentMethods":[{"code":"PayUsingCC"},{"code":"Installment"}]})"));
    vm->isLoading.setValue(true);
    // The callback holds a weak pointer, so it does nothing if the view model is gone when the
    // reply arrives.
    std::weak_ptr<PaymentDetailsViewModel> weak = vm;
    MerchantInfo::shared().getMerchantInfo([weak](auto merchant, auto error) {
        if (auto self = weak.lock()) self->handleMerchantInfoResponse(std::move(merchant), std::move(error));
    });
    settle();
    EXPECT_EQ(supportsWhenShown, true);
    EXPECT_EQ(vm->merchantInfo, vm->merchant.value());
    ASSERT_TRUE(vm->merchantInfo->paymentMethods);
    EXPECT_EQ(vm->merchantInfo->paymentMethods->size(), 2u);

    // The plans then come when a card is chosen.
    server.route("GET", kPlansPath, FakeReply::json(200, kTwoPlans));
    vm->getInstallmentPlans();
    settle();
    EXPECT_EQ(vm->installmentPlans.value().size(), 2u);

    auto before = vm->merchant.value();
    // An error is logged as loadError and leaves the merchant unchanged; a reply with neither
    // merchant nor error changes nothing and logs nothing.
    vm->handleMerchantInfoResponse(nullptr, std::make_shared<RazuzError>(104, "Could not connect", std::nullopt));
    vm->handleMerchantInfoResponse(nullptr, nullptr);
    EXPECT_EQ(vm->merchant.value(), before);
    EXPECT_EQ(log, std::vector<std::string>{"loadError:Could not connect"});
}

TEST_F(CheckoutRequests, CustomerInfoComesFromTheCacheOrTheServer) {
    server.route("GET", kAuthDataPath, FakeReply::json(200, R"({"customerName":"Mona"})"));
    vm->getCustomerInfo();
    EXPECT_TRUE(vm->isLoading.value());
    settle();
    EXPECT_EQ(vm->customerInfo.value().customerName, "Mona");
    ASSERT_TRUE(LoyaltyInfo::shared().customerInfo);
    EXPECT_EQ(LoyaltyInfo::shared().customerInfo->customerName, "Mona");

    // A new view model takes the name from the LoyaltyInfo cache with no request and no loading.
    makeViewModel();
    vm->getCustomerInfo();
    EXPECT_FALSE(vm->isLoading.value());
    EXPECT_EQ(vm->customerInfo.value().customerName, "Mona");
    EXPECT_EQ(server.requests().size(), 1u);

    LoyaltyInfo::shared().customerInfo.reset();
    server.route("GET", kAuthDataPath, FakeReply::json(401, R"({"statusCode":401,"statusDescription":"Expired"})"));
    makeViewModel();
    vm->getCustomerInfo();
    settle();
    // A 401 reply leaves the name unset, caches nothing and logs the description as a lookup
    // error.
    EXPECT_FALSE(vm->customerInfo.value().customerName);
    EXPECT_FALSE(LoyaltyInfo::shared().customerInfo);
    EXPECT_EQ(log, std::vector<std::string>{"lookupError:Expired"});
}

TEST_F(CheckoutRequests, CourierAndInitialisationReplies) {
    int reloads = 0;
    auto reload = [&] { ++reloads; };
    auto courier = std::make_shared<Courier>();
    vm->isLoading.setValue(true);
    // A list selects its first courier and calls reload; an empty list clears the courier and also
    // calls reload.
    vm->handleCouriersResponse(std::vector<std::shared_ptr<Courier>>{courier, std::make_shared<Courier>()}, nullptr,
                               reload);
    EXPECT_FALSE(vm->isLoading.value());
    EXPECT_EQ(vm->courier, courier);
    vm->handleCouriersResponse(std::vector<std::shared_ptr<Courier>>{}, nullptr, reload);
    EXPECT_FALSE(vm->courier);
    EXPECT_EQ(reloads, 2);
    vm->courier = courier;
    // A missing list, with or without an error, neither reloads nor changes the courier; only the
    // error is logged.
    vm->handleCouriersResponse(std::nullopt, nullptr, reload);
    vm->handleCouriersResponse(std::nullopt, std::make_shared<RazuzError>(102, "No couriers", std::nullopt), reload);
    EXPECT_EQ(reloads, 2);
    EXPECT_EQ(vm->courier, courier);

    vm->isLoading.setValue(true);
    // An initialisation reply with a value just turns loading off; its error is logged as
    // loadError, unlike the courier error's lookupError.
    vm->handleInitPaymentResponse("ok", nullptr);
    EXPECT_FALSE(vm->isLoading.value());
    vm->handleInitPaymentResponse(std::nullopt, std::make_shared<RazuzError>(400, "Bad signature", std::nullopt));
    EXPECT_EQ(log, (std::vector<std::string>{"lookupError:No couriers", "loadError:Bad signature"}));
}

}  // namespace
