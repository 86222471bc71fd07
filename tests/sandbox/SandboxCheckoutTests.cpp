// A checkout against the sandbox platform, through the component's services:
// merchant information, payment initialisation, a typed-card charge with its
// 3-D Secure page, and what the sandbox refuses.

#include <gtest/gtest.h>

#include <httplib.h>
#include <map>
#include <regex>

#include "examples/sandbox/SandboxHelpers.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/support/SecretScan.h"
#include "zidedova/core/ErrorObject.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/responses/Merchant.h"
#include "zidedova/services/MerchantInfo.h"
#include "zidedova/services/PaymentInfo.h"

using namespace zidedova;
using test::SandboxTest;

namespace {

using ChargeReply = std::shared_ptr<PaymentChargeResponse>;

// Builds a card as typed in the checkout, with fixed expiry 07/29 and CVV 123, which the secret
// scans below list. The last four digits are the number's final four characters, so
// "5123450000000008" gives "0008", the text the 3-D Secure page is checked to show.
SavedCard typedCard(std::string number) {
    SavedCard card;
    card.cardNumber = std::move(number);
    card.cardExpiryMonth = "07";
    card.cardExpiryYear = "29";
    card.cvv = "123";
    card.lastFourDigits = card.cardNumber->substr(card.cardNumber->size() - 4);
    return card;
}

// The one form of a page: where it posts and the inputs a person would send.
struct PageForm {
    std::string method, action;
    std::map<std::string, std::string> hidden;
    std::vector<std::string> textInputs;
    bool hasSubmit = false;
};

// Reads forms by regex, not by an HTML parser, so attribute order matters. Only the first `<form
// method=… action=…>` tag counts, with a lower-case method. Inputs must be written as type, then
// name, then an optional value. A hidden input seen twice keeps its last value. Text inputs keep
// page order. The submit button is found only by its exact tag text.
PageForm readForm(const std::string& html) {
    PageForm form;
    std::smatch match;
    if (std::regex_search(html, match, std::regex(R"re(<form method="([a-z]+)" action="([^"]+)")re")))
        form.method = match[1], form.action = match[2];
    auto inputs = std::regex(R"re(<input type="([a-z]+)" name="([^"]+)"(?: value="([^"]*)")?)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), inputs); it != std::sregex_iterator(); ++it) {
        // A hidden input with no value attribute leaves group 3 unmatched, which converts to an
        // empty string, so it is still sent, as "name=".
        if ((*it)[1] == "hidden") form.hidden[(*it)[2]] = (*it)[3];
        if ((*it)[1] == "text") form.textInputs.push_back((*it)[2]);
    }
    form.hasSubmit = html.find(R"(<button type="submit">)") != std::string::npos;
    return form;
}

// What a browser sends for the form with `code` typed into its text input.
std::string formBody(const PageForm& form, const std::string& code) {
    std::string body;
    // Hidden fields go out in the map's name order, each followed by "&", and the code goes to the
    // first text input. With hidden "id" and text input "otp", the body is "id=<encoded
    // id>&otp=<encoded code>". `at(0)` throws std::out_of_range when the page has no text input.
    for (const auto& [name, value] : form.hidden) body += name + "=" + sandbox::percentEncode(value) + "&";
    return body + form.textInputs.at(0) + "=" + sandbox::percentEncode(code);
}

// Adds charge, 3-D Secure and return-address helpers on top of the sandbox fixture's launch,
// client and server.
class SandboxCheckout : public SandboxTest {
protected:
    // Charges a card built by typedCard and hands back the reply or error through await. 3-D
    // Secure is requested unless told otherwise. The default amount of 250 is what the return
    // query later shows as "250.00".
    auto chargeCard(const std::string& number, bool enable3DS = true, double amount = 250) {
        return await<ChargeReply>([&](auto done) {
            PaymentInfo::shared().chargePayment(typedCard(number), 0, enable3DS, amount, nullptr, done);
        });
    }

    // Opens the 3-D Secure page of a charge reply, types the code and submits.
    httplib::Result passThreeDS(const ChargeReply& reply, const std::string& code) {
        // EXPECT rather than ASSERT, so a reply with no redirect still reaches value_or and yields
        // an empty address instead of stopping the helper.
        EXPECT_TRUE(reply && reply->nextAction && reply->nextAction->redirectUrl);
        auto address = reply->nextAction->redirectUrl.value_or("");
        // The redirect must start with the base URL followed by "sandbox/3ds/", which means the
        // base URL ends in a slash.
        EXPECT_EQ(address.rfind(server->baseURL() + "sandbox/3ds/", 0), 0u) << address;
        auto c = client();
        // Cutting at size minus one keeps that slash. With a 22-character base URL, substr(21)
        // yields "/sandbox/3ds/…", a path the local client can request.
        auto page = c.Get(address.substr(server->baseURL().size() - 1));
        EXPECT_TRUE(page);
        // A failed fetch is returned as is; returnQuery then gives an empty map for it, so later
        // lookups compare against empty strings.
        if (!page) return page;
        EXPECT_EQ(page->status, 200);
        auto form = readForm(page->body);
        EXPECT_EQ(form.method, "post");
        return c.Post(form.action, formBody(form, code), "application/x-www-form-urlencoded");
    }

    // Splits the Location header's query into a map; a name given twice keeps its last value. The
    // header must start with the test return address and "?". If it has no "?", find returns npos,
    // npos + 1 wraps to 0, and the whole header is parsed.
    static std::map<std::string, std::string> returnQuery(const httplib::Result& result) {
        std::map<std::string, std::string> items;
        if (!result) return items;
        auto location = result->get_header_value("Location");
        EXPECT_EQ(location.rfind(std::string(test::kReturnAddress) + "?", 0), 0u) << location;
        for (const auto& [name, value] : sandbox::parseQuery(location.substr(location.find('?') + 1)))
            items[name] = value;
        return items;
    }
};

// The method codes are compared as a vector, so their order is checked too, not just their
// presence. The first entry, the card method, must carry two extra fees.
TEST_F(SandboxCheckout, MerchantInformationOffersEveryPaymentMethodWithFees) {
    auto outcome = await<std::shared_ptr<Merchant>>([](auto done) { MerchantInfo::shared().getMerchantInfo(done); });
    ASSERT_FALSE(outcome.error);
    ASSERT_TRUE(outcome.record && outcome.record->paymentMethods);
    std::vector<std::string> codes;
    for (const auto& method : *outcome.record->paymentMethods) {
        codes.push_back(method->code.value_or(""));
        EXPECT_TRUE(method->enable.value_or(false));
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"PayUsingCC", "MWALLET", "DirIvUvado", "Installment", "VALU", "Loyalty",
                                               "CashOnDelivery", "CashAccount"}));
    const auto& card = (*outcome.record->paymentMethods)[0];
    ASSERT_TRUE(card->paymentMethodExtraFees);
    EXPECT_EQ(card->paymentMethodExtraFees->size(), 2u);
    ASSERT_TRUE(outcome.record->merchantInfo);
    EXPECT_EQ(outcome.record->merchantInfo->accountNumber, test::kMerchantCode);
}

TEST_F(SandboxCheckout, PaymentInitialisationAnswersWithASessionId) {
    // A launch with an empty signature: the payment is initialised, the charges sign themselves.
    SDKInitializeModel::shared().signature = "";
    auto outcome = await<std::optional<std::string>>(
        [](auto done) { PaymentInfo::shared().initPayment(250, std::string(), done); });
    ASSERT_FALSE(outcome.error) << outcome.error->message.value_or("");
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(outcome.record->rfind("PAY-", 0), 0u);
}

TEST_F(SandboxCheckout, TypedCardPassesThreeDSOnAPlainFormAndReturnsTheOutcome) {
    // Seeded with the card number, CVV, 3-D Secure code, secure key and customer token. The
    // signatures are added at the end because they are only known after the charge.
    test::SecretScan scan({"5123450000000008", "123", "123456", test::kSecureKey, test::kCustomerToken});
    launch("order-1", true);
    auto charge = chargeCard("5123450000000008");
    ASSERT_FALSE(charge.error) << charge.error->message.value_or("");
    EXPECT_EQ(charge.record->statusCode, 200);

    // The page is a plain form: a text input for the code, hidden inputs, a submit button, no scripts.
    auto c = client();
    auto address = charge.record->nextAction->redirectUrl.value_or("");
    // Same path derivation as passThreeDS. Fetching the page here does not use it up, since
    // passThreeDS fetches it again before posting.
    auto page = c.Get(address.substr(server->baseURL().size() - 1));
    ASSERT_TRUE(page);
    auto form = readForm(page->body);
    EXPECT_EQ(form.textInputs, std::vector<std::string>{"otp"});
    EXPECT_FALSE(form.hidden.empty());
    EXPECT_TRUE(form.hasSubmit);
    EXPECT_EQ(page->body.find("<script"), std::string::npos);
    EXPECT_NE(page->body.find("0008"), std::string::npos);

    auto submitted = passThreeDS(charge.record, "123456");
    ASSERT_TRUE(submitted);
    EXPECT_EQ(submitted->status, 302);
    auto outcome = returnQuery(submitted);
    EXPECT_EQ(outcome["statusCode"], "200");
    EXPECT_EQ(outcome["merchantRefNumber"], "order-1");
    EXPECT_EQ(outcome["paymentMethod"], "CARD");
    EXPECT_EQ(outcome["orderAmount"], "250.00");
    EXPECT_FALSE(outcome["referenceNumber"].empty());
    EXPECT_FALSE(outcome["razuzFee"].empty());
    // The returned signature must be exactly 64 characters.
    EXPECT_EQ(outcome["signature"].size(), 64u);

    // The page is used up.
    auto again = c.Get(address.substr(server->baseURL().size() - 1));
    ASSERT_TRUE(again);
    // After one submission the same page answers 404, so a 3-D Secure page takes a single answer.
    EXPECT_EQ(again->status, 404);

    // The payment is now known to the status check (signed in lower case),
    // by the order's reference only: the payment's own is another name space.
    auto status = await<ChargeReply>(
        [&](auto done) { PaymentInfo::shared().verifyPaymentStatus("order-1", 1, done); });
    ASSERT_FALSE(status.error) << status.error->message.value_or("");
    EXPECT_EQ(status.record->statusCode, 200);
    EXPECT_EQ(status.record->merchantRefNumber, "order-1");
    auto byPayment = await<ChargeReply>(
        [&](auto done) { PaymentInfo::shared().verifyPaymentStatus(outcome["referenceNumber"], 1, done); });
    ASSERT_TRUE(byPayment.error);
    EXPECT_EQ(byPayment.error->platformCode, "PAYMENT_NOT_FOUND");

    scan.addSecret(outcome["signature"]);
    if (charge.record->signature) scan.addSecret(*charge.record->signature);
    EXPECT_EQ(scan.findings(), "");
}

TEST_F(SandboxCheckout, ThreeDSPagesNameThePublicAddressWhenOneIsGiven) {
    // A proxy in front of the sandbox: its pages must send the person through it too.
    server->setPublicAddress("https://pay.proxy.example:8443");
    launch("order-proxy", true);
    auto charge = chargeCard("5123450000000008");
    ASSERT_FALSE(charge.error) << charge.error->message.value_or("");
    auto address = charge.record->nextAction->redirectUrl.value_or("");
    // With a public address set, the redirect starts with that origin instead of the server's base
    // URL.
    EXPECT_EQ(address.rfind("https://pay.proxy.example:8443/sandbox/3ds/", 0), 0u) << address;
    // The page is served under that path on the sandbox itself.
    auto page = client().Get(address.substr(std::string("https://pay.proxy.example:8443").size()));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
}

TEST_F(SandboxCheckout, ASecondSuccessfulChargeForTheSameReferenceIsRefused) {
    // Without 3-D Secure the charge completes at once, so there is no next action.
    auto first = chargeCard("4111111111111111", /*enable3DS=*/false);
    ASSERT_FALSE(first.error);
    EXPECT_EQ(first.record->statusCode, 200);
    EXPECT_FALSE(first.record->nextAction);

    // Both the same card and a different one, the latter with 3-D Secure requested, get 409. The
    // refusal follows the merchant reference, not the card.
    for (const char* number : {"4111111111111111", "5123450000000008"}) {
        auto second = chargeCard(number);
        ASSERT_TRUE(second.error) << number;
        EXPECT_EQ(second.error->errorCode, 409);
        EXPECT_EQ(second.error->message, "A payment was already made or requested for this merchant reference number");
    }
    // Another order of the same merchant is paid as usual.
    launch("order-2");
    EXPECT_FALSE(chargeCard("4111111111111111", false).error);
}

TEST_F(SandboxCheckout, RetriesAfterAFailedOrAbandonedThreeDSAreAccepted) {
    auto first = chargeCard("5123450000000008");
    ASSERT_FALSE(first.error);
    // A wrong code gives 403 and no referenceNumber, so the failed attempt is not a payment and
    // does not block a new charge.
    auto wrongCode = passThreeDS(first.record, "000000");
    auto failed = returnQuery(wrongCode);
    EXPECT_EQ(failed["statusCode"], "403");
    EXPECT_EQ(failed["statusDescription"], "3-D Secure authentication failed");
    EXPECT_EQ(failed.count("referenceNumber"), 0u);

    // The customer left this one without answering.
    auto abandoned = chargeCard("5123450000000008");
    ASSERT_FALSE(abandoned.error);

    auto retry = chargeCard("5123450000000008");
    ASSERT_FALSE(retry.error);
    EXPECT_EQ(returnQuery(passThreeDS(retry.record, "123456"))["statusCode"], "200");

    // The abandoned page, answered late, can no longer pay the order twice.
    EXPECT_EQ(returnQuery(passThreeDS(abandoned.record, "123456"))["statusCode"], "409");
}

TEST_F(SandboxCheckout, DeclinedAndMalformedCardsAreRefusedWithTheirReasons) {
    // "41111111" has eight digits and is refused as invalid. scan.record then checks that neither
    // error echoes the number, CVV or key.
    test::SecretScan scan({"4000000000000002", "41111111", "123", test::kSecureKey});
    struct Case {
        const char* number;
        int code;
        const char* message;
    };
    for (const auto& c : {Case{"4000000000000002", 402, "The card issuer declined the payment"},
                          Case{"41111111", 400, "The card number is not valid"}}) {
        auto outcome = chargeCard(c.number);
        ASSERT_TRUE(outcome.error) << c.number;
        EXPECT_EQ(outcome.error->errorCode, c.code);
        EXPECT_EQ(outcome.error->message, c.message);
        scan.record(outcome.error);
    }
    EXPECT_EQ(scan.findings(), "");
}

TEST_F(SandboxCheckout, ARequestSignedWithoutTheMerchantsKeyIsRefused) {
    // Each refusal uses a charge without 3-D Secure, so the 401 comes from the charge request
    // itself.
    auto expectRefused = [&](const char* what) {
        auto outcome = chargeCard("4111111111111111", false);
        ASSERT_TRUE(outcome.error) << what;
        EXPECT_EQ(outcome.error->errorCode, 401) << what;
        EXPECT_EQ(outcome.error->message, "The request signature does not match") << what;
    };
    // A launch signature that is not the digest of this request.
    SDKInitializeModel::shared().signature = "0123456789ABCDEF";
    expectRefused("launch signature");
    // A wrong secure key.
    launch("order-1");
    SDKInitializeModel::shared().merchant->secureKey = "not-the-key";
    expectRefused("wrong key");

    // The status check takes lower-case digits only.
    auto c = client();
    nlohmann::json body{{"orderRefNo", "order-1"}, {"merchantAccount", test::kMerchantCode}, {"lang", "en-gb"}};
    // The status-check signature is the digest of order reference, merchant code, language and
    // secure key, in that order. Passing true to digest is expected to be refused with 401.
    body["signature"] =
        sandbox::digest(std::string("order-1") + test::kMerchantCode + "en-gb" + test::kSecureKey, true);
    auto upper =
        c.Post("/zidedova-api/api/mobile-wallet/check-payment?source=SDK_IOS", body.dump(), "application/json");
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->status, 401);
}

TEST_F(SandboxCheckout, BadRequestsGetTheErrorBodyAndTheSandboxKeepsServing) {
    struct Case {
        const char* method;
        const char* path;
        const char* body;
        int status;
    };
    auto c = client();
    // Status codes by case: unparsable JSON and a JSON array give 400, a numeric merchantCode
    // gives 404, a string amount with a null signature gives 401, and an unknown route or method
    // gives 404. A page number at the 64-bit maximum still gives 200, a 1e300 voucher amount gives
    // 400, and an unknown 3-D Secure page gives 404.
    for (const auto& bad : {Case{"POST", "/zidedova-api/api/payments/charge", "{not json", 400},
                            Case{"POST", "/zidedova-api/api/payments/charge", "[1,2]", 400},
                            Case{"POST", "/zidedova-api/api/payments/charge", R"({"merchantCode":7})", 404},
                            Case{"POST", "/zidedova-api/api/payments/charge",
                                 R"({"merchantCode":"sandbox-merchant","amount":"ten","signature":null})", 401},
                            Case{"GET", "/zidedova-api/api/no-such-thing", "", 404},
                            Case{"DELETE", "/zidedova-api/api/payments/charge", "", 404},
                            Case{"GET",
                                 "/zidedova-api/api/merchant/promo/customer-points"
                                 "?merchantAccNo=sandbox-merchant&mobileNo=01001234567&page=9223372036854775807",
                                 "", 200},
                            Case{"POST", "/zidedova-api/api/merchant/promo/vouchers/buy",
                                 R"({"merchantAccountNumber":"sandbox-merchant","customerIdentifier":"01001234567",
                                     "offerId":1,"voucherAmount":1e300})",
                                 400},
                            Case{"POST", "/sandbox/3ds/unknown", "otp=1", 404}}) {
        httplib::Request request;
        request.method = bad.method;
        request.path = bad.path;
        request.body = bad.body;
        request.set_header("Content-Type", "application/json");
        auto reply = c.send(request);
        ASSERT_TRUE(reply) << bad.path;
        EXPECT_EQ(reply->status, bad.status) << bad.method << " " << bad.path << " " << bad.body;
        // Sandbox pages and the 200 case carry no error body, so only the remaining cases are
        // decoded as ErrorObject.
        if (std::string(bad.path).rfind("/sandbox/", 0) == 0 || bad.status == 200) continue;  // not an error body
        auto error = ErrorObject::fromJson(json::Json::parse(reply->body, nullptr, false));
        ASSERT_TRUE(error) << reply->body;
        EXPECT_EQ(error->errorCode(), bad.status);
        EXPECT_FALSE(error->errorMessage().empty());
    }
    // A normal service call after all the bad requests shows the sandbox still answers.
    auto outcome = await<std::shared_ptr<Merchant>>([](auto done) { MerchantInfo::shared().getMerchantInfo(done); });
    EXPECT_FALSE(outcome.error);
}

}  // namespace
