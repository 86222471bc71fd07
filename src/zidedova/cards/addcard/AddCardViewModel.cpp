/*
 * Both entry points share one check that tests the lengths in a fixed order and stops at the first
 * field that fails. Only the first refusal reaches `error`, and only a card that passes every test
 * reaches `success`.
 */
#include "zidedova/cards/addcard/AddCardViewModel.h"

#include "zidedova/platform/ui/TextInput.h"

namespace zidedova {

namespace {

using ui::withoutWhitespace;

// Characters as the customer sees them: code points.
size_t length(const std::string& text) { return ui::characters(text).size(); }

}  // namespace

void AddCardViewModel::validateWithoutCVV(const std::shared_ptr<CardDetailsModel>& cardDetails) {
    check(cardDetails, false);
}

void AddCardViewModel::validate(const std::shared_ptr<CardDetailsModel>& cardDetails) { check(cardDetails, true); }

// The order decides which key is reported. A card with a short number and a bad month reports only
// "invalidCardNumber". A missing field counts as empty, so it fails. A null card emits on neither
// subject.
void AddCardViewModel::check(const std::shared_ptr<CardDetailsModel>& cardDetails, bool checksCVV) {
    if (!cardDetails) return;
    // Lengths are counted in code points after whitespace is removed, so "4111 1111 1111 1111" (19
    // bytes) counts as 16 and passes.
    if (length(withoutWhitespace(cardDetails->cardNumber.value_or(""))) != 16) {
        error.setValue("invalidCardNumber");
        return;
    }
    if (length(cardDetails->cardExpiryMonth.value_or("")) != 2) {
        error.setValue("invalidMonth");
        return;
    }
    if (length(cardDetails->cardExpiryYear.value_or("")) != 2) {
        error.setValue("invalidYear");
        return;
    }
    // When `checksCVV` is false (the partner card), the CVV is never looked at, even if it holds
    // text.
    if (checksCVV && length(withoutWhitespace(cardDetails->cvv.value_or(""))) != 3) {
        error.setValue("invalidCVV");
        return;
    }
    success.onNext(cardDetails);
}

}  // namespace zidedova
