/*
 * Shows a TextOnlyCellViewModel's title with its colour and alignment; an attributed title, when
 * present, is set after the plain one and so replaces it. Rows of other types leave the cell
 * untouched.
 */
#include "zidedova/ui-kit/TextOnlyTableViewCell.h"

#include "zidedova/platform/ui/Label.h"

namespace zidedova {

void TextOnlyTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<TextOnlyCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    auto label = titleLabel.lock();
    if (!label) return;
    label->setText(model->title);
    label->setTextColor(model->titleColor);
    label->setTextAlignment(model->textAlignment);
    if (model->attributedTitle) label->setAttributedText(model->attributedTitle);
}

}  // namespace zidedova
