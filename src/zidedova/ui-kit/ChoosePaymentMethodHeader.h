#pragma once
// A section header showing the section's title; a dimmed section dims it.

#include <memory>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {
class Label;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class SectionViewModel;

class ChoosePaymentMethodHeader : public ui::View {
public:
    using ui::View::View;

    virtual void applyStyle();
    virtual void setup(const std::shared_ptr<SectionViewModel>& viewModel);
    // From the layout file "ChoosePaymentMethodHeader", set up with the
    // section; nothing when the layout gives no header.
    static std::shared_ptr<ChoosePaymentMethodHeader> loadFromNib(const std::shared_ptr<SectionViewModel>& viewModel);

    void awakeFromNib() override;

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::LayoutConstraint> bottomConstraintLabelHeader;
    std::shared_ptr<SectionViewModel> viewModel;
};

}  // namespace zidedova
