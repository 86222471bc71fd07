// Every other payment method and every other service of the sandbox, each
// answered with a reply that the component's own records decode.

#include <gtest/gtest.h>

#include <functional>
#include <httplib.h>
#include <map>

#include "examples/sandbox/SandboxHelpers.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/support/SecretScan.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/RegionModel.h"
#include "zidedova/records/checkout/InstallmentPlansData.h"
#include "zidedova/records/loyalty/CreateVoucherModel.h"
#include "zidedova/records/loyalty/CustomerPointsHistoryModel.h"
#include "zidedova/records/loyalty/CustomerVouchersHistoryModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/records/requests/CardTokenizationParams.h"
#include "zidedova/records/requests/FindCourierParams.h"
#include "zidedova/records/requests/LoyaltyQueryURLs.h"
#include "zidedova/records/requests/PromoCodeParams.h"
#include "zidedova/records/requests/RequestSignature.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/services/PaymentInfo.h"
#include "zidedova/ui-kit/Helpers.h"

using namespace zidedova;
using test::SandboxTest;

namespace {

using ChargeReply = std::shared_ptr<PaymentChargeResponse>;
using Charge = std::function<void(PaymentInfo::ChargeCompletion)>;

// Covers the remaining services: raw requests through send, decoded replies through fetch, charges
// through pay, and the customer's accounts through loyalty.
class SandboxServices : public SandboxTest {
protected:
    // A request as the component sends it, with the customer's token.
    httplib::Result send(const std::string& method, const std::string& path, const std::string& body = "") {
        // The request is built by hand so that any method, including DELETE with a query, goes out
        // with the JSON content type and the customer's bearer token.
        httplib::Request request;
        request.method = method;
        request.path = path;
        request.body = body;
        request.set_header("Content-Type", "application/json");
        request.set_header("Authorization", std::string("Bearer ") + test::kCustomerToken);
        auto c = client();
        return c.send(request);
    }

    // The path of a URL the component made for this server.
    std::string pathOf(const std::string& url) const { return url.substr(server->baseURL().size() - 1); }

    // Expects a reply with status 200 and a body that decodes as Record. A reply with another
    // status is still decoded, and nullopt comes back only when no reply arrived or decoding
    // failed.
    template <class Record>
    std::optional<Record> fetch(const std::string& method, const std::string& path, const std::string& body = "") {
        auto reply = send(method, path, body);
        EXPECT_TRUE(reply) << path;
        if (!reply) return std::nullopt;
        EXPECT_EQ(reply->status, 200) << method << " " << path << ": " << reply->body;
        json::DecodeError error;
        auto record = json::decodeText<Record>(reply->body, &error);
        EXPECT_TRUE(record) << path << " does not decode: " << reply->body;
        return record;
    }

    // With an error pointer, the error goes to the caller instead of failing the test, for charges
    // meant to be refused. The pointer is overwritten on every call, with null when there was no
    // error.
    ChargeReply pay(const Charge& charge, std::shared_ptr<RazuzError>* error = nullptr) {
        auto outcome = await<ChargeReply>([&](auto done) { charge(done); });
        if (error)
            *error = outcome.error;
        else
            EXPECT_FALSE(outcome.error) << outcome.error->message.value_or("");
        return outcome.record;
    }

