#pragma once
// Each screen's folder lays out its scene, views and cells in its own
// …Layouts.cpp; the card feature registers them all at once.

namespace zidedova {

// Registers the card screens (storyboard "CardDetails") and the layouts of
// the card views and cells. Safe to call more than once.
void registerCardsScenes();

void registerAddCardLayouts();            // "CardDetails" / "AddCardViewController" and the card form
void registerAuthentication3DSLayouts();  // the 3-D Secure overlay
void registerSavedCardsLayouts();         // "CardDetails" / "SavedCardsViewController" and its rows
void registerChooseCardLayouts();         // the card chooser and its rows

}  // namespace zidedova
