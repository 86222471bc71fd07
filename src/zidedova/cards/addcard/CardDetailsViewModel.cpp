#include "zidedova/cards/addcard/CardDetailsViewModel.h"

#include "zidedova/services/CardInfo.h"

namespace zidedova {

void CardDetailsViewModel::saveCard(const std::shared_ptr<CardDetailsModel>& card, std::optional<bool> isDefault) {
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
                                    if (failure) {
                                        self->error.onNext(failure);
                                    } else if (reply) {
                                        self->savedCard.onNext(reply);
                                    }
                                });
}

}  // namespace zidedova
