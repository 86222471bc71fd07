/*
 * Provides log text for a saved card and a card-details reply, along with the reply's
 * field-by-field constructor and its JSON record definitions. Both stream operators build on
 * SavedCard::description, whose helpers print absent values as nil and hide secrets.
 */
#include "zidedova/records/responses/CardDetails.h"

#include <ostream>
#include <utility>

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

namespace {
std::string masked(const std::optional<std::string>& number) {
    if (!number) return "nil";
    // A value of four characters or fewer is fully masked, so it reveals only its length; "123"
    // gives "***".
    if (number->size() <= 4) return std::string(number->size(), '*');
    // A 16-character number such as "4111111111111111" gives twelve stars followed by "1111".
    return std::string(number->size() - 4, '*') + number->substr(number->size() - 4);
}

// Present text is quoted, so an empty string shows as "" and stays distinct from nil.
std::string text(const std::optional<std::string>& value) { return value ? "\"" + *value + "\"" : "nil"; }
}  // namespace

std::string SavedCard::description() const {
    return "SavedCard(brand: " + text(brand) +
           ", creationDate: " + (creationDate ? std::to_string(*creationDate) : "nil") +
           ", lastFourDigits: " + text(lastFourDigits) + ", token: " + (token ? "<redacted>" : "nil") +
           ", cardNumber: " + masked(cardNumber) + ", cardExpiryMonth: " + text(cardExpiryMonth) +
           ", cardExpiryYear: " + text(cardExpiryYear) + ", cvv: " + (cvv ? "***" : "nil") + ")";
}

std::ostream& operator<<(std::ostream& out, const SavedCard& card) { return out << card.description(); }

std::ostream& operator<<(std::ostream& out, const CardDetails& reply) {
    out << "CardDetails(cardDetails: ";
    if (reply.cardDetails) {
        out << *reply.cardDetails;
    } else {
        out << "nil";
    }
    out << ", statusCode: " << (reply.statusCode ? std::to_string(*reply.statusCode) : "nil")
        << ", statusDescription: " << text(reply.statusDescription) << ", type: " << text(reply.type) << ", cards: ";
    if (reply.cards) {
        out << '[';
        // A separator goes before every card except the first, so an empty list prints [] and a
        // single card prints without a comma.
        for (size_t i = 0; i < reply.cards->size(); ++i) out << (i ? ", " : "") << (*reply.cards)[i];
        out << ']';
    } else {
        out << "nil";
    }
    // Only whether a next action exists is printed; its redirect address never appears.
    return out << ", nextAction: " << (reply.nextAction ? "present" : "nil") << ')';
}

CardDetails::CardDetails(std::optional<SavedCard> cardDetails, std::optional<int64_t> statusCode,
                         std::optional<std::string> statusDescription, std::optional<std::string> type,
                         std::optional<std::vector<SavedCard>> cards)
    : cardDetails(std::move(cardDetails)),
      statusCode(statusCode),
      statusDescription(std::move(statusDescription)),
      type(std::move(type)),
      cards(std::move(cards)) {}

ZIDEDOVA_JSON_DEFINE_RECORD(SavedCard)
ZIDEDOVA_JSON_DEFINE_RECORD(CardDetails)

}  // namespace zidedova
