#pragma once

namespace zidedova {

// Registers the UI kit's storyboard scenes ("Main": the overlay backdrop, the
// pickers and the delete pop-up; "Merchant": the customer-input screen) and the
// layout files of its cells. Safe to call more than once.
void registerUIKitScenes();

// Registers only the layouts of the views that several features show (the
// checkout header, the section header, the next-action row); part of the
// above, and called by a feature that shows them so that it stands alone.
void registerSharedViews();

}  // namespace zidedova
