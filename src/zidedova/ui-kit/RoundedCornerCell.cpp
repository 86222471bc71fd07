/*
 * Rounds only the top two corners, at 15 points, clipping content to them, and paints the content
 * view in the row model's colour; a row of another type leaves the colour as it was.
 */
#include "zidedova/ui-kit/RoundedCornerCell.h"

namespace zidedova {

void RoundedCornerCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setClipsToBounds(true);
    layer().cornerRadius = 15.0;
    layer().maskedCorners = ui::RectCorner::topLeft | ui::RectCorner::topRight;
}

void RoundedCornerCell::setup(const std::shared_ptr<RowViewModel>& row) {
    if (auto model = std::dynamic_pointer_cast<RoundedCornerCellViewModel>(row)) {
        contentView()->setBackgroundColor(model->backgroundColor);
    }
}

}  // namespace zidedova
