/*
 * The row model carries only a background colour, and its identifier string matches the cell's
 * static one, which is also the name a table dequeues the cell under; renaming one without the
 * other leaves the row with a plain cell.
 */
#pragma once
// An empty spacer row with rounded top corners.

#include <memory>
#include <string>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova {

class RoundedCornerCellViewModel : public RowViewModel {
public:
    explicit RoundedCornerCellViewModel(ui::Color backgroundColor) : backgroundColor(backgroundColor) {}
    std::string cellIdentifier() const override { return "RoundedCornerCell"; }

    ui::Color backgroundColor;
};

class RoundedCornerCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "RoundedCornerCell"; }

    void awakeFromNib() override;
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
};

}  // namespace zidedova
