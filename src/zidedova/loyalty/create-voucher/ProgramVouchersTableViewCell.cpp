/*
 * Turns the row model's offer list into tile models and shows them in a collection view held by a
 * table cell. setup stores the row model, binds the cell to its rowViewModels observable, then
 * rebuilds the tiles; each later change to that observable reloads the collection. A tap on a
 * tile's button goes from the tile model's closure, through a weak reference, to the row model's
 * didClickCreateVoucher. So the row model, not the cell, decides what buying an offer does.
 */
#include "zidedova/loyalty/create-voucher/ProgramVouchersTableViewCell.h"

#include "zidedova/loyalty/create-voucher/ProgramVouchersCollectionViewCell.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/SelfSizingCollectionView.h"

namespace zidedova {

void ProgramVouchersCellViewModel::buildRowViewModels() {
    std::vector<std::shared_ptr<RowViewModel>> tiles;
    // The tiles live in this row's list: they reach the row weakly.
    std::weak_ptr<ProgramVouchersCellViewModel> weak = weak_from_this();
    // A missing offer list is treated as empty, so the row publishes an empty tile list rather
    // than keeping the old one.
    for (const auto& offer : programVouchers.value_or(std::vector<ProgramVouchersModel>{})) {
        tiles.push_back(
            std::make_shared<ProgramVouchersCollectionCellViewModel>(offer, [weak](const ProgramVouchersModel& chosen) {
                // The tap does nothing if the row model is gone, if weak_from_this gave an empty
                // pointer because the row was not owned by a shared_ptr, or if no action is set.
                auto row = weak.lock();
                if (row && row->didClickCreateVoucher) row->didClickCreateVoucher(chosen);
            }));
    }
    rowViewModels.setValue(std::move(tiles));
}

void ProgramVouchersTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupCollectionView();
}

void ProgramVouchersTableViewCell::setupCollectionView() {
    auto collection = collectionView.lock();
    if (!collection) return;
    // shared_from_this requires the cell to be owned by a shared_ptr; the cell itself becomes both
    // the data source and the delegate.
    auto self = std::static_pointer_cast<ProgramVouchersTableViewCell>(shared_from_this());
    collection->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collection->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    collection->registerNib(ui::Nib(ProgramVouchersCollectionViewCell::cellIdentifier()),
                            ProgramVouchersCollectionViewCell::cellIdentifier());
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->sectionInset = ui::EdgeInsets{1, 10, 0, 10};
    layout->minimumLineSpacing = 10;
    layout->minimumInteritemSpacing = 10;
    // With these numbers, two tiles and their gaps take 10 + 180 + 10 + 180 + 10 = 390 points of
    // width.
    layout->itemSize = ui::Size{180, 120};
    layout->scrollDirection = ui::CollectionViewFlowLayout::ScrollDirection::vertical;
    collection->setCollectionViewLayout(layout);
}

void ProgramVouchersTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<ProgramVouchersCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    // Binding comes first so the change callback is in place before buildRowViewModels sets the
    // new tiles.
    bindViewModel();
    model->buildRowViewModels();
}

void ProgramVouchersTableViewCell::bindViewModel() {
    if (!viewModel) return;
    std::weak_ptr<ProgramVouchersTableViewCell> weak =
        std::static_pointer_cast<ProgramVouchersTableViewCell>(shared_from_this());
    // The callback holds the cell weakly, so a model that outlives its cell does not keep it
    // alive; once the cell is gone the callback returns without work.
    viewModel->rowViewModels.setValueChanged([weak](const auto&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto collection = self->collectionView.lock()) collection->reloadData();
    });
    // Reloads at once so the collection shows the tiles already in the model without waiting for a
    // change.
    if (auto collection = collectionView.lock()) collection->reloadData();
}

// The section argument is ignored because all tiles sit in one section; there are none until a row
// model is set.
int ProgramVouchersTableViewCell::numberOfItemsInSection(ui::CollectionView&, int) {
    return viewModel ? static_cast<int>(viewModel->rowViewModels.value().size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ProgramVouchersTableViewCell::cellForItemAt(ui::CollectionView& collection,
                                                                                    const ui::IndexPath& indexPath) {
    auto cell = collection.dequeueReusableCell(ProgramVouchersCollectionViewCell::cellIdentifier(), indexPath);
    if (!cell || !viewModel) return cell;
    const auto& tiles = viewModel->rowViewModels.value();
    // An index past the tile list gets back the dequeued cell unconfigured.
    if (indexPath.row < static_cast<int>(tiles.size())) {
        if (auto tile = std::dynamic_pointer_cast<CellConfigurable>(cell)) tile->setup(tiles[indexPath.row]);
    }
    cell->layoutIfNeeded();
    return cell;
}

}  // namespace zidedova
