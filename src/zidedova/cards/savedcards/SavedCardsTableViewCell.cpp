/*
 * Fills one saved-card row from a SavedCardsCellViewModel and passes its remove control to that
 * model's removeSelectedCard. setupStyle runs from awakeFromNib and gives the base a white
 * rounded, shadowed look. setup stores the model and writes the masked number, brand image, expiry
 * text and the customer's name. removeCard uses the stored model later.
 */
#include "zidedova/cards/savedcards/SavedCardsTableViewCell.h"

#include "zidedova/cards/CardBrandImage.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/ViewStyling.h"

namespace zidedova {

void SavedCardsTableViewCell::setupStyle() {
    auto base = baseView.lock();
    if (base) base->setBackgroundColor(ui::Color::white());
    if (auto label = expireInTitle.lock()) label->setTextColor(customDarkTextColor());
    if (auto label = cardNumberLabel.lock()) label->setTextColor(customLightTextColor());
    if (auto label = expiresInLabel.lock()) label->setTextColor(customLightTextColor());
    if (base) {
        base->layer().cornerRadius = 30;
        addShadow(*base);
    }
    // Clipping is turned off so the shadow added to the base can draw outside the cell's bounds.
    setClipsToBounds(false);
}

void SavedCardsTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    // A row of any other type is ignored, and the cell keeps whatever model and text it showed
    // before.
    auto model = std::dynamic_pointer_cast<SavedCardsCellViewModel>(row);
    if (!model) return;
    viewModel = model;
    if (auto label = cardNumberLabel.lock()) label->setText(maskedCardNumber(model->card));
    if (auto image = cardTypeImageView.lock()) image->setImage(ImageClass::image(model->cardImage()));
    if (auto label = expiresInLabel.lock()) label->setText(model->expiryText());
    if (auto label = expireInTitle.lock()) {
        // The name comes from the launch model's customer, not from the card, so every row shows
        // the same name. It is empty when no customer is set.
        const auto& customer = SDKInitializeModel::shared().customer;
        label->setText(customer ? customer->customerName : std::nullopt);
    }
}

// Nothing happens until setup has stored a model that has a card and a removeSelectedCard handler.
void SavedCardsTableViewCell::removeCard() {
    if (viewModel && viewModel->card && viewModel->removeSelectedCard) viewModel->removeSelectedCard(*viewModel->card);
}

}  // namespace zidedova
