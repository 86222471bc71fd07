#include "zidedova/checkout/payment-details/CardInputRules.h"

#include <vector>

namespace zidedova::cardinput {

namespace {

bool isDigit(const std::string& character) {
    return character.size() == 1 && character[0] >= '0' && character[0] <= '9';
}

// The text split at "/", empty parts left out.
std::vector<std::string> nonEmptyParts(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The character of `text` that starts at UTF-16 offset `offset`, if any.
std::optional<std::string> characterAt(const std::string& text, int64_t offset) {
    int64_t at = 0;
    for (const auto& character : ui::characters(text)) {
        if (at == offset) return character;
        if (at > offset) return std::nullopt;
        at += ui::utf16Length(character);
    }
    return std::nullopt;
}

// The digits of `text` as "MM/YY" (as much of it as there are digits).
std::string expiryFromDigits(const std::string& text) {
    std::string digits;
    for (const auto& character : ui::characters(text))
        if (isDigit(character)) digits += character;
    if (digits.size() <= 2) return digits;
    return digits.substr(0, 2) + "/" + digits.substr(2, 2);
}

Decision accepted() { return Decision{true, std::nullopt, std::nullopt}; }
Decision refused() { return Decision{false, std::nullopt, std::nullopt}; }

}  // namespace

Decision expiryChange(const std::optional<std::string>& text, ui::Range range, const std::string& replacement) {
    // A field without text is an empty one: a paste into it is laid out as a date too.
    const std::string current = text.value_or("");
    auto changed = ui::replacingCharacters(current, range, replacement);
    if (!changed) return accepted();
    const std::string& next = *changed;

    if (replacement.empty()) {
        auto character = characterAt(current, range.location);
        // Deleting at the very end (no character there) is an ordinary delete.
        if (!character || *character != "/") return accepted();
        if (range.location + 1 == ui::utf16Length(current)) return accepted();
        // The "/" inside "MM/YY" stays; the caret moves before it.
        return {false, std::nullopt, range.location};
    }

    if (ui::characters(next).size() >= 6) return refused();
    auto slash = next.find('/');
    std::string month = slash == std::string::npos ? next : next.substr(0, slash);
    if (ui::characters(month).size() >= 3) {
        // A digit typed (not over a selection) into the full month of "MM/…"
        // starts the year.
        bool typedIntoDate = range.length == 0 && characterAt(current, 2) == std::optional<std::string>("/");
        if (typedIntoDate && ui::characters(replacement).size() == 1) {
            auto yearStart = ui::utf8Offset(current, 3).value_or(current.size());
            return {false, current.substr(0, yearStart) + replacement + current.substr(yearStart), std::nullopt};
        }
        // No "/" after the month (deleted), a selection replaced or several
        // digits at once: the digits laid out as "MM/YY" again, so that the
        // field never grows past a date.
        return {false, expiryFromDigits(next), std::nullopt};
    }
    auto parts = nonEmptyParts(next);
    if (!parts.empty() && ui::characters(parts.back()).size() > 2) return refused();
    if (ui::characters(next).size() < 2 || slash != std::string::npos) return accepted();
    auto monthEnd = ui::utf8Offset(next, 2).value_or(next.size());
    return {false, next.substr(0, monthEnd) + "/" + next.substr(monthEnd), std::nullopt};
}

bool cvvChange(const std::string& text, ui::Range range, const std::string& replacement) {
    if (replacement.empty() || range.length >= 1) return true;
    return ui::characters(text).size() != 3;
}

std::optional<GroupedNumber> groupCardNumber(const std::string& text, int64_t caret) {
    std::string digits;
    int64_t offset = 0;
    int64_t digitCaret = caret;
    for (const auto& character : ui::characters(text)) {
        if (isDigit(character)) {
            digits += character;
        } else if (offset < caret) {
            --digitCaret;
        }
        offset += ui::utf16Length(character);
    }
    if (digits.size() >= 17) return std::nullopt;
    GroupedNumber grouped;
    grouped.caret = digitCaret;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            grouped.text += ' ';
            if (static_cast<int64_t>(i) < digitCaret) ++grouped.caret;
        }
        grouped.text += digits[i];
    }
    return grouped;
}

}  // namespace zidedova::cardinput
