#pragma once

namespace zidedova {

// Registers the card screens (storyboard "CardDetails") and the layouts of
// the card views and cells. Safe to call more than once.
void registerCardsScenes();

}  // namespace zidedova
