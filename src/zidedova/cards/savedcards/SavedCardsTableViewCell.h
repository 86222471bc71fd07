/*
 * Declares the saved-card row cell. Its weak outlets are filled by the layout, and its setup reads
 * a SavedCardsCellViewModel.
 */
#pragma once
// One saved card: brand picture, masked number, expiry, the customer's name
// and a remove control.

#include <memory>

#include "zidedova/cards/savedcards/SavedCardsViewModel.h"
#include "zidedova/platform/ui/TableViewCell.h"

namespace zidedova::ui {
class ImageView;
class Label;
class Button;
}  // namespace zidedova::ui

namespace zidedova {

class SavedCardsTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;

    // Outlets are weak, so the content view hierarchy must own these views.
    std::weak_ptr<ui::View> baseView;
    std::weak_ptr<ui::ImageView> cardTypeImageView;
    // Shows the customer's name, per setup.
    std::weak_ptr<ui::Label> expireInTitle;
    std::weak_ptr<ui::Label> cardNumberLabel;
    std::weak_ptr<ui::Label> expiresInLabel;
    std::weak_ptr<ui::Button> removeButton;
    // Held strongly so a later remove tap can still reach the row's card.
    std::shared_ptr<SavedCardsCellViewModel> viewModel;

    void awakeFromNib() override { setupStyle(); }
    virtual void setupStyle();
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;
    void removeCardButtonAction() { removeCard(); }
    virtual void removeCard();
};

}  // namespace zidedova
