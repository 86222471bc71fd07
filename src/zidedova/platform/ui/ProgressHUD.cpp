/*
 * Keeps the overlay's state in one process-wide record that every static call reads or writes, and
 * registers a reset hook for it on first use. Each show and each dismissal bumps a generation, so
 * a delayed dismissal can tell whether anything happened after it was asked for.
 */
#include "zidedova/platform/ui/ProgressHUD.h"

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"

namespace zidedova::ui {

namespace {
struct HUDState {
    bool visible = false;
    std::optional<std::string> status;
    std::weak_ptr<View> uncovered;
    ProgressHUD::MaskType maskType = ProgressHUD::MaskType::none;
    int shows = 0;
    int dismisses = 0;
    uint64_t generation = 0;  // a later show cancels a pending delayed dismissal
};
HUDState& hud() {
    static HUDState state;
    // Registered once, on the first call of hud().
    static const bool registered = SharedStateRegistry::add("ProgressHUD", [] { ProgressHUD::reset(); });
    (void)registered;
    return state;
}
}  // namespace

void ProgressHUD::show() {
    hud().visible = true;
    hud().status.reset();
    hud().uncovered.reset();
    ++hud().shows;
    ++hud().generation;
}
void ProgressHUD::show(const std::string& status) {
    // show() clears the status first, so the status has to be set after it.
    show();
    hud().status = status;
}
void ProgressHUD::show(const std::shared_ptr<View>& uncovered) {
    show();
    hud().uncovered = uncovered;
}
void ProgressHUD::dismiss() {
    hud().visible = false;
    hud().status.reset();
    hud().uncovered.reset();
    ++hud().dismisses;
    ++hud().generation;
}
void ProgressHUD::dismiss(double delay) {
    // Example: asked at generation 5, then a show makes it 6; when the delay ends, 6 differs from
    // 5 and the overlay stays.
    uint64_t generation = hud().generation;
    dispatch::MainQueue::main().asyncAfter(delay, [generation] {
        if (hud().generation == generation) dismiss();
    });
}
void ProgressHUD::setDefaultMaskType(MaskType type) { hud().maskType = type; }
bool ProgressHUD::isVisible() { return hud().visible; }
// Null while hidden, or once the uncovered view is gone.
std::shared_ptr<View> ProgressHUD::uncovered() { return hud().visible ? hud().uncovered.lock() : nullptr; }
const std::optional<std::string>& ProgressHUD::status() { return hud().status; }
ProgressHUD::MaskType ProgressHUD::defaultMaskType() { return hud().maskType; }
int ProgressHUD::showCount() { return hud().shows; }
int ProgressHUD::dismissCount() { return hud().dismisses; }
void ProgressHUD::reset() { hud() = HUDState{}; }

}  // namespace zidedova::ui
