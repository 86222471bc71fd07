#pragma once
// The input rules of the typed-card row as plain functions of a field's text,
// the change (range in UTF-16 units and replacement) and the caret, so that
// they hold without any field.

#include <cstdint>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TextInput.h"

namespace zidedova::cardinput {

// What a field does with a change it was offered.
struct Decision {
    bool accept = false;
    // When refused: the text to show instead, and where the caret goes then
    // (after the text is set; none leaves it where setting the text put it).
    std::optional<std::string> text;
    std::optional<int64_t> caret;
};

// The expiry field "MM/YY" (a field without text counts as empty): a "/" follows the month at once, a digit typed into
// a full month goes to the front of the year, and the "/" is deleted only as
// the last character. `text` is the field's text (none when it has none).
Decision expiryChange(const std::optional<std::string>& text, ui::Range range, const std::string& replacement);

// The CVV field: a pure insertion into three characters is refused.
bool cvvChange(const std::string& text, ui::Range range, const std::string& replacement);

// The number regrouped in blocks of four after a change the field applied:
// none when it holds more than 16 digits (the change is rolled back).
struct GroupedNumber {
    std::string text;
    int64_t caret = 0;
};
std::optional<GroupedNumber> groupCardNumber(const std::string& text, int64_t caret);

}  // namespace zidedova::cardinput
