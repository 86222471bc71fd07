/*
 * Checks the CustomerLoyaltyInfo record in three ways: strict JSON decoding that checks the type
 * of each field, encoding that writes only present fields in a fixed key order, and the two
 * wallet-account lookups. fullCustomer carries fullAccount as its only walletAccounts element, so
 * one round trip covers both record types. withAccounts builds records directly, so the lookup
 * cases do not depend on decoding.
 */
#include <gtest/gtest.h>

#include "tests/support/DecodeCases.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {
// A wallet account with each key set. It is spliced whole into fullCustomer, so its key order must
// match the encoder's order for the round trip in EncodesPresentFieldsInOrder to compare equal.
const std::string fullAccount =
    R"({"accountTypeCode":"LYA","accountId":"A1","accountNumber":"100200300","accountNumberEncrypted":"enc",)"
    R"("accountAlias":"Points","currencyCode":"EGP","enabled":true,"balance":1250.5,"accountStatusCode":"ACTIVE",)"
    R"("id":7,"name":"Points","selected":false,"enable":true,"monetaryValue":"125.05","minRedemptionPoints":"100"})";

const std::string fullCustomer =
    R"({"id":42,"customerName":"Customer","totalOrdersCount":3,"totalOrdersAmt":900.5,"creditCardEnabled":true,)"
    R"("birthDate":"1990-01-01","walletAccounts":[)" +
    fullAccount +
    R"(],"customerTypeCode":"REG","gender":"F","notificationsPreferredLang":"en","token":"tkn",)"
    R"("statusCode":"200","statusLabel":"Active","generatedInvitationCode":"INV1",)"
    R"("customerAddresses":[{"id":5,"address":"Cairo $#!$ Nasr City","default":true,"receiverName":"R"}],)"
    R"("cif":"C1","userName":"user","mobileNumber":"010","email":"c@example.com","merchantAccountNumber":"4000",)"
    R"("userType":"CUSTOMER"})";

// Ids count up from 1 in list order, so {"SDA","LYA","LYA"} gives SDA id 1 and the two LYA
// accounts ids 2 and 3; the expected ids in the lookup cases rely on this numbering.
CustomerLoyaltyInfo withAccounts(std::initializer_list<const char*> codes) {
    CustomerLoyaltyInfo info;
    // emplace makes the list present even when codes is empty, which is what separates the
    // withAccounts({}) case from noList, whose list stays absent.
    info.walletAccounts.emplace();
    int64_t id = 0;
    for (const char* code : codes) {
        WalletAccounts account;
        // A null code leaves accountTypeCode absent, so that slot can never match a lookup.
        if (code) account.accountTypeCode = code;
        account.id = ++id;
        info.walletAccounts->push_back(account);
    }
    return info;
}
}  // namespace

TEST(CustomerLoyaltyInfo, DecodesByTheStrictRules) {
    // Cases with one text must decode: an empty object, an unknown key "x", and null lists. Each
    // paired case puts one wrong JSON kind at one key and names that key's path, with an array
    // index where one applies; for example the string "42" for the numeric id fails at "id".
    expectDecodeCases<CustomerLoyaltyInfo>({
        {fullCustomer},
        {R"({})"},
        {R"({"statusCode":"200","walletAccounts":[{"monetaryValue":"10"}],"customerAddresses":[],"x":1})"},
        {R"({"walletAccounts":null,"customerAddresses":null})"},
        {R"(null)", ""},
        {R"({"statusCode":200})", "statusCode"},
        {R"({"id":"42"})", "id"},
        {R"({"creditCardEnabled":"true"})", "creditCardEnabled"},
        {R"({"walletAccounts":{}})", "walletAccounts"},
        {R"({"walletAccounts":[{"accountTypeCode":"LYA"},{"monetaryValue":10}]})", "walletAccounts[1].monetaryValue"},
        {R"({"walletAccounts":[{"minRedemptionPoints":100}]})", "walletAccounts[0].minRedemptionPoints"},
        {R"({"walletAccounts":[{"balance":"5"}]})", "walletAccounts[0].balance"},
        {R"({"walletAccounts":[null]})", "walletAccounts[0]"},
        {R"({"customerAddresses":[{"id":"5"}]})", "customerAddresses[0].id"},
        {R"({"customerAddresses":[null]})", "customerAddresses[0]"},
    });

    auto info = json::decodeText<CustomerLoyaltyInfo>(fullCustomer);
    ASSERT_TRUE(info && info->customerAddresses);
    ASSERT_EQ(info->customerAddresses->size(), 1u);
    // The address key "default" fills isDefaultAddress. Addresses are reached through -> and
    // wallet accounts through ., so the two lists hold different element kinds.
    EXPECT_EQ(info->customerAddresses->at(0)->isDefaultAddress, true);
    EXPECT_EQ(info->customerAddresses->at(0)->receiverName, "R");
    // monetaryValue stays text; a JSON number there is one of the rejected cases above.
    EXPECT_EQ(info->walletAccounts->at(0).monetaryValue, "125.05");
}

TEST(CustomerLoyaltyInfo, EncodesPresentFieldsInOrder) {
    // An equal comparison with the compacted input means the encoder writes the keys in the same
    // order fullCustomer lists them.
    EXPECT_EQ(reencode<CustomerLoyaltyInfo>(fullCustomer), compact(fullCustomer));
    EXPECT_EQ(json::encode(CustomerLoyaltyInfo{}).dump(), "{}");

    // balance is assigned before accountTypeCode, yet accountTypeCode is written first: the output
    // order comes from the record's key order, not from the order of assignment.
    WalletAccounts points;
    points.balance = 12.5;
    points.accountTypeCode = "LYA";
    EXPECT_EQ(json::encode(points).dump(), R"({"accountTypeCode":"LYA","balance":12.5})");
}

TEST(CustomerLoyaltyInfo, AccountLookupsTakeTheFirstExactCode) {
    struct Case {
        CustomerLoyaltyInfo info;
        std::optional<int64_t> loyaltyId;
        std::optional<int64_t> cashId;
    };
    CustomerLoyaltyInfo noList;
    const Case cases[] = {
        {noList, std::nullopt, std::nullopt},
        {withAccounts({}), std::nullopt, std::nullopt},
        {withAccounts({"SDA", "LYA", "LYA"}), 2, 1},
        {withAccounts({nullptr, "lya", "LYA ", " SDA", "sda"}), std::nullopt, std::nullopt},
        {withAccounts({nullptr, "LYA"}), 2, std::nullopt},
    };
    for (const auto& c : cases) {
        auto loyalty = c.info.loyaltyAccount();
        auto cash = c.info.cashBalanceAccount();
        // An empty result and an account without an id both compare as nullopt here.
        EXPECT_EQ(loyalty ? loyalty->id : std::nullopt, c.loyaltyId);
        EXPECT_EQ(cash ? cash->id : std::nullopt, c.cashId);
    }

    // Only the code counts: a disabled points account is still the points account.
    auto disabled = json::decodeText<CustomerLoyaltyInfo>(
        R"({"walletAccounts":[{"accountTypeCode":"LYA","enabled":false,"enable":false,"balance":0}]})");
    // enabled and enable are both false, yet the account is still returned.
    ASSERT_TRUE(disabled);
    ASSERT_TRUE(disabled->loyaltyAccount());
    EXPECT_EQ(disabled->loyaltyAccount()->enabled, false);
}
