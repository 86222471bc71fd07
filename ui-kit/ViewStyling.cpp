/*
 * Two appearance helpers: one rounds chosen corners with a shape-layer mask, and the other sets a
 * layer's shadow. Both read bounds at call time, so they must be called again after a resize.
 */
#include "ui-kit/ViewStyling.h"

#include <memory>

#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

namespace zidedova {

void roundCorners(ui::View& view, ui::RectCorner corners, double radius) {
    auto mask = std::make_shared<ui::ShapeLayer>();
    mask->path = ui::RoundedRectPath{view.bounds(), corners, ui::Size{radius, radius}};
    view.layer().mask = mask;
}

void applyShadow(ui::Layer& layer, ui::Color color, float alpha, double x, double y, double blur, double spread) {
    layer.shadowColor = color;
    layer.shadowOpacity = alpha;
    layer.shadowOffset = ui::Size{x, y};
    // The shadow radius is half the blur.
    layer.shadowRadius = blur / 2.0;
    // A zero spread clears the path so the shadow follows the layer's content; otherwise the
    // bounds grow by spread on every side, so spread 4 on 100×50 gives 108×58.
    if (spread == 0) {
        layer.shadowPath.reset();
    } else {
        layer.shadowPath = layer.bounds.insetBy(-spread, -spread);
    }
}

}  // namespace zidedova
