/*
 * Classifies form inputs by their lower-case type, reads a page into its view document through
 * WebDOM with scripts off, and builds form-encoded bodies from name/value pairs in the order
 * given.
 */
#include "zidedova/platform/web/WebViewDocument.h"

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/web/WebDOM.h"

namespace zidedova::ui {

bool WebFormInput::isTextEntry() const {
    return type == "text" || type == "password" || type == "tel" || type == "number" || type == "email" ||
           type == "search" || type == "url";
}

bool WebFormInput::isSubmit() const { return type == "submit" || type == "image"; }

WebViewDocument WebViewDocument::parse(const std::string& html) { return WebDOM::parse(html, false).viewDocument(); }

std::string formURLEncoded(const std::vector<std::pair<std::string, std::string>>& pairs) {
    static const char* hex = "0123456789ABCDEF";
    auto encode = [](const std::string& s) {
        std::string out;
        for (unsigned char c : s) {
            // Letters, digits and * - . _ pass unchanged; a space becomes '+', so "a b" encodes as
            // "a+b".
            if (foundation::isAsciiAlnum(char(c)) || c == '*' || c == '-' || c == '.' || c == '_') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                // Every other byte, each byte of a multi-byte UTF-8 character included, becomes
                // %XX in upper-case hex: '&' (0x26) gives "%26".
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    };
    std::string out;
    for (auto& [name, value] : pairs) {
        // An empty pair list yields an empty string; '&' goes only between pairs, never before the
        // first.
        if (!out.empty()) out += '&';
        out += encode(name) + "=" + encode(value);
    }
    return out;
}

}  // namespace zidedova::ui
