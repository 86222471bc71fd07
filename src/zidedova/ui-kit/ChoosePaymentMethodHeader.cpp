/*
 * Styles and fills the payment-method section header. awakeFromNib applies the fixed styling once
 * the layout's outlets are connected. setup then keeps the section model, shows its title and sets
 * the base view's opacity from the section's dimmed flag. loadFromNib chains these steps: it
 * instantiates the layout, keeps the first object if it is this header and calls setup.
 */
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/ThemeManager.h"
#include "zidedova/ui-kit/ThemeStyle.h"

namespace zidedova {

void ChoosePaymentMethodHeader::awakeFromNib() {
    ui::View::awakeFromNib();
    applyStyle();
}

void ChoosePaymentMethodHeader::applyStyle() {
    if (auto base = baseView.lock()) base->setBackgroundColor(ui::Color::white());
    if (auto label = labelHeader.lock()) {
        const auto& theme = ThemeManager::shared().themeStyle;
        // Uses the theme's dark text colour when the theme has one, and black otherwise.
        label->setTextColor(theme && theme->darkText ? *theme->darkText : colorWithHexString("#000000"));
    }
}

void ChoosePaymentMethodHeader::setup(const std::shared_ptr<SectionViewModel>& section) {
    viewModel = section;
    if (auto label = labelHeader.lock()) {
        // A null section, or a section without a model, clears the title.
        label->setText(section && section->sectionModel ? section->sectionModel->sectionTitle : std::nullopt);
    }
    // Dimmed sections show at 0.2 opacity; an unset flag counts as not dimmed.
    if (auto base = baseView.lock()) base->setAlpha(section && section->dimmed.value_or(false) ? 0.2 : 1.0);
}

std::shared_ptr<ChoosePaymentMethodHeader> ChoosePaymentMethodHeader::loadFromNib(
    const std::shared_ptr<SectionViewModel>& viewModel) {
    auto objects = ui::Nib("ChoosePaymentMethodHeader").instantiate(nullptr);
    if (objects.empty()) return nullptr;
    auto header = std::dynamic_pointer_cast<ChoosePaymentMethodHeader>(objects.front());
    if (header) header->setup(viewModel);
    return header;
}

}  // namespace zidedova
