#pragma once
// Text helpers: ASCII character classes and case for machine text, base64,
// the formatter for texts that come from tables, Unicode upper-casing and the
// form in which a text from the platform or a page is shown. Numbers as text:
// NumberText.h.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova::foundation {

// Character classes and case of text read or written by a machine (HTTP
// names, URL schemes and hosts, page markup, keys, codes): ASCII only, as in
// the C locale. <cctype>, std::tolower and std::regex follow the host
// process's locale instead: under tr_TR, tolower('I') is 'I', so "LOCATION"
// would not be "location"; in a Latin-1 locale byte 0xE9 is a letter. Bytes
// from 0x80 on are in no class and keep their case.
constexpr bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }
constexpr bool isAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isAsciiLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isAsciiAlpha(char c) { return isAsciiUpper(c) || isAsciiLower(c); }
constexpr bool isAsciiAlnum(char c) { return isAsciiAlpha(c) || isAsciiDigit(c); }
constexpr bool isAsciiHexDigit(char c) { return isAsciiDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Space, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr char asciiLower(char c) { return isAsciiUpper(c) ? char(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return isAsciiLower(c) ? char(c - 'a' + 'A') : c; }
// The value of a hex digit, 0 to 15 (-1 for any other character).
constexpr int asciiHexValue(char c) {
    return isAsciiDigit(c) ? c - '0' : isAsciiHexDigit(c) ? asciiLower(c) - 'a' + 10 : -1;
}
std::string asciiLowercased(std::string_view text);
std::string asciiUppercased(std::string_view text);
// Equal once ASCII letters are folded to one case ("Location", "LOCATION").
bool asciiEqualIgnoringCase(std::string_view a, std::string_view b);

// Standard alphabet, padded.
std::string base64Encode(std::string_view bytes);
// Padded standard base64 (length a multiple of 4 once skipped characters are
// gone). With `ignoreUnknownCharacters`, characters outside the alphabet (line
// breaks, spaces, ...) are skipped instead of failing the whole text.
std::optional<std::string> base64Decode(std::string_view text, bool ignoreUnknownCharacters = false);

// Fills a text template that may come from a localisation table. Only "%@"
// (next argument), "%n$@" (argument n, from 1) and "%%" are substituted; any
// other "%" sequence stays as it is, and a placeholder with no argument left
// stays as it is too. The template is never handed to printf.
std::string formatTemplate(std::string_view format, const std::vector<std::string>& args);

// Full Unicode upper-case mapping with the root locale ("straße" -> "STRASSE"),
// whatever the device's locale. Invalid UTF-8 sequences become U+FFFD.
std::string uppercased(std::string_view text);

// `text` without white space and line breaks at either end: the Unicode
// space separators (the no-break space too), tabs and the line and paragraph
// separators, as a person's keyboard or a paste may leave them.
std::string_view trimmingWhitespaceAndNewlines(std::string_view text);

// The most characters of a text from the platform or a page that a screen or
// an error message shows: room for a name, an address, a reference number or
// a sentence or two of a refusal.
inline constexpr size_t kDisplayedTextCharacters = 300;

// A text that came from the platform or a page, as a person may read it and a
// host may be handed it in an error: control characters (C0, DEL, C1) and the
// line and paragraph separators read as a space, the bidirectional embedding,
// override and isolate controls (which can make a text read as another) are
// dropped, runs of white space become one space, none at either end, and a
// text longer than `maxCharacters` is cut at a character boundary and ends in
// "…" (within the bound). Malformed UTF-8 reads as U+FFFD. Every other
// character, Arabic and its joiners and marks among them, stays as it is.
std::string displayableText(std::string_view text, size_t maxCharacters = kDisplayedTextCharacters);

}  // namespace zidedova::foundation
