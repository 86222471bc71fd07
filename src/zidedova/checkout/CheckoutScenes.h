#pragma once

namespace zidedova {

// Registers the layouts of the checkout's views. Safe to call more than once.
void registerCheckoutScenes();

}  // namespace zidedova
