#pragma once
// Rounded corners and shadows for any view.

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/Geometry.h"

namespace zidedova::ui {
class View;
struct Layer;
}  // namespace zidedova::ui

namespace zidedova {

// Rounds only `corners` by masking the layer with the view's current bounds;
// the mask does not follow later size changes, so call it after layout.
void roundCorners(ui::View& view, ui::RectCorner corners, double radius);

// The merchant's shadow: the launch style's tertiary colour (none without a
// style), no offset, opacity 0.5, radius 2.
void addShadow(ui::View& view);

// A shadow in design-tool terms: blur is twice the radius; a spread grows the
// shadow's outline on every side, and no spread means no outline of its own.
void applyShadow(ui::Layer& layer, ui::Color color, float alpha, double x, double y, double blur, double spread);

}  // namespace zidedova
