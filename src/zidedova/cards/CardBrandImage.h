#pragma once
// The brand picture of a card row, by the card's brand text compared exactly.

#include <optional>
#include <string>

#include "zidedova/records/responses/CardDetails.h"

namespace zidedova {

// "mastercard_small", "visa_small", "didave_card", else "unknown_card".
std::string cardBrandImageName(const std::optional<SavedCard>& card);

// "xxxx-" and the card's last four digits, as the rows show a card.
std::string maskedCardNumber(const std::optional<SavedCard>& card);

}  // namespace zidedova
