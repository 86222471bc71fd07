#pragma once
// The card chooser: its state, its row builder and its row model.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova {

class ChooseCardViewModel {
public:
    Observable<bool> isLoading{false};
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    // Each list to show (the list call's result).
    rx::PublishSubject<std::vector<SavedCard>> cards;
    // The card picked in this panel.
    std::optional<SavedCard> selectedCard;
    // The list the rows are built from.
    std::vector<SavedCard> savedCards;
};

class CardListCellViewModel : public RowViewModel {
public:
    std::optional<SavedCard> card;
    std::optional<SavedCard> selectedCard;
    std::function<void(SavedCard)> didSelectCard;

    std::string cellIdentifier() const override { return "CardListTableViewCell"; }
    // "selected_card" when the row's token equals the selection's (absent counts as empty).
    std::string selectionImage() const;
    std::string cardImage() const;
};

class ChooseCardHelper : public std::enable_shared_from_this<ChooseCardHelper> {
public:
    explicit ChooseCardHelper(std::shared_ptr<ChooseCardViewModel> viewModel) : viewModel(std::move(viewModel)) {}

    std::shared_ptr<ChooseCardViewModel> viewModel;
    std::function<void(SavedCard)> didSelectCard;

    void buildRows();
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;
};

// The table's height for a number of cards: none 0, one 150, more 300 (scrolling).
double cardTableHeight(size_t numberOfCards);

}  // namespace zidedova
