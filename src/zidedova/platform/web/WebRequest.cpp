/*
 * Resolves the addresses a page names against the address they came from, and builds a form's
 * request. resolveWebAddress cleans the address, takes it whole when it has a scheme, or else
 * joins it to the base piece by piece. normalised lowers the scheme and host and takes dot
 * segments out of the path.
 */
#include "zidedova/platform/web/WebRequest.h"

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/web/WebViewDocument.h"

namespace zidedova::ui {

namespace {

// As a browser reads an address: no spaces or controls at either end, no tab or line break inside.
std::string cleanedAddress(const std::string& text) {
    // Any byte up to 0x20 (space, NUL and the other controls) is trimmed at the ends; inside, only
    // tab, LF and CR are dropped, so inner spaces stay.
    size_t start = 0, end = text.size();
    while (start < end && static_cast<unsigned char>(text[start]) <= 0x20) ++start;
    while (end > start && static_cast<unsigned char>(text[end - 1]) <= 0x20) --end;
    std::string out;
    for (size_t i = start; i < end; ++i)
        if (text[i] != '\t' && text[i] != '\n' && text[i] != '\r') out += text[i];
    return out;
}

// The path with its "." and ".." segments taken out.
std::string withoutDotSegments(const std::string& path) {
    std::vector<std::string> segments;
    size_t i = 0;
    bool absolute = !path.empty() && path[0] == '/';
    if (absolute) i = 1;
    bool trailing = false;
    // The <= lets a path that ends in '/' yield a last empty segment, which keeps the slash: "/a/"
    // gives segments "a" and "" and comes back as "/a/".
    while (i <= path.size()) {
        auto slash = path.find('/', i);
        std::string segment = path.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
        bool last = slash == std::string::npos;
        trailing = false;
        // A ".." pops the segment before it but never climbs above the root, so "/a/b/../c" gives
        // "/a/c"; a final "." or ".." names a directory, so "/a/b/.." gives "/a/".
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
            trailing = true;
        } else if (segment == ".") {
            trailing = true;
        } else {
            segments.push_back(segment);
        }
        if (last) break;
        i = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t k = 0; k < segments.size(); ++k) out += (k ? "/" : "") + segments[k];
    if (trailing && !segments.empty()) out += "/";
    return out;
}

// Scheme and host in lower case, as a browser writes them (schemes and host names ignore case).
net::URLComponents normalised(net::URLComponents parts) {
    auto lower = [](std::string& text, size_t from) {
        for (size_t i = from; i < text.size(); ++i) text[i] = foundation::asciiLower(text[i]);
    };
    if (parts.scheme) lower(*parts.scheme, 0);
    if (parts.percentEncodedAuthority) {
        auto at = parts.percentEncodedAuthority->rfind('@');
        // Only what follows the last '@' is the host; a user name before it keeps its case.
        lower(*parts.percentEncodedAuthority, at == std::string::npos ? 0 : at + 1);
        if (!parts.percentEncodedPath.empty()) parts.percentEncodedPath = withoutDotSegments(parts.percentEncodedPath);
    }
    return parts;
}

}  // namespace

std::string resolveWebAddress(const std::string& base, const std::string& address) {
    std::string location = cleanedAddress(address);
    if (auto target = net::URLComponents::fromString(location); target && target->scheme)
        return normalised(*target).string();
    auto parts = net::URLComponents::fromString(base);
    // With no usable base there is nothing to join to, so the cleaned address is returned as
    // written.
    if (!parts || !parts->scheme) return location;
    auto out = normalised(*parts);
    out.percentEncodedFragment.reset();
    // An empty address is the page itself (a reload); "#…" a part of it.
    if (location.empty()) return out.string();
    if (location.rfind("//", 0) == 0) {
        auto other = net::URLComponents::fromString(*out.scheme + ":" + location);
        return other ? normalised(*other).string() : *out.scheme + ":" + location;
    }
    auto relative = net::URLComponents::fromString(location);
    if (!relative) {
        // Not well formed: joined as written, for the request to refuse.
        return out.string() + location;
    }
    out.percentEncodedFragment = relative->percentEncodedFragment;
    // The relative address's query was set first, so a path reference without a query drops the
    // base's query. "#x" keeps the base's path and query, and "?q" keeps only its path.
    if (location[0] == '#') return out.string();
    out.percentEncodedQuery = relative->percentEncodedQuery;
    if (location[0] == '?') return out.string();
    if (location[0] == '/') {
        out.percentEncodedPath = withoutDotSegments(relative->percentEncodedPath);
        return out.string();
    }
    const std::string& path = out.percentEncodedPath;
    auto slash = path.rfind('/');
    std::string directory =
        slash == std::string::npos ? (out.percentEncodedAuthority ? "/" : "") : path.substr(0, slash + 1);
    out.percentEncodedPath = withoutDotSegments(directory + relative->percentEncodedPath);
    return out.string();
}

URLRequest webFormRequest(const std::string& pageURL, const std::string& action, const std::string& method,
                          const std::vector<std::pair<std::string, std::string>>& pairs, double timeoutInterval) {
    std::string target = resolveWebAddress(pageURL, action.empty() ? pageURL : action);
    URLRequest request;
    request.timeoutInterval = timeoutInterval;
    // Only the exact lower-case "post" sends a POST; any other method, "POST" included, builds a
    // GET.
    if (method == "post") {
        request.url = target;
        request.httpMethod = "POST";
        request.httpBody = formURLEncoded(pairs);
        request.httpHeaderFields.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    } else {
        // A GET form replaces the address's query with its fields.
        auto cut = target.find_first_of("?#");
        // Cutting at the first '?' or '#' drops the fragment too, and httpMethod keeps its default
        // GET.
        request.url = target.substr(0, cut) + "?" + formURLEncoded(pairs);
    }
    return request;
}

}  // namespace zidedova::ui
