/*
 * Turns Arabic-Indic and Eastern Arabic-Indic digits typed into numeric fields into ASCII digits,
 * and refuses non-digits with a toast. ascii reads those digits as byte pairs. When the ASCII text
 * differs from the original edit, the retyping helpers give the field the ASCII text and refuse
 * the original edit. The shared delegates and the card checks build on these helpers.
 */
#include "zidedova/ui-kit/DigitEntry.h"

#include <algorithm>

#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova::digits {

namespace {

// U+0660–U+0669 are D9 A0–D9 A9 in UTF-8; U+06F0–U+06F9 are DB B0–DB B9.
std::optional<char> asciiDigitAt(const std::string& text, size_t at) {
    // Both bytes of a pair must be present, so the last byte of the text, or an empty text, never
    // yields a digit.
    if (at + 1 >= text.size()) return std::nullopt;
    auto lead = static_cast<unsigned char>(text[at]);
    auto next = static_cast<unsigned char>(text[at + 1]);
    // The second byte's offset from the start of its range is the digit: D9 A3 gives '0' + 3, that
    // is '3'.
    if (lead == 0xD9 && next >= 0xA0 && next <= 0xA9) return static_cast<char>('0' + (next - 0xA0));
    if (lead == 0xDB && next >= 0xB0 && next <= 0xB9) return static_cast<char>('0' + (next - 0xB0));
    return std::nullopt;
}

}  // namespace

std::string ascii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (auto digit = asciiDigitAt(text, at)) {
            out += *digit;
            // Skips the pair's second byte, so two bytes in become one character out.
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool isAscii(const std::string& text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool retypedAsAscii(ui::TextField& field, ui::Range range, const std::string& replacement) {
    std::string typed = ascii(replacement);
    // ASCII text passes through ascii unchanged, so an edit without those digits goes on as typed.
    // If the retyped edit comes back here, it is not retyped a second time.
    if (typed == replacement) return false;
    // Each of those digits is one UTF-16 unit, as its ASCII digit is: the range still holds.
    field.replaceCharacters(range, typed);
    return true;
}

bool retypedAsCardNumber(ui::TextField& field, ui::Range range, const std::string& replacement) {
    std::string typed = ascii(ui::withoutWhitespace(replacement));
    if (typed == replacement) return false;
    // A replacement made only of whitespace leaves nothing to insert but still returns true, so
    // the delegate refuses it and the field stays as it was.
    if (!typed.empty()) field.replaceCharacters(range, typed);
    return true;
}

std::optional<bool> expirySlashGoesIn(const ui::TextField& field, ui::Range range, const std::string& replacement) {
    if (replacement != "/") return std::nullopt;
    const std::string text = field.textOrEmpty();
    // Digits and "/" are one byte and one UTF-16 unit each: offsets are positions.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '/'; });
    // A negative location counts as the start of the text.
    const auto at = static_cast<size_t>(std::max<int64_t>(range.location, 0));
    if (plain && range.length == 0) {
        const bool afterMonth = text.size() >= 2 && isAscii(text.substr(0, 2));
        // For example, text "12" with the caret at 2 takes the slash, and "12/4" with the caret at
        // 2 or 3 is left as it is without a toast. A selection, or "1" with the caret at 1, falls
        // through to the toast.
        if (afterMonth && at == 2 && text.size() == 2) return true;
        // The form's own "/" is there already: the person typed what they see.
        if (afterMonth && text.size() >= 3 && text[2] == '/' && (at == 2 || at == 3)) return false;
    }
    showToast(Localized::string("expiry_slash"));
    return false;
}

void refuseNonDigit() { showToast(Localized::string("digits_only")); }
void refuseFull() { showToast(Localized::string("digits_full")); }

std::shared_ptr<DigitReader> DigitReader::shared() {
    static const auto reader = std::make_shared<DigitReader>();
    return reader;
}

bool DigitReader::shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) {
    return !retypedAsAscii(field, range, replacement);
}

std::shared_ptr<DigitsOnlyReader> DigitsOnlyReader::shared() {
    static const auto reader = std::make_shared<DigitsOnlyReader>();
    return reader;
}

bool DigitsOnlyReader::shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) {
    return cardKeystrokeGoesOn(field, range, replacement, false);
}

bool isCardCVV(const std::string& text) { return text.size() == cardCVVDigits && isAscii(text); }

bool numericKeyboard(ui::KeyboardType keyboard) {
    return keyboard == ui::KeyboardType::numberPad || keyboard == ui::KeyboardType::phonePad ||
           keyboard == ui::KeyboardType::decimalPad;
}

void readDigits(ui::TextField& field) {
    // A field that already has a delegate keeps it.
    if (numericKeyboard(field.keyboardType()) && !field.delegate()) field.setDelegate(DigitReader::shared());
}

bool cardKeystrokeGoesOn(ui::TextField& field, ui::Range range, const std::string& replacement, bool cardNumber) {
    if (cardNumber ? retypedAsCardNumber(field, range, replacement) : retypedAsAscii(field, range, replacement))
        return false;
    // An empty replacement, such as a deletion, counts as all digits and goes on.
    if (!isAscii(replacement)) {
        refuseNonDigit();
        return false;
    }
    return true;
}

}  // namespace zidedova::digits
