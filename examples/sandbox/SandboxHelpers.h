#pragma once
// Small helpers shared by the sandbox's request handlers: reading request
// values, signatures, queries and replies.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "examples/sandbox/SandboxPlatform.h"

namespace zidedova::sandbox {

using Query = std::multimap<std::string, std::string>;

// The text under `key`; the empty text when absent or not a text.
std::string textOf(const Json& object, std::string_view key);
// The number under `key`; nothing when absent or not a number.
std::optional<double> numberOf(const Json& object, std::string_view key);
// The integer under `key`; nothing when absent or not an integer.
std::optional<int64_t> integerOf(const Json& object, std::string_view key);
// The flag under `key`; false when absent or not a flag.
bool boolOf(const Json& object, std::string_view key);
bool hasKey(const Json& object, std::string_view key);
// The array under `key`, or an empty one; a reference into `object`.
const Json& arrayOf(const Json& object, std::string_view key);
// The object under `key`, or an empty one; a reference into `object`.
const Json& objectOf(const Json& object, std::string_view key);

// "%.2f" with a point, whatever the locale; an absent amount is 0.00.
std::string amountText(std::optional<double> amount);
// Rounded to cents.
double cents(double amount);

// The wall clock in milliseconds since 1970.
int64_t nowMilliseconds();

// SHA-256 of the text as 64 hex digits.
std::string digest(std::string_view text, bool upperCase);

// Compares a signature that came with a request to the expected one, in a
// time that does not tell how many leading characters matched.
bool sameSignature(std::string_view given, std::string_view expected);

// Percent escapes decoded; "+" is a blank only where a form says so.
std::string percentDecode(std::string_view text, bool plusIsBlank);
// Everything but unreserved characters escaped.
std::string percentEncode(std::string_view text);
Query parseQuery(std::string_view raw, bool plusIsBlank = false);
std::string queryValue(const Query& query, const std::string& name);

// Collapses runs of "/" and drops the leading one.
std::string normalisedPath(std::string_view path);

SandboxReply jsonReply(int status, const Json& body);
SandboxReply errorReply(int status, const std::string& code, const std::string& description);
SandboxReply htmlReply(int status, std::string html);

// Escapes text for an HTML page.
std::string htmlEscape(std::string_view text);

}  // namespace zidedova::sandbox
