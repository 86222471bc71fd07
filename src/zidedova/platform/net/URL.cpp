/*
 * Checks, splits, rebuilds and percent-encodes URL text. A URL is accepted only when
 * URLComponents::fromString can take it apart, and that parse first runs isWellFormed over every
 * byte. Components are cut off from the end inwards (fragment, query, scheme, authority, path),
 * and string() joins them back in the opposite order. Query items are decoded from
 * percentEncodedQuery and encoded into it on demand, so the components hold only encoded text.
 */
#include "zidedova/platform/net/URL.h"

#include <algorithm>
#include <array>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova::net {

namespace {

// ASCII letters and digits, as the C locale classifies them (an address is
// ASCII; a host's locale does not change what it may hold). By table: every
// byte of every address the component sends or receives is looked up here.
constexpr auto kAlphaNumeric = [] {
    std::array<bool, 256> table{};
    for (int c = '0'; c <= '9'; ++c) table[c] = true;
    // Each lower-case letter also marks its upper-case partner, so one loop covers both ranges.
    for (int c = 'a'; c <= 'z'; ++c) table[c] = table[c - 'a' + 'A'] = true;
    return table;
}();

bool isAlphaNumeric(unsigned char ch) { return kAlphaNumeric[ch]; }

bool isHex(unsigned char ch) { return foundation::isAsciiHexDigit(char(ch)); }

int hexValue(unsigned char ch) { return foundation::asciiHexValue(char(ch)); }

// Characters that may stand unescaped somewhere in a URL.
constexpr auto kURLCharacter = [] {
    auto table = kAlphaNumeric;
    for (unsigned char c : std::string_view("-._~:/?#[]@!$&'()*+,;=%")) table[c] = true;
    return table;
}();

bool isURLCharacter(unsigned char ch) { return kURLCharacter[ch]; }

bool isWellFormed(std::string_view text) {
    bool sawFragment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        auto ch = static_cast<unsigned char>(text[i]);
        if (!isURLCharacter(ch)) return false;
        if (ch == '%') {
            // An escape needs two more bytes. In "a%4" (size 3) the '%' sits at 1, and 1 + 2 is
            // not below 3, so the text is rejected. After the check, i += 2 skips the two hex
            // digits.
            if (i + 2 >= text.size()) return false;
            if (!isHex(static_cast<unsigned char>(text[i + 1])) || !isHex(static_cast<unsigned char>(text[i + 2])))
                return false;
            i += 2;
        } else if (ch == '#') {
            // Only one '#' may appear, since everything after the first one is the fragment.
            if (sawFragment) return false;
            sawFragment = true;
        }
    }
    return true;
}

}  // namespace

std::string percentEncode(std::string_view text, std::string_view allowedPunctuation) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto ch = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are always escaped, as is anything not listed. So a space becomes
        // "%20", and '%' itself becomes "%25" with both query sets.
        if (isAlphaNumeric(ch) || (ch < 0x80 && allowedPunctuation.find(c) != std::string_view::npos)) {
            out += c;
        } else {
            out += '%';
            out += digits[ch >> 4];
            out += digits[ch & 0xF];
        }
    }
    return out;
}

std::string percentEncodeQueryItem(std::string_view text) { return percentEncode(text, "-._~!$'()*+,;:@/?"); }
std::string percentEncodeQueryValue(std::string_view text) { return percentEncode(text, "-._~!$'()*,;:@/?"); }

std::optional<std::string> percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each pass copies the run before the next '%' unchanged, then decodes one three-byte escape;
    // i += 3 moves past it. For "a%20b", "a" is copied, "%20" gives a space, and the next pass
    // copies "b" and stops. A '%' without two hex digits after it fails the whole text, while
    // empty text gives an empty string.
    for (size_t i = 0; i < text.size(); i += 3) {
        // The run up to the next escape as it stands.
        size_t escape = std::min(text.find('%', i), text.size());
        out.append(text.substr(i, escape - i));
        i = escape;
        if (i == text.size()) break;
        if (i + 2 >= text.size()) return std::nullopt;
        auto high = static_cast<unsigned char>(text[i + 1]);
        auto low = static_cast<unsigned char>(text[i + 2]);
        if (!isHex(high) || !isHex(low)) return std::nullopt;
        out += static_cast<char>(hexValue(high) * 16 + hexValue(low));
    }
    return out;
}

std::optional<URL> URL::fromString(std::string_view text) {
    // Taking it apart checks that it is well formed.
    if (text.empty() || !URLComponents::fromString(text)) return std::nullopt;
    return URL(std::string(text));
}

