#pragma once
// The header of the voucher offers section: the section's title.

#include <memory>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {
class Label;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class SectionViewModel;

class VoucherValuesHeader : public ui::View {
public:
    using ui::View::View;

    // From the layout file "VoucherValuesHeader", set up with `viewModel`;
    // nothing when the file holds no such header.
    static std::shared_ptr<VoucherValuesHeader> loadFromNib(const std::shared_ptr<SectionViewModel>& viewModel);

    void awakeFromNib() override;
    virtual void setupColors();
    virtual void setup(const std::shared_ptr<SectionViewModel>& viewModel);

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::LayoutConstraint> bottomConstraintLabelHeader;
    std::shared_ptr<SectionViewModel> viewModel;
};

}  // namespace zidedova
