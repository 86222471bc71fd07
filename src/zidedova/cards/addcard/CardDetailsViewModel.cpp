/*
 * Saves go to the card service one at a time, and after 3-D Secure the claimed card is looked for
 * among the platform's saved cards. Both requests set `isLoading` around the call. Their callbacks
 * hold the view model weakly, so a reply that arrives after it is gone is dropped.
 */
#include "zidedova/cards/addcard/CardDetailsViewModel.h"

#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/services/CardInfo.h"

namespace zidedova {

void CardDetailsViewModel::saveCard(const std::shared_ptr<CardDetailsModel>& card, std::optional<bool> isDefault) {
    // A second save while one is pending returns at once, with no loading change and no emission.
    // The flag is cleared only in the reply callback, so a reply that never comes blocks every
    // later save.
    if (saving_) return;
    saving_ = true;
    isLoading.setValue(true);
    std::weak_ptr<CardDetailsViewModel> weak = weak_from_this();
    CardInfo::shared().saveCard(card, isDefault,
                                [weak](std::shared_ptr<CardDetails> reply, std::shared_ptr<RazuzError> failure) {
                                    auto self = weak.lock();
                                    if (!self) return;
                                    self->saving_ = false;
                                    self->isLoading.setValue(false);
                                    // A failure wins over a reply. With neither, nothing is
                                    // emitted and only the loading state ends.
                                    if (failure) {
                                        self->saveFailed.onNext(failure);
                                    } else if (reply) {
                                        self->savedCard.onNext(reply);
                                    }
                                });
}

void CardDetailsViewModel::confirmAuthenticatedCard(const std::shared_ptr<CardDetails>& returned) {
    if (!returned || !returned->cardDetails) return;
    // The claim is held as a value captured by the callback, so it outlives `returned`.
    const SavedCard claimed = *returned->cardDetails;
    isLoading.setValue(true);
    std::weak_ptr<CardDetailsViewModel> weak = weak_from_this();
    CardInfo::shared().getSavedCards([weak, claimed](std::optional<std::vector<SavedCard>> cards,
                                                     std::shared_ptr<RazuzError> failure) {
        auto self = weak.lock();
        if (!self) return;
        self->isLoading.setValue(false);
        // A missing list with no failure is reported as an unreadable reply.
        if (failure || !cards) {
            self->error.onNext(failure ? failure : ApiManager::unreadableReplyError());
            return;
        }
        // An empty token counts as none, so the match falls back to last four digits plus creation
        // date.
        const bool byToken = claimed.token && !claimed.token->empty();
        for (const auto& card : *cards) {
            const bool same = byToken ? card.token == claimed.token
                                      : card.lastFourDigits == claimed.lastFourDigits &&
                                            card.creationDate == claimed.creationDate;
            if (!same) continue;
            // The platform's own record is emitted, not the page's claim, and the first match ends
            // the search.
            self->savedCard.onNext(std::make_shared<CardDetails>(card, 200, std::nullopt, std::nullopt, std::nullopt));
            return;
        }
        // No match among the saved cards means the save is refused as not done.
        self->error.onNext(componentFailure(ErrorCode::failed, "card_not_saved"));
    });
}

}  // namespace zidedova
