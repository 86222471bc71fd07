#pragma once
// Localisation tables in the ".strings" format:
//
//     /* comment */
//     "key" = "value";   // comment
//
// Escapes \" \\ \n \t \r \0 and \Uxxxx (UTF-16 units, surrogate pairs joined);
// UTF-8 (BOM optional) or UTF-16 with a byte-order mark.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zidedova::foundation {

using StringsTable = std::map<std::string, std::string, std::less<>>;

// Nothing when the text is not a well-formed table (the whole table is then
// unusable, as a half-read table would show wrong texts).
std::optional<StringsTable> parseStringsTable(std::string_view bytes);

}  // namespace zidedova::foundation
