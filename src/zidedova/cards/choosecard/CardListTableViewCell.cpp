/*
 * A chooser row is styled once when loaded, and on each `setup` it is filled from its row model. A
 * tap forwards that model's card to the model's own selection callback.
 */
#include "zidedova/cards/choosecard/CardListTableViewCell.h"

#include "zidedova/cards/CardBrandImage.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"

namespace zidedova {

void CardListTableViewCell::setupStyle() {
    auto base = baseView.lock();
    if (base) base->setBackgroundColor(ui::Color::white());
    if (auto label = cardNumberLabel.lock()) label->setTextColor(customDarkTextColor());
    if (auto label = expiresInLabel.lock()) label->setTextColor(customDarkTextColor());
    // Only the shadow colour is set here. The corner radius is 30 on the 74-point-high base.
    if (base) {
        base->layer().cornerRadius = 30;
        base->layer().shadowColor = ui::Color::rgb255(219, 99, 68, 0.09);
    }
}

void CardListTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    // A row of any other model type is ignored, so the cell keeps its previous model and content.
    auto model = std::dynamic_pointer_cast<CardListCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = cardNumberLabel.lock()) label->setText(maskedCardNumber(model->card));
    if (auto image = selectCardImageView.lock()) image->setImage(ImageClass::image(model->selectionImage()));
    if (auto image = cardTypeImageView.lock()) image->setImage(ImageClass::image(model->cardImage()));
    // The chooser does not show the expiry: no placeholder stands in for it.
    if (auto label = expiresInLabel.lock()) {
        // The label is both cleared and hidden, so a reused cell shows no leftover expiry text.
        label->setText(std::nullopt);
        label->setHidden(true);
    }
}

void CardListTableViewCell::selectCard() {
    // Nothing happens before `setup` has given a model, or when the model lacks a card or a
    // callback.
    if (viewModel && viewModel->card && viewModel->didSelectCard) viewModel->didSelectCard(*viewModel->card);
}

}  // namespace zidedova
