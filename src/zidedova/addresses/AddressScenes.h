#pragma once

namespace zidedova {

// Registers the address screens ("Address" storyboard) and the layouts of
// their cells and views. Safe to call more than once.
void registerAddressScenes();

}  // namespace zidedova
