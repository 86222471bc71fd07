/*
 * Rounds chosen corners with a shape-layer mask cut from the view's bounds at the moment of the
 * call, gives views the launch style's standard shadow, and maps a design-tool shadow (colour,
 * alpha, offset, blur, spread) onto the layer's shadow properties.
 */
#include "zidedova/ui-kit/ViewStyling.h"

#include <memory>

#include "zidedova/platform/ui/Layer.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

void roundCorners(ui::View& view, ui::RectCorner corners, double radius) {
    auto mask = std::make_shared<ui::ShapeLayer>();
    mask->path = ui::RoundedRectPath{view.bounds(), corners, ui::Size{radius, radius}};
    view.layer().mask = mask;
}

void addShadow(ui::View& view) {
    const auto& style = SDKInitializeModel::shared().style;
    auto& layer = view.layer();
    // Unclipped so the shadow drawn outside the bounds stays visible.
    layer.masksToBounds = false;
    layer.shadowColor = style ? std::optional<ui::Color>(style->tertiaryColor()) : std::nullopt;
    layer.shadowOffset = ui::Size{0, 0};
    layer.shadowOpacity = 0.5f;
    layer.shadowRadius = 2.0;
}

void applyShadow(ui::Layer& layer, ui::Color color, float alpha, double x, double y, double blur, double spread) {
    layer.shadowColor = color;
    layer.shadowOpacity = alpha;
    layer.shadowOffset = ui::Size{x, y};
    // Blur 8 gives radius 4.
    layer.shadowRadius = blur / 2.0;
    if (spread == 0) {
        layer.shadowPath.reset();
    } else {
        // A negative inset grows the rectangle: spread 3 on 100×50 bounds gives a 106×56 path
        // whose origin is at -3,-3.
        layer.shadowPath = layer.bounds.insetBy(-spread, -spread);
    }
}

}  // namespace zidedova
