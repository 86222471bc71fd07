/*
 * Checks CreateVoucherModel, the voucher purchase body. The six-argument constructor fills the
 * fields that are encoded in wire-key order, absent arguments drop their keys, the wallet account
 * is written as a nested object, and decoding reads only the exact keys that encoding writes.
 */
#include <gtest/gtest.h>

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/loyalty/CreateVoucherModel.h"

using namespace zidedova;

namespace {
// Sets all five wallet fields so that the nested object shows every key; balance set from the
// integer 1500 encodes as 1500.0.
WalletAccounts pointsAccount() {
    WalletAccounts account;
    account.accountTypeCode = "LYA";
    account.accountNumber = "100200";
    account.balance = 1500;
    account.id = 4;
    account.monetaryValue = "150.0";
    return account;
}
}  // namespace

TEST(VoucherPurchase, EncodesTheBodyUnderItsWireKeys) {
    CreateVoucherModel full(7, 11, 100, "01000000000", "M-1", pointsAccount());
    EXPECT_EQ(json::encode(full).dump(),
              R"({"loyaltyProgramId":7,"offerId":11,"voucherAmount":100,"customerIdentifier":"01000000000",)"
              R"("merchantAccountNumber":"M-1","walletAccount":{"accountTypeCode":"LYA","accountNumber":"100200",)"
              R"("balance":1500.0,"id":4,"monetaryValue":"150.0"}})");

    CreateVoucherModel partial(std::nullopt, 11, std::nullopt, std::nullopt, std::nullopt, WalletAccounts{});
    // An empty but present WalletAccounts still encodes as "{}", while the four absent optionals
    // vanish.
    EXPECT_EQ(json::encode(partial).dump(), R"({"offerId":11,"walletAccount":{}})");
}

TEST(VoucherPurchase, DecodesTheSameKeysOnly) {
    // "loyaltyProgramID" and "offerID" differ in case from the wire keys and are ignored, so only
    // "offerId" supplies 12, even though the member is named offerID.
    auto decoded = json::decodeText<CreateVoucherModel>(
        R"({"loyaltyProgramID":7,"offerID":11,"offerId":12,"walletAccount":{"accountTypeCode":"LYA"}})");
    ASSERT_TRUE(decoded);
    EXPECT_FALSE(decoded->loyaltyProgramID);
    EXPECT_EQ(decoded->offerID, 12);
    EXPECT_EQ(decoded->walletAccount->accountTypeCode, "LYA");
    // A string where a number belongs fails the record, at the top level and inside the nested
    // wallet account alike.
    EXPECT_FALSE(json::decodeText<CreateVoucherModel>(R"({"voucherAmount":"100"})"));
    EXPECT_FALSE(json::decodeText<CreateVoucherModel>(R"({"walletAccount":{"balance":"1"}})"));
}
