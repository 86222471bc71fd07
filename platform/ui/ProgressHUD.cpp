/*
 * Keeps the overlay's state in one function-local static record that show, dismiss and the mask
 * setter write and the getters read back. Nothing is drawn, so callers check visibility, the
 * default mask and the two counts instead.
 */
#include "platform/ui/ProgressHUD.h"

namespace zidedova::ui {

namespace {
struct HUDState {
    bool visible = false;
    ProgressHUD::MaskType maskType = ProgressHUD::MaskType::none;
    int shows = 0;
    int dismisses = 0;
};
HUDState& hud() {
    static HUDState state;
    return state;
}
}  // namespace

void ProgressHUD::show() {
    hud().visible = true;
    ++hud().shows;
}
void ProgressHUD::dismiss() {
    hud().visible = false;
    ++hud().dismisses;
}
void ProgressHUD::setDefaultMaskType(MaskType type) { hud().maskType = type; }
bool ProgressHUD::isVisible() { return hud().visible; }
ProgressHUD::MaskType ProgressHUD::defaultMaskType() { return hud().maskType; }
int ProgressHUD::showCount() { return hud().shows; }
int ProgressHUD::dismissCount() { return hud().dismisses; }
// Replaces the whole record with a default one: hidden, mask none, both counts zero.
void ProgressHUD::reset() { hud() = HUDState{}; }

}  // namespace zidedova::ui
