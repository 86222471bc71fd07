/*
 * Gives SavedCard a printable description that hides the secret fields, and gives CardDetails a
 * constructor that moves each argument into its member.
 */
#include "models/responses/CardDetails.h"

#include <ostream>
#include <utility>

namespace zidedova {

namespace {
std::string masked(const std::optional<std::string>& number) {
    if (!number) return "nil";
    // Four characters or fewer are all starred, so "1234" prints "****". Longer numbers keep their
    // last four: sixteen digits print twelve stars and then the final four.
    if (number->size() <= 4) return std::string(number->size(), '*');
    return std::string(number->size() - 4, '*') + number->substr(number->size() - 4);
}

std::string text(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "nil"; }
}  // namespace

// Token and CVV only show whether they are present, the card number is masked, and absent fields
// print nil.
std::string SavedCard::description() const {
    return "SavedCard(brand: " + text(brand) +
           ", creationDate: " + (creationDate ? std::to_string(*creationDate) : "nil") +
           ", lastFourDigits: " + text(lastFourDigits) + ", token: " + (token ? "<redacted>" : "nil") +
           ", cardNumber: " + masked(cardNumber) + ", cardExpiryMonth: " + text(cardExpiryMonth) +
           ", cardExpiryYear: " + text(cardExpiryYear) + ", cvv: " + (cvv ? "***" : "nil") + ")";
}

std::ostream& operator<<(std::ostream& out, const SavedCard& card) { return out << card.description(); }

CardDetails::CardDetails(std::optional<SavedCard> cardDetails, std::optional<int64_t> statusCode,
                         std::optional<std::string> statusDescription, std::optional<std::string> type,
                         std::optional<std::vector<SavedCard>> cards)
    : cardDetails(std::move(cardDetails)),
      statusCode(statusCode),
      statusDescription(std::move(statusDescription)),
      type(std::move(type)),
      cards(std::move(cards)) {}

}  // namespace zidedova
