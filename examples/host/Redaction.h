#pragma once
// What the example host prints never holds a secret: a card number shows as
// its last four digits, and an address loses its query (a 3-D Secure return
// address carries a signature and the outcome). Secure fields are already
// dots in the screen's text rendering.

#include <string>
#include <vector>

namespace zidedova::host {

std::string redacted(const std::string& text);

// Whether `text` shows `secret` as a whole, not inside a longer run of letters
// and digits ("987" inside the port 39871 is not the CVV).
bool showsSecret(const std::string& text, const std::string& secret);

// `text` with every value in `typed` (what the host typed as a secret) shown
// as dots on the lines that render a field ("Field "Code": 123456"), whatever
// kind of field it is: a plain text field shows what was typed into it. Other
// lines keep them, so a secret shown anywhere else is still found.
std::string dotsForTypedSecrets(const std::string& text, const std::vector<std::string>& typed);

}  // namespace zidedova::host
