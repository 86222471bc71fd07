/*
 * Builds one cell model per saved card and maps a row to its cell identifier. Each row forwards a
 * removal request to the controller's own callback.
 */
#include "zidedova/cards/savedcards/SavedCardsViewModel.h"

#include "zidedova/cards/CardBrandImage.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova {

// A missing year or month becomes an empty part, so a row with no card reads " / ".
std::string SavedCardsCellViewModel::expiryText() const {
    std::string year = card ? foundation::displayableText(card->cardExpiryYear.value_or("")) : "";
    std::string month = card ? foundation::displayableText(card->cardExpiryMonth.value_or("")) : "";
    return year + " / " + month;
}

std::string SavedCardsCellViewModel::cardImage() const { return cardBrandImageName(card); }

void SavedCardsController::buildRows() {
    std::vector<std::shared_ptr<RowViewModel>> rows;
    for (const auto& card : viewModel->cards.value()) {
        auto row = std::make_shared<SavedCardsCellViewModel>();
        row->card = card;
        std::weak_ptr<SavedCardsController> weak = weak_from_this();
        // The row keeps only a weak reference, because the controller's view model owns the rows.
        // Once the controller is gone, or while it has no callback, a tap does nothing. The
        // callback is looked up at tap time, so one set after buildRows still applies.
        row->removeSelectedCard = [weak](SavedCard selected) {
            auto self = weak.lock();
            if (self && self->removeSelectedCard) self->removeSelectedCard(std::move(selected));
        };
        rows.push_back(std::move(row));
    }
    // One setValue replaces the whole list, so observers get the new rows in a single update.
    viewModel->rowViewModels.setValue(std::move(rows));
}

std::string SavedCardsController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<SavedCardsCellViewModel>(row)) return "SavedCardsTableViewCell";
    reportUnexpectedViewModelType(row.get());
    return "";
}

}  // namespace zidedova
