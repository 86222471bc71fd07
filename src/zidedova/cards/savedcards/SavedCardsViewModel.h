#pragma once
// The saved-cards screen: its state, its row builder and its row model.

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

class SavedCardsViewModel {
public:
    Observable<bool> isLoading{false};
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    // The screen's list in the server's order, with cards added here appended.
    Observable<std::vector<SavedCard>> cards;
};

class SavedCardsCellViewModel : public RowViewModel {
public:
    std::optional<SavedCard> card;
    std::function<void(SavedCard)> removeSelectedCard;

    std::string cellIdentifier() const override { return "SavedCardsTableViewCell"; }
    // Year first: "27 / 04", each as a text from the platform is shown.
    std::string expiryText() const;
    std::string cardImage() const;
};

class SavedCardsController : public std::enable_shared_from_this<SavedCardsController> {
public:
    explicit SavedCardsController(std::shared_ptr<SavedCardsViewModel> viewModel) : viewModel(std::move(viewModel)) {}

    std::shared_ptr<SavedCardsViewModel> viewModel;
    std::function<void(SavedCard)> removeSelectedCard;

    // One row per card, in order; the rows are rebuilt whole.
    void buildRows();
    // The cell of a row; empty, after reporting the fault, for a row it never builds.
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;
};

}  // namespace zidedova
