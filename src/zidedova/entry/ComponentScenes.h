#pragma once

namespace zidedova {

// Registers the screens and layouts of every part of the component. Safe to
// call more than once.
void registerComponentScenes();

}  // namespace zidedova
