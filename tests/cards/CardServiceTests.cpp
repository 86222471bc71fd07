/*
 * Tests the saved-card operations of the shared CardInfo object (listing, saving and deleting
 * cards) against the fixture's fake server. Each test routes a canned reply for a method on
 * kCardTokenPath, starts a call whose callback fills a small result struct, and waits for the
 * callback before checking it. Checks cover the callback values, the requests the server recorded,
 * and the list kept in CardInfo::shared().savedCards. The tests share state through CardInfo,
 * SDKInitializeModel and RazuzSDKConfigurationManager singletons, so a test that changes the
 * customer or the server address changes what later calls in that test send.
 */
#include <gtest/gtest.h>

#include "tests/cards/CardsFixture.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/records/requests/CardDetailsModel.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

using CardService = CardsTest;

// Collects a list callback: calls counts invocations, so a test can assert the callback ran
// exactly once, and cards and error keep what it was given.
struct ListResult {
    int calls = 0;
    std::optional<std::vector<SavedCard>> cards;
    std::shared_ptr<RazuzError> error;
};

// Collects a save callback in the same way; reply is the parsed save response, including any next
// action.
struct SaveResult {
    int calls = 0;
    std::shared_ptr<CardDetails> reply;
    std::shared_ptr<RazuzError> error;
};

// Collects a delete callback; status stays empty when the callback gives no status, as in a failed
// deletion.
struct DeleteResult {
    int calls = 0;
    std::optional<RazuzSDKStatusCode> status;
    std::shared_ptr<RazuzError> error;
};

}  // namespace

