#pragma once
// Character classes and case of the texts the example host reads as a machine
// (language tags, card numbers and secrets in what it prints): ASCII, as in the
// C locale. <cctype> follows the locale the host takes from the environment:
// under tr_TR, tolower('I') is 'I'; in a Latin-1 locale byte 0xE9 is a letter.

namespace zidedova::host {

constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiAlnum(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

}  // namespace zidedova::host
