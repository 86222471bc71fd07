/*
 * A request record with six optional fields and a key table; its coding is declared here and built
 * by the define macro.
 */
#pragma once
// The body that buys one of the programme's voucher offers with points.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/responses/CustomerLoyaltyInfo.h"

namespace zidedova {

class CreateVoucherModel {
public:
    std::optional<int64_t> loyaltyProgramID;
    std::optional<int64_t> offerID;
    // A whole number, so a fractional amount cannot be sent.
    std::optional<int64_t> voucherAmount;
    std::optional<std::string> customerIdentifier;
    std::optional<std::string> merchantAccountNumber;
    std::optional<WalletAccounts> walletAccount;  // the customer's points account, sent whole

    CreateVoucherModel() = default;  // for the decoder
    // The integer ids are copied; the strings and the wallet account are moved in from the
    // by-value parameters.
    CreateVoucherModel(std::optional<int64_t> loyaltyProgramID, std::optional<int64_t> offerID,
                       std::optional<int64_t> voucherAmount, std::optional<std::string> customerIdentifier,
                       std::optional<std::string> merchantAccountNumber, std::optional<WalletAccounts> walletAccount)
        : loyaltyProgramID(loyaltyProgramID),
          offerID(offerID),
          voucherAmount(voucherAmount),
          customerIdentifier(std::move(customerIdentifier)),
          merchantAccountNumber(std::move(merchantAccountNumber)),
          walletAccount(std::move(walletAccount)) {}

    static auto keyTable() {
        // The JSON keys spell Id with a lower-case d, unlike the loyaltyProgramID and offerID
        // members.
        return std::tuple{json::field("loyaltyProgramId", &CreateVoucherModel::loyaltyProgramID),
                          json::field("offerId", &CreateVoucherModel::offerID),
                          json::field("voucherAmount", &CreateVoucherModel::voucherAmount),
                          json::field("customerIdentifier", &CreateVoucherModel::customerIdentifier),
                          json::field("merchantAccountNumber", &CreateVoucherModel::merchantAccountNumber),
                          json::field("walletAccount", &CreateVoucherModel::walletAccount)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CreateVoucherModel);

}  // namespace zidedova
