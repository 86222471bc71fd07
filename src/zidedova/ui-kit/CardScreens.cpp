/*
 * Builds the card feature's views from named layouts. firstTopLevel instantiates a layout and
 * casts its first top-level object, and the two public functions use it for the 3-D Secure overlay
 * and the saved-card chooser.
 */
#include "zidedova/ui-kit/CardScreens.h"

#include "zidedova/platform/ui/Nib.h"

namespace zidedova {

namespace {
template <class V>
std::shared_ptr<V> firstTopLevel(const std::string& layout, const std::shared_ptr<ui::Responder>& owner) {
    auto views = ui::Nib(layout).instantiate(owner);
    if (views.empty()) return nullptr;
    // The result is null when the first object is not a V; later objects are not searched.
    return std::dynamic_pointer_cast<V>(views.front());
}
}  // namespace

std::shared_ptr<ThreeDSecureView> loadThreeDSecureView(const std::shared_ptr<ui::Responder>& owner) {
    return firstTopLevel<ThreeDSecureView>("Authentication3DSView", owner);
}

void instantiateCardChooser(ui::Rect frame, std::function<void(SavedCard)> successCardBlock,
                            std::function<void(std::shared_ptr<RazuzError>)> errorCardBlock,
                            std::function<void()> selectAddNewCard, std::function<void()> selectDismissView,
                            std::function<void(std::shared_ptr<CardChooserView>)> completion) {
    auto panel = firstTopLevel<CardChooserView>("ChooseCardView", nullptr);
    // A missing chooser still reaches the completion, as null, and setUp is never called.
    if (!panel) {
        if (completion) completion(nullptr);
        return;
    }
    panel->setUp(frame, std::move(successCardBlock), std::move(errorCardBlock), std::move(selectAddNewCard),
                 std::move(selectDismissView));
    if (completion) completion(panel);
}

}  // namespace zidedova
