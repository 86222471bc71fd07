#pragma once
// The customer's tokenised cards on the server: list, save (tokenise) and
// delete, all on one path and told apart by the HTTP method. Called on the
// main thread; every completion runs once, on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/records/responses/CardDetails.h"

namespace zidedova {

class CardDetailsModel;

class CardInfo {
public:
    using ListCompletion = std::function<void(std::optional<std::vector<SavedCard>>, std::shared_ptr<RazuzError>)>;
    using SaveCompletion = std::function<void(std::shared_ptr<CardDetails>, std::shared_ptr<RazuzError>)>;
    using DeleteCompletion = std::function<void(std::optional<RazuzSDKStatusCode>, std::shared_ptr<RazuzError>)>;

    static CardInfo& shared();

    // The last list of saved cards: the cards of the last successful list
    // call, or the saved-cards screen's list after it removed or added one.
    std::optional<std::vector<SavedCard>> savedCards;

    // GET of the customer's cards; a successful reply's cards are also kept
    // in `savedCards` (absent when the reply has none).
    void getSavedCards(ListCompletion completion);
    // POST of a typed card; an absent `isDefault` is left out of the body. The
    // whole reply (the stored card, or a next action for 3-D Secure) goes to
    // the completion.
    void saveCard(std::shared_ptr<CardDetailsModel> cardDetails, std::optional<bool> isDefault,
                  SaveCompletion completion);
    // DELETE of the card with that card's token; the reply body is not read.
    void deleteCard(const std::optional<SavedCard>& card, DeleteCompletion completion);

private:
    CardInfo() = default;
};

// The list and delete addresses. Each query value is percent-encoded once, as
// a value, so no profile id, token or signature can add or change an item;
// the empty text when the server address does not make a URL.
std::string makeSavedCardsURL();
std::string makeDeleteCardURL(const std::string& cardToken);

}  // namespace zidedova