std::optional<URLComponents> URLComponents::fromString(std::string_view text) {
    if (!isWellFormed(text)) return std::nullopt;
    URLComponents components;
    std::string_view rest = text;

    if (auto hash = rest.find('#'); hash != std::string_view::npos) {
        components.percentEncodedFragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    if (auto question = rest.find('?'); question != std::string_view::npos) {
        components.percentEncodedQuery = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    // A scheme: a letter, then letters, digits, "+", "-" or ".", then ":" before any "/".
    if (auto colon = rest.find(':'); colon != std::string_view::npos && colon > 0 && colon < rest.find('/')) {
        auto candidate = rest.substr(0, colon);
        bool valid = foundation::isAsciiAlpha(candidate.front());
        for (char ch : candidate)
            valid = valid && (isAlphaNumeric(static_cast<unsigned char>(ch)) || ch == '+' || ch == '-' || ch == '.');
        if (valid) {
            components.scheme = std::string(candidate);
            rest = rest.substr(colon + 1);
        }
    }
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        auto slash = rest.find('/');
        auto authority = rest.substr(0, slash);
        // The port, if any, is digits only.
        auto at = authority.rfind('@');
        auto hostPort = at == std::string_view::npos ? authority : authority.substr(at + 1);
        // A ':' counts as the port separator only after the last ']'. So in "[::1]:80" only "80"
        // is checked, and in "[::1]" the inner colons are skipped. An empty port, as in "h:",
        // passes.
        auto bracket = hostPort.rfind(']');
        auto portColon = hostPort.rfind(':');
        if (portColon != std::string_view::npos && (bracket == std::string_view::npos || portColon > bracket)) {
            for (char ch : hostPort.substr(portColon + 1))
                if (!foundation::isAsciiDigit(ch)) return std::nullopt;
        }
        if (hostPort.find('[') != std::string_view::npos && bracket == std::string_view::npos) return std::nullopt;
        components.percentEncodedAuthority = std::string(authority);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
    }
    // Square brackets belong to the host only.
    if (rest.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    components.percentEncodedPath = std::string(rest);
    return components;
}

std::optional<std::string> URLComponents::host() const {
    if (!percentEncodedAuthority) return std::nullopt;
    std::string_view authority = *percentEncodedAuthority;
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    // A bracketed host is returned as written between the brackets, undecoded. Any other host is
    // cut at the last ':' and decoded, so "u@h:8080" gives "h", and a bad escape gives nothing.
    if (authority.starts_with('[')) return std::string(authority.substr(1, authority.find(']') - 1));
    return percentDecode(authority.substr(0, authority.rfind(':')));
}

std::optional<std::vector<URLQueryItem>> URLComponents::queryItems() const {
    if (!percentEncodedQuery) return std::nullopt;
    std::vector<URLQueryItem> items;
    // An empty query, as in "x?", gives no items rather than one item with an empty name.
    if (percentEncodedQuery->empty()) return items;
    std::string_view rest = *percentEncodedQuery;
    while (true) {
        auto amp = rest.find('&');
        auto part = rest.substr(0, amp);
        URLQueryItem item;
        auto equals = part.find('=');
        // A name or value that fails to decode is kept raw, and '+' is not turned into a space.
        // "a=1&b&c=" gives a with "1", b with no value and c with an empty value.
        item.name = percentDecode(part.substr(0, equals)).value_or(std::string(part.substr(0, equals)));
        if (equals != std::string_view::npos) {
            auto value = part.substr(equals + 1);
            item.value = percentDecode(value).value_or(std::string(value));
        }
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

void URLComponents::setQueryItems(const std::optional<std::vector<URLQueryItem>>& items) {
    if (!items) {
        percentEncodedQuery.reset();
        return;
    }
    std::string query;
    for (const auto& item : *items) {
        // The items are compared by address, so only the first goes without a leading '&'. An
        // empty list leaves a query that is present but empty.
        if (&item != &items->front()) query += '&';
        query += percentEncodeQueryItem(item.name);
        if (item.value) {
            query += '=';
            query += percentEncodeQueryItem(*item.value);
        }
    }
    percentEncodedQuery = std::move(query);
}

std::string URLComponents::string() const {
    std::string out;
    if (scheme) out += *scheme + ":";
    if (percentEncodedAuthority) out += "//" + *percentEncodedAuthority;
    out += percentEncodedPath;
    if (percentEncodedQuery) out += "?" + *percentEncodedQuery;
    if (percentEncodedFragment) out += "#" + *percentEncodedFragment;
    return out;
}

}  // namespace zidedova::net
