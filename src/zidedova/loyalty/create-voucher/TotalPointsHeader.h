#pragma once
// A section header with a title label; its layout gives the title.

#include <memory>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {
class Label;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class SectionViewModel;

class TotalPointsHeader : public ui::View {
public:
    using ui::View::View;

    void awakeFromNib() override;
    virtual void setupColors();

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::LayoutConstraint> bottomConstraintLabelHeader;
    std::shared_ptr<SectionViewModel> viewModel;
};

}  // namespace zidedova
