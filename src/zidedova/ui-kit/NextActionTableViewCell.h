#pragma once
// A tappable row leading to a further step (title, subtitle, arrow): the
// delivery chooser and the checkout show it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class NextActionCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "NextActionTableViewCell"; }

    std::optional<std::string> title;
    std::optional<std::string> subTitle;
    std::function<void()> didSelect;
};

class NextActionTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "NextActionTableViewCell"; }

    void awakeFromNib() override;
    void setupStyle();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void selectButtonAction();

    std::weak_ptr<ui::ImageView> nextArrowImageView;
    std::weak_ptr<ui::Label> titleLabel;
    std::weak_ptr<ui::Label> subTitleLabel;
    std::shared_ptr<NextActionCellViewModel> viewModel;
};

}  // namespace zidedova