    // Reads the customer's accounts straight from the auth-data endpoint. Returns them as a shared
    // pointer, or null when the fetch fails.
    std::shared_ptr<CustomerLoyaltyInfo> loyalty() {
        auto info = fetch<CustomerLoyaltyInfo>("GET", "/zidedova-api/api/customers/auth-data");
        return info ? std::make_shared<CustomerLoyaltyInfo>(*info) : nullptr;
    }
};

TEST_F(SandboxServices, EveryPaymentMethodIsPaidWithItsOwnResult) {
    struct Case {
        const char* name;
        Charge charge;
        std::function<void(const PaymentChargeResponse&)> check;
    };
    // A saved card known only by token and last digits, and a typed card with number, expiry and
    // CVV. Both are shared by the card cases below.
    SavedCard savedVisa;
    savedVisa.token = "tok_sandbox_visa_1111";
    savedVisa.lastFourDigits = "1111";
    SavedCard typed;
    typed.cardNumber = "4111111111111111", typed.cardExpiryMonth = "12", typed.cardExpiryYear = "30", typed.cvv = "321";

    // Every case except the installments one charges 250. Each check looks at what only its own
    // method puts in the reply.
    const Case cases[] = {
        {"reference number", [](auto done) { PaymentInfo::shared().payByRefNumber(250, nullptr, 1, done); },
         [](const auto& r) {
             EXPECT_EQ(r.paymentMethod, "DirIvUvado");
             EXPECT_GT(r.expirationTime.value_or(0), 1.7e12);
         }},
        {"wallet notification",
         [](auto done) { PaymentInfo::shared().payByWallet(std::string(test::kCustomerMobile), 250, nullptr, done); },
         [](const auto& r) { EXPECT_EQ(r.statusDescription, "A payment request was sent to the wallet"); }},
        {"wallet QR", [](auto done) { PaymentInfo::shared().payByWalletQRCode(250, nullptr, done); },
         [](const auto& r) {
             // The code's picture, as a PNG data URI that the QR row can show.
             auto picture = imageFromBase64DataURI(r.walletQr.value_or(""));
             ASSERT_TRUE(picture);
             // The decoded picture's first eight bytes must be the PNG signature, so a URI with
             // the right prefix but other data fails.
             EXPECT_EQ(picture->data().substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
             EXPECT_EQ(r.walletQr->rfind("data:image/png;base64,", 0), 0u);
         }},
        {"cash on delivery", [](auto done) { PaymentInfo::shared().payCashOnDelivery(250, nullptr, done); },
         [](const auto& r) { EXPECT_EQ(r.razuzFees, 10.0); }},
        {"cash account", [](auto done) { PaymentInfo::shared().payWithCashAccount(250, nullptr, done); },
         [](const auto& r) { EXPECT_EQ(r.paymentMethod, "CashAccount"); }},
        {"loyalty points", [](auto done) { PaymentInfo::shared().payWithLoyalty(250, nullptr, done); },
         [](const auto& r) { EXPECT_EQ(r.paymentMethod, "Loyalty"); }},
        {"saved card without 3-D Secure",
         [&](auto done) { PaymentInfo::shared().payWithSelectedCard(savedVisa, "123", 0, 250, true, nullptr, done); },
         [](const auto& r) { EXPECT_FALSE(r.nextAction); }},
        {"card into a beneficiary's wallet",
         [&](auto done) {
             PaymentInfo::shared().payWithAVL(typed, false, 250, std::string("Nour Adel"), std::string("Family"),
                                              std::string("Omar Adel"), std::string("01009876543"), done);
         },
         [](const auto& r) { EXPECT_EQ(r.paymentMethod, "CARD"); }},
        {"bank installments",
         [&](auto done) {
             // The order amount is changed to 600 before the charge, so the order and the charged
             // amount agree.
             orderOf(600);  // within the plan's range
             PaymentInfo::shared().chargePayment(typed, 12, false, 600, nullptr, done);
         },
         [](const auto& r) { EXPECT_EQ(r.razuzFees, 18.0); }},
    };
    // Each case launches its own numbered order. The reply must echo that order's reference and
    // carry a non-empty reference number of its own.
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        launch("order-method-" + std::to_string(++order));
        auto reply = pay(c.charge);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->statusCode, 200);
        EXPECT_EQ(reply->merchantRefNumber, "order-method-" + std::to_string(order));
        EXPECT_FALSE(reply->referenceNumber.value_or("").empty());
        c.check(*reply);
    }

    // Points and cash were taken from the customer's accounts.
    auto info = loyalty();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->loyaltyAccount()->balance, 2500.0);
    EXPECT_EQ(info->loyaltyAccount()->monetaryValue, "250.00");
    EXPECT_EQ(info->cashBalanceAccount()->balance, 500.0);
}

