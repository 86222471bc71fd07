/*
 * Declares the row model that holds a merchant's offer list, the tile models built from it and the
 * tap action. It also declares the table cell that acts as data source and delegate of its
 * embedded collection view. The row model builds its tiles from programVouchers into the
 * observable rowViewModels, which the cell watches so it can reload. The row model must be owned
 * by a shared_ptr, because its tiles reach it through weak_from_this.
 */
#pragma once
// The merchant's voucher offers as a grid of tiles inside one table row.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/loyalty/ProgramVouchersModel.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova {

class SelfSizingCollectionView;

class ProgramVouchersCellViewModel : public RowViewModel,
                                     public std::enable_shared_from_this<ProgramVouchersCellViewModel> {
public:
    using Action = std::function<void(const ProgramVouchersModel&)>;

    ProgramVouchersCellViewModel(std::optional<std::vector<ProgramVouchersModel>> programVouchers,
                                 Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels,
                                 std::optional<double> totalAmount, Action didClickCreateVoucher)
        : programVouchers(std::move(programVouchers)),
          rowViewModels(std::move(rowViewModels)),
          totalAmount(totalAmount),
          didClickCreateVoucher(std::move(didClickCreateVoucher)) {}

    std::string cellIdentifier() const override { return "ProgramVouchersTableViewCell"; }

    // One tile per offer, in order; its button reaches `didClickCreateVoucher`.
    void buildRowViewModels();

    // An empty optional counts as no offers when tiles are built.
    std::optional<std::vector<ProgramVouchersModel>> programVouchers;
    // Replaced as a whole by buildRowViewModels; the cell reads its size for the item count and
    // its elements to set up each tile.
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    std::optional<double> totalAmount;
    // Called with the chosen offer when a tile's button is tapped; if it is empty, taps are
    // ignored.
    Action didClickCreateVoucher;
};

class ProgramVouchersTableViewCell : public ui::TableViewCell,
                                     public CellConfigurable,
                                     public ui::CollectionViewDataSource,
                                     public ui::CollectionViewDelegate {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "ProgramVouchersTableViewCell"; }

    void awakeFromNib() override;
    virtual void setupCollectionView();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    virtual void bindViewModel();

    int numberOfItemsInSection(ui::CollectionView& collection, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collection,
                                                          const ui::IndexPath& indexPath) override;

    // Weak, so it stays empty until the layout connects the view; until then setupCollectionView
    // and the reload paths do nothing.
    std::weak_ptr<SelfSizingCollectionView> collectionView;
    // Set by setup only for a row model of this type; until then the collection shows no items.
    std::shared_ptr<ProgramVouchersCellViewModel> viewModel;
};

}  // namespace zidedova
