/*
 * Builds the offers section header from its layout, colours it and shows the title of the section
 * model it is given.
 */
#include "zidedova/loyalty/create-voucher/VoucherValuesHeader.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

std::shared_ptr<VoucherValuesHeader> VoucherValuesHeader::loadFromNib(
    const std::shared_ptr<SectionViewModel>& viewModel) {
    auto views = ui::Nib("VoucherValuesHeader").instantiate();
    // Only the first view in the layout is tried; an empty layout, or a first view of another
    // type, gives nullptr.
    if (views.empty()) return nullptr;
    auto header = std::dynamic_pointer_cast<VoucherValuesHeader>(views.front());
    if (header) header->setup(viewModel);
    return header;
}

void VoucherValuesHeader::awakeFromNib() {
    ui::View::awakeFromNib();
    setupColors();
}

void VoucherValuesHeader::setupColors() {
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
}

void VoucherValuesHeader::setup(const std::shared_ptr<SectionViewModel>& section) {
    viewModel = section;
    std::optional<std::string> title;
    // Without a section or a section model, the label is passed no title rather than keeping the
    // previous one.
    if (section && section->sectionModel) title = section->sectionModel->sectionTitle;
    if (auto label = labelHeader.lock()) label->setText(title);
}

}  // namespace zidedova
