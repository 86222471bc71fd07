/*
 * Builds and colours the checkout progress header. loadFromNib instantiates the layout, keeps the
 * first object if it is a header and calls setup on it. awakeFromNib rounds the two markers. setup
 * paints the markers and titles with the style's primary colour and sets the ticks for the given
 * stage.
 */
#include "zidedova/ui-kit/CheckoutHeaderView.h"

#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

CheckoutHeaderView::CheckoutHeaderView(ui::Rect frame) : ui::View(frame), style(SDKInitializeModel::shared().style) {}

std::shared_ptr<CheckoutHeaderView> CheckoutHeaderView::loadFromNib(CheckoutStage stage) {
    auto objects = ui::Nib("CheckoutHeaderView").instantiate(nullptr);
    if (objects.empty()) return nullptr;
    auto header = std::dynamic_pointer_cast<CheckoutHeaderView>(objects.front());
    if (header) header->setup(stage);
    return header;
}

void CheckoutHeaderView::awakeFromNib() {
    ui::View::awakeFromNib();
    // Round markers.
    if (auto marker = stageOneView.lock()) marker->layer().cornerRadius = marker->frame().height() / 2;
    if (auto marker = stageTwoView.lock()) marker->layer().cornerRadius = marker->frame().height() / 2;
}

void CheckoutHeaderView::setup(CheckoutStage stage) {
    // Without a style the colour stays empty, and the markers and titles are given that empty
    // colour.
    std::optional<ui::Color> color;
    if (style) color = style->primaryColor();
    if (auto marker = stageOneView.lock()) marker->setBackgroundColor(color);
    if (auto marker = stageTwoView.lock()) marker->setBackgroundColor(color);
    if (auto title = stageOneTitle.lock()) title->setTextColor(color);
    if (auto title = stageTwoTitle.lock()) title->setTextColor(color);
    // Only the first tick can show, and only at the payment stage, marking the address stage as
    // done; the second tick is always hidden.
    if (auto tick = stageOneTick.lock()) tick->setAlpha(stage == CheckoutStage::payment ? 1.0 : 0.0);
    if (auto tick = stageTwoTick.lock()) tick->setAlpha(0.0);
}

}  // namespace zidedova
