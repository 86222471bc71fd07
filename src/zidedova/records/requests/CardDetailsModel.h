#pragma once
// The four values of a card typed on the add-card screen, carried unchanged
// from the card entry to the tokenization body.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/platform/json/KeyTable.h"

namespace zidedova {

class CardDetailsModel {
public:
    CardDetailsModel() = default;  // for decoding
    CardDetailsModel(std::optional<std::string> card_number, std::optional<std::string> cardExpiryMonth,
                     std::optional<std::string> cardExpiryYear, std::optional<std::string> cvv)
        : cardNumber(std::move(card_number)),
          cardExpiryMonth(std::move(cardExpiryMonth)),
          cardExpiryYear(std::move(cardExpiryYear)),
          cvv(std::move(cvv)) {}

    std::optional<std::string> cardNumber;
    std::optional<std::string> cardExpiryMonth;
    std::optional<std::string> cardExpiryYear;
    std::optional<std::string> cvv;

    static auto keyTable() {
        using M = CardDetailsModel;
        return std::tuple{json::field("cardNumber", &M::cardNumber),
                          json::field("cardExpiryMonth", &M::cardExpiryMonth),
                          json::field("cardExpiryYear", &M::cardExpiryYear), json::field("cvv", &M::cvv)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CardDetailsModel);

}  // namespace zidedova
