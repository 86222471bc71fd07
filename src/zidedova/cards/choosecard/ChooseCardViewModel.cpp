/*
 * Builds the chooser's rows and their per-row display values. buildRows makes one
 * CardListCellViewModel per saved card and copies the current selection into each row. Each row
 * forwards its tap through the helper's didSelectCard, which holds the helper only weakly.
 */
#include "zidedova/cards/choosecard/ChooseCardViewModel.h"

#include "zidedova/cards/CardBrandImage.h"

namespace zidedova {

namespace {
// A missing card and a card without a token both give "".
std::string tokenOf(const std::optional<SavedCard>& card) { return card ? card->token.value_or("") : ""; }
}  // namespace

// Because absent tokens count as "", a tokenless card shows as selected when nothing is selected.
std::string CardListCellViewModel::selectionImage() const {
    return tokenOf(card) == tokenOf(selectedCard) ? "selected_card" : "unselected_card";
}

std::string CardListCellViewModel::cardImage() const { return cardBrandImageName(card); }

void ChooseCardHelper::buildRows() {
    std::vector<std::shared_ptr<RowViewModel>> rows;
    std::weak_ptr<ChooseCardHelper> weak = weak_from_this();
    for (const auto& card : viewModel->savedCards) {
        auto row = std::make_shared<CardListCellViewModel>();
        row->card = card;
        row->selectedCard = viewModel->selectedCard;
        // The weak capture keeps rows from owning the helper that owns them through the view
        // model.
        row->didSelectCard = [weak](SavedCard picked) {
            auto self = weak.lock();
            if (self && self->didSelectCard) self->didSelectCard(std::move(picked));
        };
        rows.push_back(std::move(row));
    }
    viewModel->rowViewModels.setValue(std::move(rows));
}

std::string ChooseCardHelper::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<CardListCellViewModel>(row)) return "CardListTableViewCell";
    reportUnexpectedViewModelType(row.get());
    return "";
}

// Examples: 0 cards gives 0, 1 card gives 150, and 2 or 20 cards give 300.
double cardTableHeight(size_t numberOfCards) {
    if (numberOfCards == 0) return 0;
    return numberOfCards == 1 ? 150 : 300;
}

}  // namespace zidedova