TEST_F(SandboxServices, AccountsAndWalletNumbersAreChecked) {
    // No launch comes before this charge. The three-digit wallet number is refused with 400.
    std::shared_ptr<RazuzError> error;
    pay([](auto done) { PaymentInfo::shared().payByWallet(std::string("123"), 250, nullptr, done); }, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 400);

    launch("order-too-much");
    // Each charge amount equals the order amount set just before it, so the refusals come from the
    // balances, as their messages say.
    orderOf(900);
    pay([](auto done) { PaymentInfo::shared().payWithCashAccount(900, nullptr, done); }, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Not enough cash balance for this payment");
    orderOf(600);
    pay([](auto done) { PaymentInfo::shared().payWithLoyalty(600, nullptr, done); }, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Not enough points for this payment");
}

TEST_F(SandboxServices, TheLenderOffersPlansAndChargesWithTheOneTimeCode) {
    // The scan is given both one-time codes and the merchant's key. The errors recorded at the end
    // must contain none of them.
    test::SecretScan scan({"999999", "123456", test::kSecureKey});
    auto plans = await<std::shared_ptr<valUInstallmentsPlans>>(
        [](auto done) { PaymentInfo::shared().fetchValUInstallments(test::kCustomerMobile, 250, done); });
    ASSERT_FALSE(plans.error) << plans.error->message.value_or("");
    ASSERT_TRUE(plans.record->valUCustomer && plans.record->valUCustomer->tenureList);
    const auto& tenures = *plans.record->valUCustomer->tenureList;
    // There are three tenures. The second, 12 months at 23.96 a month, is the one both payments
    // use.
    ASSERT_EQ(tenures.size(), 3u);
    EXPECT_EQ(tenures[1].tenureMonth, 12);
    EXPECT_EQ(tenures[1].emi, 23.96);

    std::shared_ptr<RazuzError> error;
    // The wrong code, 999999, must be refused with the one-time password message.
    pay(
        [&](auto done) {
            PaymentInfo::shared().payByValU(test::kCustomerMobile, plans.record, tenures[1], std::string("999999"), 250,
                                            nullptr, done);
        },
        &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "The one-time password is not correct");

    // Plans are fetched again before the retry. The retry passes the new plans together with the
    // tenure from the first fetch.
    auto retryPlans = await<std::shared_ptr<valUInstallmentsPlans>>(
        [](auto done) { PaymentInfo::shared().fetchValUInstallments(test::kCustomerMobile, 250, done); });
    auto reply = pay([&](auto done) {
        PaymentInfo::shared().payByValU(test::kCustomerMobile, retryPlans.record, tenures[1], std::string("123456"),
                                        250, nullptr, done);
    });
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->paymentMethod, "VALU");

    // A mobile number the lender does not know gets 404 instead of plans.
    auto unknown = await<std::shared_ptr<valUInstallmentsPlans>>(
        [](auto done) { PaymentInfo::shared().fetchValUInstallments("01999999999", 250, done); });
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->errorCode, 404);
    // Both errors are recorded, and empty findings mean neither of them shows a code or the key.
    scan.record(error);
    scan.record(unknown.error);
    EXPECT_EQ(scan.findings(), "");
}

TEST_F(SandboxServices, CouponsAreValidatedAgainstThePurchase) {
    // SAVE10, checked with 646849 on a purchase of 250, gives 10 off with its description.
    auto applied = await<PromoCodeResponseModel>([](auto done) {
        PaymentInfo::shared().checkPromoCode(std::string("SAVE10"), std::string("646849"), 250, done);
    });
    ASSERT_FALSE(applied.error);
    EXPECT_EQ(applied.record.discountAmount, 10.0);
    EXPECT_EQ(applied.record.giftDescription, "10 EGP off your order");

    // An unknown coupon, and the known one on a purchase of only 20, are both refused.
    for (const auto& refusedCase : {std::pair{"NOPE", 250.0}, std::pair{"SAVE10", 20.0}}) {
        // Clang 14 cannot capture structured bindings in a lambda.
        const std::string coupon = refusedCase.first;
        const double amount = refusedCase.second;
        auto refused = await<PromoCodeResponseModel>(
            [&](auto done) { PaymentInfo::shared().checkPromoCode(coupon, std::string("646849"), amount, done); });
        EXPECT_TRUE(refused.error) << coupon;
    }
}

