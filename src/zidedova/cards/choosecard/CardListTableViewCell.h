/*
 * The layout fills the weak outlets, while the cell keeps its row model strongly. Styling runs
 * once from `awakeFromNib` and content from `setup` on each use. The select button reaches the
 * card through `selectCard`.
 */
#pragma once
// One card of the chooser: brand picture, masked number, selection mark and a
// select control.

#include <memory>

#include "zidedova/cards/choosecard/ChooseCardViewModel.h"
#include "zidedova/platform/ui/TableViewCell.h"

namespace zidedova::ui {
class Button;
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

class CardListTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;

    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::ImageView> cardTypeImageView;
    std::weak_ptr<ui::ImageView> selectCardImageView;
    std::weak_ptr<ui::Label> cardNumberLabel;
    std::weak_ptr<ui::Label> expiresInLabel;
    std::weak_ptr<ui::Label> cardOwnerName;
    std::weak_ptr<ui::Button> selectButton;
    std::shared_ptr<CardListCellViewModel> viewModel;

    void awakeFromNib() override { setupStyle(); }
    virtual void setupStyle();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    // The layout's action lands here and goes through the virtual `selectCard`, so a subclass
    // changes selection in one place.
    void selectCardButtonAction() { selectCard(); }
    virtual void selectCard();
};

}  // namespace zidedova
