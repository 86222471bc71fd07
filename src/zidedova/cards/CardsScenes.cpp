/*
 * Registers each card screen's layouts, one function per screen, in turn.
 */
#include "zidedova/cards/CardsScenes.h"

namespace zidedova {

void registerCardsScenes() {
    registerAddCardLayouts();
    registerAuthentication3DSLayouts();
    registerSavedCardsLayouts();
    registerChooseCardLayouts();
}

}  // namespace zidedova
