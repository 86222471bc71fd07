/*
 * Maps a saved card's brand text to a picture name and builds the masked number the rows show. A
 * missing card or brand reads as empty text.
 */
#include "zidedova/cards/CardBrandImage.h"

#include "zidedova/platform/foundation/Text.h"

namespace zidedova {

std::string cardBrandImageName(const std::optional<SavedCard>& card) {
    std::string brand = card ? card->brand.value_or("") : "";
    if (brand == "MasterCard") return "mastercard_small";
    if (brand == "Visa Card") return "visa_small";
    if (brand == "Vuvuva Zedo") return "didave_card";
    return "unknown_card";
}

std::string maskedCardNumber(const std::optional<SavedCard>& card) {
    return "xxxx-" + (card ? foundation::displayableText(card->lastFourDigits.value_or("")) : std::string());
}

}  // namespace zidedova