// Without a launch signature, the signature is the upper-case hex digest of merchant code,
// customer profile id and key concatenated in that order, here "M1C1key-9".
TEST_F(CardService, ListAsksWithMerchantCustomerAndComputedSignatureAndKeepsTheCards) {
    // The second card has only a token and a creation date, so the reply must parse when fields
    // are missing.
    server.route("GET", kCardTokenPath,
                 FakeReply::json(200, cardsReply(R"([{"token":"t1","lastFourDigits":"1111","brand":"Visa Card"},
                                                     {"token":"t2","creationDate":17}])")));
    ListResult result;
    CardInfo::shared().getSavedCards([&](auto cards, auto error) {
        ++result.calls;
        result.cards = std::move(cards);
        result.error = std::move(error);
    });
    // The callback arrives asynchronously, so the test waits on the call count before checking
    // anything.
    waitUntil([&] { return result.calls > 0; });

    EXPECT_EQ(result.calls, 1);
    EXPECT_FALSE(result.error);
    ASSERT_TRUE(result.cards);
    ASSERT_EQ(result.cards->size(), 2u);
    EXPECT_EQ((*result.cards)[0].lastFourDigits, "1111");
    EXPECT_EQ((*result.cards)[1].creationDate, 17);
    // A successful list is also kept on the shared object, not only handed to the callback.
    ASSERT_TRUE(CardInfo::shared().savedCards);
    EXPECT_EQ(CardInfo::shared().savedCards->size(), 2u);

    auto sent = lastRequest();
    EXPECT_EQ(sent.method, "GET");
    // Query items must appear in this order: merchantCode, customerProfileId, signature.
    EXPECT_EQ(sent.query, "merchantCode=M1&customerProfileId=C1&signature=" + upperHexDigest("M1C1key-9"));
    EXPECT_EQ(sent.header("Authorization"), "Bearer bearer-1");
}

// A signature set at launch replaces the computed one, unchanged, for the list and for each
// deletion, even though deletions would otherwise sign over the token too.
TEST_F(CardService, ALaunchSignatureSignsTheListAndEveryDeletionUnchanged) {
    setLaunchState("merchant-sig");
    server.route("GET", kCardTokenPath, FakeReply::json(200, cardsReply("[]")));
    server.route("DELETE", kCardTokenPath, FakeReply::json(200, R"({"statusCode":200})"));
    int done = 0;
    CardInfo::shared().getSavedCards([&](auto, auto) { ++done; });
    // Both deletions and the list run at once; done reaches 3 only after all three callbacks.
    for (const char* token : {"a", "b"}) {
        SavedCard card;
        card.token = token;
        CardInfo::shared().deleteCard(card, [&](auto, auto) { ++done; });
    }
    waitUntil([&] { return done == 3; });

    std::vector<std::string> queries;
    for (const auto& sent : server.requests()) queries.push_back(sent.method + " " + sent.query);
    // Sorted because the three requests may reach the server in any order.
    std::sort(queries.begin(), queries.end());
    EXPECT_EQ(queries, (std::vector<std::string>{
                           "DELETE merchantCode=M1&customerProfileId=C1&signature=merchant-sig&cardToken=a",
                           "DELETE merchantCode=M1&customerProfileId=C1&signature=merchant-sig&cardToken=b",
                           "GET merchantCode=M1&customerProfileId=C1&signature=merchant-sig",
                       }));
}

// Deletion appends cardToken after the signature, and a computed signature includes the token
// between the customer id and the key.
TEST_F(CardService, DeleteSendsItsQueryInOrderAndSignsTheToken) {
    server.route("DELETE", kCardTokenPath, FakeReply::json(200, R"({"statusCode":200})"));
    struct Case {
        const char* name;
        std::optional<std::string> launchSignature;
        std::optional<SavedCard> card;
        std::string expectedQuery;
    };
    SavedCard withToken;
    withToken.token = "tok-7";
    SavedCard withoutToken;
    const std::string base = "merchantCode=M1&customerProfileId=C1&signature=";
    // An empty launch signature counts as none and the signature is computed. A card with no
    // token, or no card at all, signs over "M1C1key-9" and sends an empty cardToken.
    const std::vector<Case> cases{
        {"computed", std::nullopt, withToken, base + upperHexDigest("M1C1tok-7key-9") + "&cardToken=tok-7"},
        {"empty launch signature is computed", std::string(""), withToken,
         base + upperHexDigest("M1C1tok-7key-9") + "&cardToken=tok-7"},
        {"card without a token", std::nullopt, withoutToken, base + upperHexDigest("M1C1key-9") + "&cardToken="},
        {"no card", std::nullopt, std::nullopt, base + upperHexDigest("M1C1key-9") + "&cardToken="},
        {"launch signature", std::string("sig"), withToken, base + "sig&cardToken=tok-7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Launch state and recorded requests are reset per case so lastRequest belongs to this
        // case and no earlier signature leaks in.
        setLaunchState(c.launchSignature);
        server.clearRequests();
        DeleteResult result;
        CardInfo::shared().deleteCard(c.card, [&](auto status, auto error) {
            ++result.calls;
            result.status = status;
            result.error = std::move(error);
        });
        waitUntil([&] { return result.calls > 0; });
        EXPECT_EQ(result.calls, 1);
        EXPECT_EQ(result.status, RazuzSDKStatusCode::success);
        EXPECT_FALSE(result.error);
        EXPECT_EQ(lastRequest().method, "DELETE");
        EXPECT_EQ(lastRequest().query, c.expectedQuery);
    }
}

// Characters &, =, # and + inside values must not split or end the query.
TEST_F(CardService, QueryValuesAreEncodedOnceAndCannotAddItems) {
    // A profile id and a token with query syntax in them stay one value each.
    SDKInitializeModel::shared().customer->customerProfileId = "C1&x=1#f+";
    server.route("DELETE", kCardTokenPath, FakeReply::json(200, R"({"statusCode":200})"));
    SavedCard card;
    card.token = "t=1&cardToken=other";
    int done = 0;
    CardInfo::shared().deleteCard(card, [&](auto, auto) { ++done; });
    waitUntil([&] { return done == 1; });

    // The digest covers the raw values, while the query carries them percent-encoded.
    const std::string signature = upperHexDigest("M1C1&x=1#f+t=1&cardToken=otherkey-9");
    EXPECT_EQ(lastRequest().query, "merchantCode=M1&customerProfileId=C1%26x%3D1%23f%2B&signature=" + signature +
                                       "&cardToken=t%3D1%26cardToken%3Dother");
    // The list URL is the server's base URL plus "zidedova-api/api/cards/cardToken" and the same
    // encoded query.
    EXPECT_EQ(makeSavedCardsURL(), server.baseURL() +
                                       "zidedova-api/api/cards/cardToken?merchantCode=M1&"
                                       "customerProfileId=C1%26x%3D1%23f%2B&signature=" +
                                       upperHexDigest("M1C1&x=1#f+key-9"));
}

// With no customer, customerProfileId is sent empty and the signature covers only "M1key-9".
TEST_F(CardService, NoCustomerSignsOverMerchantAndKeyAlone) {
    SDKInitializeModel::shared().customer = nullptr;
    EXPECT_EQ(makeSavedCardsURL(), server.baseURL() +
                                       "zidedova-api/api/cards/cardToken?merchantCode=M1&"
                                       "customerProfileId=&signature=" +
                                       upperHexDigest("M1key-9"));
    // When the server address cannot form a URL, both URL builders return an empty string.
    RazuzSDKConfigurationManager::shared().serverAddress = "not a url";
    EXPECT_EQ(makeSavedCardsURL(), "");
    EXPECT_EQ(makeDeleteCardURL("t"), "");
}

// Saving posts a JSON body and returns the saved card along with any next action, such as a
// redirect.
TEST_F(CardService, SaveSendsTheCardAndTheDefaultFlagOnlyWhenGiven) {
    server.route("POST", kCardTokenPath,
                 FakeReply::json(200, R"({"statusCode":200,"card":{"token":"new","lastFourDigits":"4242"},
                                          "nextAction":{"redirectUrl":"https://issuer/3ds","type":"REDIRECT"}})"));
    // Three runs: isDefault true, false, and not given.
    for (std::optional<bool> isDefault :
         {std::optional<bool>(true), std::optional<bool>(false), std::optional<bool>()}) {
        SCOPED_TRACE(isDefault ? (*isDefault ? "default" : "not default") : "absent");
        server.clearRequests();
        SaveResult result;
        // Constructor arguments are number, month, year and cvv, matching expiryMonth "04" and
        // expiryYear "27" below.
        auto card = std::make_shared<CardDetailsModel>("4242 4242 4242 4242", "04", "27", "123");
        CardInfo::shared().saveCard(card, isDefault, [&](auto reply, auto error) {
            ++result.calls;
            result.reply = std::move(reply);
            result.error = std::move(error);
        });
        waitUntil([&] { return result.calls > 0; });
        EXPECT_EQ(result.calls, 1);
        ASSERT_TRUE(result.reply);
        EXPECT_EQ(result.reply->cardDetails->token, "new");
        ASSERT_TRUE(result.reply->nextAction);
        EXPECT_EQ(result.reply->nextAction->redirectUrl, "https://issuer/3ds");

        auto sent = lastRequest();
        EXPECT_EQ(sent.method, "POST");
        // Everything travels in the body; a save sends no query string.
        EXPECT_EQ(sent.query, "");
        nlohmann::json expected{{"merchantCode", "M1"},
                                {"customerProfileId", "C1"},
                                {"customerMobile", "01000000000"},
                                {"customerEmail", "mona@example.com"},
                                {"cardNumber", "4242 4242 4242 4242"},
                                {"expiryYear", "27"},
                                {"expiryMonth", "04"},
                                {"cvv", "123"}};
        // isDefault appears in the body only when a value was given, so the absent case must not
        // contain the key at all.
        if (isDefault) expected["isDefault"] = *isDefault;
        EXPECT_EQ(nlohmann::json::parse(sent.body), expected);
    }
    EXPECT_FALSE(CardInfo::shared().savedCards);  // a save does not touch the kept list
}

// Each failing reply must reach the list and save callbacks once with an error and no result.
TEST_F(CardService, EveryFailedReplyEndsTheCallOnceWithAnError) {
    struct Case {
        const char* name;
        FakeReply reply;
        std::optional<int64_t> code;
        std::optional<std::string> message;
    };
    // A server status and description, from an error reply or from a failure statusCode inside a
    // 200 body, become the error's code and message. Bodies that cannot be parsed, including no
    // body or a field of the wrong type, give code 102 and "Response could not be parsed".
    const std::vector<Case> cases{
        {"server error body", FakeReply::json(500, R"({"statusCode":500,"statusDescription":"Card refused"})"), 500,
         "Card refused"},
        {"failure status in a 200 body", FakeReply::json(200, R"({"statusCode":401,"description":"Nope"})"), 401,
         "Nope"},
        {"not json", FakeReply::text(200, "<html/>"), 102, "Response could not be parsed"},
        {"wrong kind of field", FakeReply::json(200, R"({"cards":[{"creationDate":"x"}]})"), 102,
         "Response could not be parsed"},
        {"no body", FakeReply::empty(200), 102, "Response could not be parsed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeds one kept card so the test can show that a failure leaves the kept list alone.
        CardInfo::shared().savedCards = std::vector<SavedCard>{SavedCard{}};
        // The same reply is routed for GET and POST so both paths are judged against one
        // expectation.
        server.route("GET", kCardTokenPath, c.reply);
        server.route("POST", kCardTokenPath, c.reply);
        ListResult list;
        SaveResult save;
        CardInfo::shared().getSavedCards([&](auto cards, auto error) {
            ++list.calls;
            list.cards = std::move(cards);
            list.error = std::move(error);
        });
        CardInfo::shared().saveCard(std::make_shared<CardDetailsModel>(), std::nullopt, [&](auto reply, auto error) {
            ++save.calls;
            save.reply = std::move(reply);
            save.error = std::move(error);
        });
        waitUntil([&] { return list.calls > 0 && save.calls > 0; });
        EXPECT_EQ(list.calls, 1);
        EXPECT_EQ(save.calls, 1);
        EXPECT_FALSE(list.cards);
        EXPECT_FALSE(save.reply);
        // Both operations must report the same code and message.
        for (const auto& error : {list.error, save.error}) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->errorCode, c.code);
            EXPECT_EQ(error->message, c.message);
        }
        ASSERT_TRUE(CardInfo::shared().savedCards);  // the kept list survives a failure
        EXPECT_EQ(CardInfo::shared().savedCards->size(), 1u);
    }

    // A deletion that fails, and one whose server cannot be reached.
    server.route("DELETE", kCardTokenPath, FakeReply::json(404, R"({"statusDescription":"No such card"})"));
    // A failed deletion gives no status and an error whose message comes from statusDescription.
    DeleteResult removed;
    CardInfo::shared().deleteCard(SavedCard{}, [&](auto status, auto error) {
        ++removed.calls;
        removed.status = status;
        removed.error = std::move(error);
    });
    waitUntil([&] { return removed.calls > 0; });
    EXPECT_EQ(removed.calls, 1);
    EXPECT_FALSE(removed.status);
    ASSERT_TRUE(removed.error);
    EXPECT_EQ(removed.error->message, "No such card");

    // A loopback port that is not expected to answer makes the request fail before any reply
    // arrives.
    RazuzSDKConfigurationManager::shared().serverAddress = "http://127.0.0.1:1/";
    ListResult unreachable;
    CardInfo::shared().getSavedCards([&](auto cards, auto error) {
        ++unreachable.calls;
        unreachable.error = std::move(error);
    });
    waitUntil([&] { return unreachable.calls > 0; });
    EXPECT_EQ(unreachable.calls, 1);
    ASSERT_TRUE(unreachable.error);
    // Transport failures are marked with networkError rather than a server code.
    EXPECT_TRUE(unreachable.error->networkError);
}

// A successful reply with no cards field yields no list and no error, and it clears the kept list
// instead of keeping the old one.
TEST_F(CardService, AListReplyWithoutCardsGivesAnAbsentListAndForgetsTheKeptOne) {
    CardInfo::shared().savedCards = std::vector<SavedCard>{SavedCard{}};
    server.route("GET", kCardTokenPath, FakeReply::json(200, R"({"statusCode":200})"));
    ListResult result;
    CardInfo::shared().getSavedCards([&](auto cards, auto error) {
        ++result.calls;
        result.cards = std::move(cards);
        result.error = std::move(error);
    });
    waitUntil([&] { return result.calls > 0; });
    EXPECT_FALSE(result.cards);
    EXPECT_FALSE(result.error);
    EXPECT_FALSE(CardInfo::shared().savedCards);
}

// resetSharedState also drops the kept list, so no test inherits another test's cards.
TEST_F(CardService, TheKeptListGoesWithTheSharedState) {
    CardInfo::shared().savedCards = std::vector<SavedCard>{SavedCard{}};
    resetSharedState();
    EXPECT_FALSE(CardInfo::shared().savedCards);
}
