/*
 * Declares the tokenization body, which its constructor builds from a CardDetailsModel and the
 * launch state. keyTable names the expiry keys expiryYear and expiryMonth, unlike the card model's
 * cardExpiryYear and cardExpiryMonth, so the values change key on the way from the card entry to
 * this body.
 */
#pragma once
// The body that saves a new card for the customer and obtains its token. It
// carries no signature.

#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/CardDetailsModel.h"

namespace zidedova {

class CardTokenizationParams {
public:
    CardTokenizationParams() = default;  // for decoding
    // card may be null, and then every card field goes out as the empty text. isDefault is copied
    // as given and stays unset when nullopt.
    CardTokenizationParams(const std::shared_ptr<CardDetailsModel>& card, std::optional<bool> isDefault);

    std::optional<std::string> merchantCode;
    std::optional<std::string> customerProfileId;
    std::optional<std::string> customerMobile;
    std::optional<std::string> customerEmail;
    std::optional<std::string> cardNumber;
    std::optional<std::string> expiryYear;
    std::optional<std::string> expiryMonth;
    std::optional<std::string> cvv;
    // This is the only member taken directly from a constructor argument, in the initializer list.
    std::optional<bool> isDefault;

    static auto keyTable() {
        using M = CardTokenizationParams;
        return std::tuple{json::field("merchantCode", &M::merchantCode),
                          json::field("customerProfileId", &M::customerProfileId),
                          json::field("customerMobile", &M::customerMobile),
                          json::field("customerEmail", &M::customerEmail),
                          json::field("cardNumber", &M::cardNumber),
                          json::field("expiryYear", &M::expiryYear),
                          json::field("expiryMonth", &M::expiryMonth),
                          json::field("cvv", &M::cvv),
                          json::field("isDefault", &M::isDefault)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CardTokenizationParams);

}  // namespace zidedova
