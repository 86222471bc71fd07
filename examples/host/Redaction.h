#pragma once
// What the example host prints never holds a secret: a card number shows as
// its last four digits, and an address loses its query (a 3-D Secure return
// address carries a signature and the outcome). Secure fields are already
// dots in the screen's text rendering. Nor does it hold a control character
// that a terminal would act on: what the host received (a reply's words, a
// page's) may carry any.

#include <string>
#include <vector>

namespace zidedova::host {

// Also escapes control characters (escapedControls, line feeds kept).
std::string redacted(const std::string& text);

// `text` with each control character written out visibly: "\n", "\r", "\t",
// "\0", other C0 controls and DEL as "\x1b", the C1 controls, the line and
// paragraph separators and the bidirectional controls as "\u202e", a byte
// that is not UTF-8 as "\xff". Line feeds stay when `keepLineFeeds` (the
// host's own lines); a one-line value shows them as "\n".
std::string escapedControls(const std::string& text, bool keepLineFeeds = false);

// Whether `text` shows `secret` as a whole, not inside a longer run of letters
// and digits ("987" inside the port 39871 is not the CVV).
bool showsSecret(const std::string& text, const std::string& secret);

// `text` with every value in `typed` (what the host typed as a secret) shown
// as dots on the lines that render a field ("Field "Code": 123456"), whatever
// kind of field it is: a plain text field shows what was typed into it. Other
// lines keep them, so a secret shown anywhere else is still found.
std::string dotsForTypedSecrets(const std::string& text, const std::vector<std::string>& typed);

}  // namespace zidedova::host
