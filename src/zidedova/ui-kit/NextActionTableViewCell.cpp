/*
 * Sets the colours once when the layout loads and the texts on each setup; a tap runs the row
 * model's didSelect when it has one.
 */
#include "zidedova/ui-kit/NextActionTableViewCell.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

void NextActionTableViewCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setupStyle();
}

void NextActionTableViewCell::setupStyle() {
    if (auto label = titleLabel.lock()) label->setTextColor(intermidiateTextColor());
    if (auto label = subTitleLabel.lock()) label->setTextColor(customDarkTextColor());
}

void NextActionTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    // A row of another type leaves the cell, its kept model and its texts unchanged; an absent
    // title or subtitle shows as an empty text.
    auto model = std::dynamic_pointer_cast<NextActionCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = titleLabel.lock()) label->setText(model->title.value_or(""));
    if (auto label = subTitleLabel.lock()) label->setText(model->subTitle.value_or(""));
}

void NextActionTableViewCell::selectButtonAction() {
    if (viewModel && viewModel->didSelect) viewModel->didSelect();
}

}  // namespace zidedova
