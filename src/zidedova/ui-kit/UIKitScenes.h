#pragma once

namespace zidedova {

// Registers the UI kit's storyboard scenes ("Main": the overlay backdrop, the
// pickers and the delete pop-up; "Merchant": the customer-input screen) and the
// layout files of its cells. Safe to call more than once.
void registerUIKitScenes();

}  // namespace zidedova
