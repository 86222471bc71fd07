#pragma once
// A tokenized card of the customer and the reply of the card-token calls.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

namespace zidedova {

// May carry a typed card's number and CVV: its only text form masks them.
struct SavedCard {
    std::optional<std::string> brand;
    std::optional<int64_t> creationDate;
    std::optional<std::string> lastFourDigits;
    std::optional<std::string> token;
    std::optional<std::string> cardNumber;
    std::optional<std::string> cardExpiryMonth;
    std::optional<std::string> cardExpiryYear;
    std::optional<std::string> cvv;

    static auto keyTable() {
        return std::tuple{json::field("brand", &SavedCard::brand),
                          json::field("creationDate", &SavedCard::creationDate),
                          json::field("lastFourDigits", &SavedCard::lastFourDigits),
                          json::field("token", &SavedCard::token),
                          json::field("cardNumber", &SavedCard::cardNumber),
                          json::field("cardExpiryMonth", &SavedCard::cardExpiryMonth),
                          json::field("cardExpiryYear", &SavedCard::cardExpiryYear),
                          json::field("cvv", &SavedCard::cvv)};
    }

    // For logs and test output: the number shows its last four digits only,
    // the CVV and the token not at all.
    std::string description() const;
};
ZIDEDOVA_JSON_DECLARE_RECORD(SavedCard);

std::ostream& operator<<(std::ostream& out, const SavedCard& card);

class CardDetails {
public:
    std::optional<SavedCard> cardDetails;
    std::optional<int64_t> statusCode;
    std::optional<std::string> statusDescription;
    std::optional<std::string> type;
    std::optional<std::vector<SavedCard>> cards;
    std::optional<NextActionModel> nextAction;

    CardDetails() = default;
    // Built from a 3-D Secure return address; nextAction stays absent.
    CardDetails(std::optional<SavedCard> cardDetails, std::optional<int64_t> statusCode,
                std::optional<std::string> statusDescription, std::optional<std::string> type,
                std::optional<std::vector<SavedCard>> cards);

    static auto keyTable() {
        return std::tuple{json::field("card", &CardDetails::cardDetails),
                          json::field("statusCode", &CardDetails::statusCode),
                          json::field("statusDescription", &CardDetails::statusDescription),
                          json::field("type", &CardDetails::type),
                          json::field("cards", &CardDetails::cards),
                          json::field("nextAction", &CardDetails::nextAction)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CardDetails);

// Its cards shown as SavedCard shows them.
std::ostream& operator<<(std::ostream& out, const CardDetails& reply);

}  // namespace zidedova