TEST_F(SandboxServices, AChargeHasItsCouponAppliedOnlyToTheAmountItWasCheckedFor) {
    SavedCard savedVisa;
    savedVisa.token = "tok_sandbox_visa_1111";
    savedVisa.lastFourDigits = "1111";
    // Puts the coupon on the shared LoyaltyInfo voucher with the amount it was checked for. It
    // then charges the saved card 250 with that voucher in place.
    auto payWithCouponCheckedFor = [&](double checkedAmount, std::shared_ptr<RazuzError>* error) {
        LoyaltyInfo::shared().voucher =
            std::make_shared<PromoCodeParams>(std::string("SAVE10"), std::string("646849"), checkedAmount);
        return pay(
            [&](auto done) {
                PaymentInfo::shared().payWithSelectedCard(savedVisa, "123", 0, 250, false, nullptr, done);
            },
            error);
    };
    launch("order-coupon-1");
    std::shared_ptr<RazuzError> error;
    auto paid = payWithCouponCheckedFor(250, &error);
    ASSERT_TRUE(paid) << (error ? error->message.value_or("") : "");
    EXPECT_EQ(paid->orderAmount, 250.0);
    // The discount lowers only the paid amount: 250 less 10 plus fees, so 240 when there are no
    // fees. orderAmount stays at 250.
    EXPECT_EQ(paid->paymentAmount, 250.0 - 10 + paid->razuzFees.value_or(0));

    // Checked for another basket: the charge is refused, nothing is paid.
    launch("order-coupon-2");
    // Checked for 300 but charged 250, the charge is refused with 409 and returns no record.
    EXPECT_FALSE(payWithCouponCheckedFor(300, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->errorCode, 409);
    // The voucher lives in shared state, so it is cleared for the tests that follow.
    LoyaltyInfo::shared().voucher = nullptr;
}

TEST_F(SandboxServices, SavedCardsAreListedSavedThroughThreeDSAndDeleted) {
    auto& state = SDKInitializeModel::shared();
    // Rebuilt on each call so the signature is computed at that moment. The last check changes the
    // merchant's key in the shared state before calling it.
    auto listPath = [&] {
        return std::string("/zidedova-api/api/cards/cardToken?merchantCode=") + test::kMerchantCode +
               "&customerProfileId=" + test::kProfileId + "&signature=" + makeSavedCardsSignature();
    };
    auto cards = fetch<CardDetails>("GET", listPath());
    ASSERT_TRUE(cards && cards->cards);
    // There are two saved cards at the start. They are listed by last digits, never with the full
    // card number.
    ASSERT_EQ(cards->cards->size(), 2u);
    EXPECT_EQ((*cards->cards)[0].lastFourDigits, "0008");
    EXPECT_FALSE((*cards->cards)[0].cardNumber);

    // Saving a card asks for 3-D Secure; the return address carries the new card.
    auto card = std::make_shared<CardDetailsModel>("5123450000000008", "11", "29", "123");
    auto body = asDictionary(CardTokenizationParams(card, true));
    ASSERT_TRUE(body);
    auto saved = fetch<CardDetails>("POST", "/zidedova-api/api/cards/cardToken", body->dump());
    // Saving answers with a next action whose redirect URL is the 3-D Secure page on this server.
    ASSERT_TRUE(saved && saved->nextAction && saved->nextAction->redirectUrl);
    auto c = client();
    // The last segment of the page path is the session, posted back with the one-time code. For
    // example, a path ending in /s1 posts session=s1.
    auto pagePath = pathOf(*saved->nextAction->redirectUrl);
    auto submitted = c.Post(pagePath, "session=" + pagePath.substr(pagePath.rfind('/') + 1) + "&otp=123456",
                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(submitted);
    // The page answers with a 302 whose Location query carries the status, the card's last digits
    // and the new token.
    EXPECT_EQ(submitted->status, 302);
    auto location = submitted->get_header_value("Location");
    auto query = sandbox::parseQuery(location.substr(location.find('?') + 1));
    EXPECT_EQ(sandbox::queryValue(query, "statusCode"), "200");
    EXPECT_EQ(sandbox::queryValue(query, "lastFourDigits"), "0008");
    auto token = sandbox::queryValue(query, "token");
    ASSERT_FALSE(token.empty());
    auto listed = fetch<CardDetails>("GET", listPath());
    ASSERT_TRUE(listed && listed->cards);
    // The new card is listed third, after the two saved ones.
    ASSERT_EQ(listed->cards->size(), 3u);
    // Listed with its expiry, as every saved card is.
    EXPECT_EQ(listed->cards->back().cardExpiryMonth, "11");
    EXPECT_EQ(listed->cards->back().cardExpiryYear, "29");
    EXPECT_EQ((*listed->cards)[0].cardExpiryYear, "29");

    // Deleting needs its own signature over the token.
    auto deletePath = [&](const std::string& signature) {
        return std::string("/zidedova-api/api/cards/cardToken?merchantCode=") + test::kMerchantCode +
               "&customerProfileId=" + test::kProfileId + "&signature=" + signature + "&cardToken=" + token;
    };
    // The list signature does not delete: it is refused with 401, and only the signature built
    // over the token deletes the card.
    auto refused = send("DELETE", deletePath(makeSavedCardsSignature()));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    auto deleted = send("DELETE", deletePath(makeDeleteCardSignature(token)));
    ASSERT_TRUE(deleted);
    EXPECT_EQ(deleted->status, 200);
    // After deleting, the list is back to two cards.
    EXPECT_EQ(fetch<CardDetails>("GET", listPath())->cards->size(), 2u);

    // With the shared key changed, the list signature no longer matches and the list request is
    // refused with 401.
    state.merchant->secureKey = "another-key";
    auto wrongKey = send("GET", listPath());
    ASSERT_TRUE(wrongKey);
    EXPECT_EQ(wrongKey->status, 401);
}

TEST_F(SandboxServices, AddressesAreKeptWithTheNamesOfTheirPlaces) {
    launch("order-addresses", /*withCustomerToken=*/true);
    auto listed = await<std::optional<std::vector<std::shared_ptr<AddressList>>>>(
        [](auto done) { AddressInfo::shared().getAddresses(done); });
    ASSERT_FALSE(listed.error);
    // The customer starts with two addresses.
    ASSERT_EQ(listed.record->size(), 2u);

    auto governorates = fetch<std::vector<std::shared_ptr<Governorate>>>("GET", "/zidedova-api/api/lookups/govs?beId=");
    ASSERT_TRUE(governorates && !governorates->empty());
    // Takes the first governorate, city, area and street of the lookup, so the new address is made
    // of places the sandbox knows.
    auto cairo = governorates->front();
    auto nasr = cairo->cities->front();
    auto district = nasr->area->front();
    auto street = district->street->front();
    auto added = await<std::shared_ptr<AddressList>>([&](auto done) {
        AddressInfo::shared().addAddress(cairo, nasr, district, street, std::string("9"), std::string("2"),
                                         std::string("4"), std::string("By the park"), std::string("Omar Adel"),
                                         std::string("01009876543"), false, std::string("HOME"), std::string("1"),
                                         std::nullopt, done);
    });
    ASSERT_FALSE(added.error) << added.error->message.value_or("");
    ASSERT_TRUE(added.record->city);
    EXPECT_EQ(added.record->city->namePrimaryLang, "Nasr City");
    EXPECT_EQ(added.record->receiverName, "Omar Adel");
    int64_t id = added.record->id.value_or(-1);
    // The new address gets id 3, after the two already listed.
    EXPECT_EQ(id, 3);

    auto removed = await<std::optional<json::Json>>([&](auto done) { AddressInfo::shared().deleteAddress(id, done); });
    EXPECT_FALSE(removed.error);
    // Deleting the same id a second time gives 404.
    auto again = await<std::optional<json::Json>>([&](auto done) { AddressInfo::shared().deleteAddress(id, done); });
    ASSERT_TRUE(again.error);
    EXPECT_EQ(again.error->errorCode, 404);

    // An address of the newer lookups: places named by their codes (an area's id
    // may be another place's in the tree), the street typed without one.
    auto place = [](std::optional<int64_t> id, std::optional<std::string> code, const char* name) {
        // Each place is a City carrying a code and the same name in both languages. Its id is set
        // separately and may be left empty.
        auto node = std::make_shared<City>(std::move(code), name, name);
        node->id = id;
        return node;
    };
    auto region = std::make_shared<Governorate>("CAI", "Cairo", "Cairo");
    region->id = 1;
    // Korba's id 110 and a street with no code check that places are matched by their codes and
    // that a typed street is taken as written.
    auto heliopolis = place(11, "HELIO", "Heliopolis");
    auto korba = std::make_shared<Area>("HE-KORBA", "Korba", "Korba");
    korba->id = 110;
    auto typed = std::make_shared<Street>(std::nullopt, "Road 9", "Road 9", "Road 9");
    auto newer = await<std::shared_ptr<AddressList>>([&](auto done) {
        AddressInfo::shared().addAddress(region, heliopolis, korba, typed, std::string("1"), std::nullopt, std::nullopt,
                                         std::nullopt, std::string("Omar Adel"), std::string("01009876543"), false,
                                         std::string("HOME"), std::string("1"), std::nullopt, done);
    });
    ASSERT_FALSE(newer.error) << newer.error->message.value_or("");
    ASSERT_TRUE(newer.record->city);
    EXPECT_EQ(newer.record->city->namePrimaryLang, "Heliopolis");
    // The secondary-language names come back by code, although the request carried the same name
    // in both languages.
    EXPECT_EQ(newer.record->city->nameSecondaryLang, "مصر الجديدة");
    EXPECT_EQ(newer.record->area->nameSecondaryLang, "الكوربة");
    auto gone = await<std::optional<json::Json>>(
        [&](auto done) { AddressInfo::shared().deleteAddress(newer.record->id.value_or(-1), done); });
    EXPECT_FALSE(gone.error);
}

TEST_F(SandboxServices, LookupsCouriersAndPlansDecode) {
    auto regions = fetch<std::vector<RegionModel>>("GET", "/be-api/regions?businessEntityId=");
    ASSERT_TRUE(regions);
    // There are three regions. The areas of region 1 and the districts of area 10 number two each.
    EXPECT_EQ(regions->size(), 3u);
    // The component joins these paths to an address ending in "/".
    auto areas = fetch<std::vector<AreaModel>>("GET", "//be-api/areas/1");
    ASSERT_TRUE(areas);
    EXPECT_EQ(areas->size(), 2u);
    auto districts = fetch<std::vector<DistrictModel>>("GET", "//be-api/districts/10");
    ASSERT_TRUE(districts);
    EXPECT_EQ(districts->size(), 2u);

    // A courier request with no address lists both couriers; narrowed to governorate ALX, it lists
    // one.
    auto body = asDictionary(FindCourierParams(nullptr));
    ASSERT_TRUE(body);
    auto couriers = fetch<std::vector<std::shared_ptr<Courier>>>("POST", "/zidedova-api/api/couriers/", body->dump());
    ASSERT_TRUE(couriers);
    EXPECT_EQ(couriers->size(), 2u);
    auto alexandria = fetch<std::vector<std::shared_ptr<Courier>>>(
        "POST", "/zidedova-api/api/couriers/",
        R"({"merchantAccountNumber":"sandbox-merchant","governorateCode":"ALX"})");
    ASSERT_TRUE(alexandria);
    EXPECT_EQ(alexandria->size(), 1u);
    // The shipping-fees request goes to merchant/info with its type named in the body. Its reply
    // must decode as a courier list.
    auto fees = fetch<std::vector<std::shared_ptr<Courier>>>("POST", "/zidedova-api/api/merchant/info",
                                                             R"({"type":"GetShippingFeesRq"})");
    ASSERT_TRUE(fees);

    auto plans = fetch<std::vector<InstallmentPlansData>>(
        "GET", "/ECommerceWeb/api/merchant/installment-plans?accountNumber=sandbox-merchant");
    ASSERT_TRUE(plans);
    // The sandbox merchant offers three installment plans.
    EXPECT_EQ(plans->size(), 3u);
}

TEST_F(SandboxServices, LoyaltyHistoryPagesAndVoucherPurchase) {
    auto first = fetch<CustomerPointsHistoryModel>("GET", pathOf(makeCustomerPointsURL(0)));
    auto second = fetch<CustomerPointsHistoryModel>("GET", pathOf(makeCustomerPointsURL(1)));
    ASSERT_TRUE(first && second);
    // Page 0 holds ten transactions and page 1 the remaining two, out of twelve.
    EXPECT_EQ(first->loyaltyTransactionModels->size(), 10u);
    EXPECT_EQ(second->loyaltyTransactionModels->size(), 2u);
    EXPECT_EQ(first->resultCount, 12);

    // Every transaction is worth its points at the rate the customer's account shows.
    auto info = loyalty();
    ASSERT_TRUE(info && info->loyaltyAccount());
    const auto account = *info->loyaltyAccount();
    // The rate is the monetary value over the points balance; for example, 250.00 over 2500 gives
    // 0.1. value_or(1) keeps a missing balance from dividing by zero.
    const double rate = std::stod(account.monetaryValue.value_or("0")) / account.balance.value_or(1);
    EXPECT_DOUBLE_EQ(rate, 0.1);
    for (const auto* page : {&*first, &*second}) {
        for (const auto& transaction : *page->loyaltyTransactionModels) {
            SCOPED_TRACE(transaction.id.value_or(0));
            // Each transaction's amount is its points at that rate, so 100 points give 10.
            EXPECT_NEAR(transaction.amount.value_or(-1), transaction.points.value_or(0) * rate, 1e-9);
        }
    }

    // Each offer is of a kind the tiles word: an amount to spend, or a discount.
    auto offers = fetch<std::vector<ProgramVouchersModel>>("GET", pathOf(makeProgramVouchersURL()));
    ASSERT_TRUE(offers && offers->size() == 3u);
    for (const auto& offer : *offers) {
        // Every offer is either a purchase voucher or a discount.
        const auto type = offer.gift->giftType.value_or("");
        EXPECT_TRUE(type == "PURCHASE_VOUCHER" || type == "DISCOUNT") << type;
    }
    auto buy = [&](const ProgramVouchersModel& offer) {
        // Built at the offer's customer price with the loyalty account read afresh, so the second
        // purchase sees the balance left after the first.
        CreateVoucherModel purchase(offer.loyaltyProgram->id, offer.id, offer.gift->customerPrice,
                                    std::string(test::kCustomerMobile), std::string(test::kMerchantCode),
                                    loyalty()->loyaltyAccount());
        return fetch<VoucherSubmitionResponse>("POST", "/zidedova-api/api/merchant/promo/vouchers/buy",
                                               json::encodeValue(purchase).dump());
    };
    // An amount voucher is worth its amount; a percentage one its percentage, whatever it cost.
    auto amount = buy(offers->front());
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->statusCode, 200);
    EXPECT_FALSE(amount->pmtInfoValDataModel.discountInfo.promoCode.empty());
    // The first offer is an amount voucher worth 50.
    EXPECT_EQ(amount->pmtInfoValDataModel.discountInfo.discountAmount, 50);
    const auto& percentageOffer = offers->back();
    ASSERT_EQ(percentageOffer.gift->discountType, "PERCENTAGE");
    auto percentage = buy(percentageOffer);
    ASSERT_TRUE(percentage);
    // The percentage offer's discountAmount is its percentage, 10, not a sum of money.
    EXPECT_EQ(percentage->pmtInfoValDataModel.discountInfo.discountAmount, 10);

    auto vouchers = fetch<CustomerVouchersHistoryModel>("GET", pathOf(makeCustomerVouchersURL(0)));
    ASSERT_TRUE(vouchers);
    // There are four vouchers in all, and the first one listed is the percentage voucher just
    // bought.
    EXPECT_EQ(vouchers->totalElements, 4);
    EXPECT_EQ(vouchers->vouchers->front().discountAmount, 10.0);
    EXPECT_EQ(vouchers->vouchers->front().discountType, "PERCENTAGE");
    // The points balance after both purchases is 4300.
    EXPECT_EQ(loyalty()->loyaltyAccount()->balance, 4300.0);
}

TEST_F(SandboxServices, MapsFindTheAddressOfAFixPlacesByNameAndWhereAPlaceLies) {
    // The place nearest the position, in the service's own names; nothing far from every known place.
    auto geocode = send("POST", "/maps/api/geocode/json?latlng=30.059000,31.337800&key=", "{}");
    ASSERT_TRUE(geocode);
    auto reply = nlohmann::json::parse(geocode->body);
    EXPECT_EQ(reply["results"][0]["formatted_address"],
              "12 Abbas El-Akkad, District 1, Nasr City, Cairo Governorate 11765, Egypt");
    // A position near another known place gives that place's id.
    auto dokki = send("POST", "/maps/api/geocode/json?latlng=30.038500,31.212300&key=", "{}");
    ASSERT_TRUE(dokki);
    EXPECT_EQ(nlohmann::json::parse(dokki->body)["results"][0]["place_id"], "sandbox-place-mesaha");
    // The position 0,0 is far from every known place, so the answer is ZERO_RESULTS with an empty
    // list.
    auto atSea = send("POST", "/maps/api/geocode/json?latlng=0.000000,0.000000&key=", "{}");
    ASSERT_TRUE(atSea);
    auto nothing = nlohmann::json::parse(atSea->body);
    EXPECT_EQ(nothing["status"], "ZERO_RESULTS");
    EXPECT_TRUE(nothing["results"].empty());

    // Autocomplete on "cairo tower" finds exactly one prediction, named by its main text.
    auto places = send("POST",
                       "/maps/api/place/autocomplete/json?input=cairo%20tower&location=30.0,31.2&radius=500"
                       "&sensor=true&language=en&key=",
                       "{}");
    ASSERT_TRUE(places);
    auto predictions = nlohmann::json::parse(places->body)["predictions"];
    ASSERT_EQ(predictions.size(), 1u);
    EXPECT_EQ(predictions[0]["structured_formatting"]["main_text"], "Cairo Tower");

    // Where a found place lies; a place it does not know has no result.
    const std::string id = predictions[0]["place_id"];
    // The prediction's place id fetches its geometry, and the position must match exactly.
    auto details = send("GET", "/maps/api/place/details/json?place_id=" + id + "&fields=geometry&key=", "");
    ASSERT_TRUE(details);
    auto position = nlohmann::json::parse(details->body)["result"]["geometry"]["location"];
    EXPECT_EQ(position["lat"], 30.0459);
    EXPECT_EQ(position["lng"], 31.2243);
    // An unknown place id answers NOT_FOUND with no result key at all.
    auto unknown = send("GET", "/maps/api/place/details/json?place_id=elsewhere&fields=geometry&key=", "");
    ASSERT_TRUE(unknown);
    auto answer = nlohmann::json::parse(unknown->body);
    EXPECT_EQ(answer["status"], "NOT_FOUND");
    EXPECT_FALSE(answer.contains("result"));
}

}  // namespace
