#pragma once
// Numeric entry: the one reader of digits that every numeric field of the
// component uses. An Arabic keyboard types Arabic-Indic (٠–٩) or Eastern
// Arabic-Indic (۰–۹) digits; they are the digits 0–9 and are read, shown and
// sent as such. A keystroke that a numeric field refuses is refused in words.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TextField.h"

namespace zidedova::digits {

// `text` with every Arabic-Indic and Eastern Arabic-Indic digit as its ASCII
// digit; every other character unchanged.
std::string ascii(const std::string& text);

// Whether `text` holds only the digits 0 to 9 (the empty text does).
bool isAscii(const std::string& text);

// The first thing a numeric field's delegate asks: a change typed with
// Arabic-Indic or Eastern Arabic-Indic digits is made again with ASCII digits
// (through the delegate, as if typed so), and this one is refused. True when it
// did that; the delegate then answers false.
bool retypedAsAscii(ui::TextField& field, ui::Range range, const std::string& replacement);

// The same for a card number, which is typed or pasted with the blanks of its
// groups: the digits go in and the field lays out its own groups, so a blank
// on its own changes nothing.
bool retypedAsCardNumber(ui::TextField& field, ui::Range range, const std::string& replacement);

// The first step of a card field's delegate (its number when `cardNumber`,
// else its expiry or CVV): Arabic digits are retyped as digits, anything else
// that is no digit is refused in words. True when the field's own rules go on
// with the keystroke.
bool cardKeystrokeGoesOn(ui::TextField& field, ui::Range range, const std::string& replacement, bool cardNumber);

// A "/" typed into a card's expiry ("MM/YY"), where the form itself writes
// one after the month. Nothing when `replacement` is no "/"; else whether the
// field takes it: right after the month's two digits it goes in, over or just
// after the form's own "/" nothing changes (and nothing is said); anywhere
// else it is refused in words ("expiry_slash").
std::optional<bool> expirySlashGoesIn(const ui::TextField& field, ui::Range range, const std::string& replacement);

// Tell the person why a keystroke did not go in: it is no digit ("Only digits
// can be typed here."), or the field holds all the digits it takes.
void refuseNonDigit();
void refuseFull();

// The delegate of a numeric field that has no rules of its own (phone and
// wallet numbers, codes typed into an alert): reads Arabic digits as digits and
// lets every other edit through as it was.
class DigitReader : public ui::TextFieldDelegate {
public:
    static std::shared_ptr<DigitReader> shared();
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;
};

// The delegate of a field that takes digits and nothing else (a saved card's
// CVV typed into an alert): Arabic digits are read as digits, anything else is
// refused in words, as a card field does.
class DigitsOnlyReader : public ui::TextFieldDelegate {
public:
    static std::shared_ptr<DigitsOnlyReader> shared();
    bool shouldChangeCharactersIn(ui::TextField& field, ui::Range range, const std::string& replacement) override;
};

// How many digits a card's CVV has, as the add-card form and the card row
// take it (a partner card has none and is charged without).
inline constexpr size_t cardCVVDigits = 3;

// Whether `text` can be a card's CVV: that many ASCII digits, nothing else.
bool isCardCVV(const std::string& text);

// Whether `keyboard` is a numeric one (number, phone or decimal pad).
bool numericKeyboard(ui::KeyboardType keyboard);

// Makes `field` read digits with the shared reader when its keyboard is a
// numeric one (number, phone or decimal pad) and it has no delegate yet.
void readDigits(ui::TextField& field);

}  // namespace zidedova::digits
