/*
 * Holds a web page as a flat table of nodes addressed by int id, where node 0 is the document and
 * parents and children refer to each other by id. read turns HTML into that table forgivingly: it
 * skips comments and declarations, keeps raw-text elements as a single text child, and lets an end
 * tag close everything still open inside it, all within maximumNodes and maximumDepth. Scripts
 * then edit the page through attributes, values, markup and insert or detach, and each edit raises
 * changes_. Queries walk the elements in document order, including a small selector subset.
 * viewDocument reduces the page to what a person sees: its title, its readable texts and its forms
 * with their labelled inputs.
 */
#include "zidedova/platform/web/WebDOM.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::ui {

namespace {

std::string domLower(const std::string& s) { return foundation::asciiLowercased(s); }

bool domSpace(char c) { return foundation::isAsciiSpace(c); }

// Returns a view into `s`, so it is valid only while the underlying string lives.
std::string_view domTrimmedView(std::string_view s) {
    while (!s.empty() && domSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && domSpace(s.back())) s.remove_suffix(1);
    return s;
}

std::string domTrimmed(const std::string& s) { return std::string(domTrimmedView(s)); }

// One declaration of an inline style, trimmed: "name: value", or text without a colon.
struct Declaration {
    // All three views point into the style string being walked. property and value stay empty
    // unless a colon was found.
    std::string_view text, property, value;
    bool named = false;
};

// Each declaration of `style` in order, until `visit` returns true.
template <class Visit>
void forEachDeclaration(std::string_view style, Visit&& visit) {
    // Each pass takes the text up to the next ';', or the rest of the style. "color: red;;x"
    // therefore visits "color: red", then an empty unnamed declaration, then "x" without a colon.
    while (true) {
        auto end = style.find(';');
        Declaration d;
        d.text = domTrimmedView(style.substr(0, end));
        if (auto colon = d.text.find(':'); colon != std::string_view::npos) {
            d.named = true;
            d.property = domTrimmedView(d.text.substr(0, colon));
            d.value = domTrimmedView(d.text.substr(colon + 1));
        }
        // Stops early when visit returns true. A trailing ';' yields one last empty declaration
        // before the end.
        if (visit(d) || end == std::string_view::npos) return;
        style.remove_prefix(end + 1);
    }
}

// Writes a code point as one to four UTF-8 bytes. Zero, values above 0x10FFFF and surrogates
// become U+FFFD. For example, 0xE9 gives 0xC0|3 = 0xC3, then 0x80|0x29 = 0xA9.
void appendUTF8(std::string& out, unsigned long cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the six named entities in the table plus decimal and hex numeric ones. Anything else
// keeps its '&', and the characters after it are copied by later iterations. For example, "a &amp;
// b" becomes "a & b", and "&#65;" becomes "A".
std::string decodeEntities(const std::string& s) {
    static const std::map<std::string, std::string> named{{"amp", "&"},   {"lt", "<"},   {"gt", ">"},
                                                          {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        auto semi = s.find(';', i);
        // The ';' must lie within 10 characters of the '&'. "&copy" with no ';' nearby stays as
        // written. The same bound keeps a numeric entity to at most eight digits, which std::stoul
        // can hold.
        if (semi == std::string::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string name = s.substr(i + 1, semi - i - 1);
        if (!name.empty() && name[0] == '#') {
            // An 'x' or 'X' right after '#' selects base 16.
            bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            std::string digits = name.substr(hex ? 2 : 1);
            // The digits must be non-empty and all valid for the base, so "&#;" and "&#1a;" fall
            // through to a literal '&'.
            bool ok = !digits.empty();
            for (char c : digits) ok = ok && (hex ? foundation::isAsciiHexDigit(c) : foundation::isAsciiDigit(c));
            if (ok) {
                appendUTF8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
                // Setting i to the ';' makes the loop's ++i resume after the entity.
                i = semi;
                continue;
            }
        } else if (auto found = named.find(name); found != named.end()) {
            out += found->second;
            i = semi;
            continue;
        }
        // Only the '&' is written here; the unrecognised name is copied character by character on
        // the following iterations.
        out += '&';
    }
    return out;
}

// Runs of white space become one space; none at either end.
std::string collapsed(const std::string& s) {
    // space is set only once out has text, which drops leading white space. A run of white space
    // is written only before the next other character, so trailing runs vanish. "  a \n b  "
    // becomes "a b".
    std::string out;
    bool space = false;
    for (char c : s) {
        if (domSpace(c)) {
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    bool selfClosing = false;
    // A later attribute with a name already seen is dropped, so the first occurrence wins.
    std::vector<std::pair<std::string, std::string>> attributes;  // first of each name, value decoded
};

// Reads the tag starting at html[i] == '<'; `i` ends after its '>'.
Tag readTag(const std::string& html, size_t& i) {
    Tag tag;
    size_t p = i + 1;
    // A '/' right after '<' marks an end tag.
    if (p < html.size() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    auto isNameChar = [](char c) { return foundation::isAsciiAlnum(c) || c == '-' || c == '_' || c == ':'; };
    size_t start = p;
    while (p < html.size() && isNameChar(html[p])) ++p;
    // The name takes letters, digits, '-', '_' and ':' and is lowercased. "</ x>" yields an empty
    // name, which the reader drops.
    tag.name = domLower(html.substr(start, p - start));
    while (p < html.size() && html[p] != '>') {
        if (html[p] == '/') {
            // A '/' may appear anywhere among the attributes, but it marks the tag self-closing
            // only when it stands directly before '>'.
            tag.selfClosing = p + 1 < html.size() && html[p + 1] == '>';
            ++p;
            continue;
        }
        if (domSpace(html[p])) {
            ++p;
            continue;
        }
        size_t nameStart = p;
        while (p < html.size() && !domSpace(html[p]) && html[p] != '=' && html[p] != '>' && html[p] != '/') ++p;
        std::string name = domLower(html.substr(nameStart, p - nameStart));
        while (p < html.size() && domSpace(html[p])) ++p;
        std::string value;
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && domSpace(html[p])) ++p;
            // A quoted value runs to the matching quote and may hold spaces and '>'. An unclosed
            // quote takes the rest of the input, which ends the tag.
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                char quote = html[p++];
                size_t end = html.find(quote, p);
                if (end == std::string::npos) end = html.size();
                value = html.substr(p, end - p);
                p = end + 1;
            } else {
                // An unquoted value stops only at white space or '>', so href=a/b keeps its slash.
                size_t valueStart = p;
                while (p < html.size() && !domSpace(html[p]) && html[p] != '>') ++p;
                value = html.substr(valueStart, p - valueStart);
            }
        }
        // A nameless attribute, such as one produced by a stray '=', is read past and then
        // dropped.
        if (name.empty()) continue;
        bool seen = false;
        for (auto& a : tag.attributes) seen = seen || a.first == name;
        if (!seen) tag.attributes.emplace_back(name, decodeEntities(value));
    }
    // i lands just past the '>', or at the end of the input when the tag never closes.
    i = p < html.size() ? p + 1 : html.size();
    return tag;
}

// Void elements never take children: read does not keep them open, and markup writes no end tag
// for them.
bool isVoid(const std::string& tag) {
    static const char* const voids[] = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                        "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::any_of(std::begin(voids), std::end(voids), [&](const char* v) { return tag == v; });
}

// Elements whose content is text up to their end tag, never markup.
bool isRawText(const std::string& tag, bool scripting) {
    // noscript counts as raw only when scripting is on. With scripting off, its content is read as
    // ordinary markup.
    return tag == "script" || tag == "style" || tag == "textarea" || tag == "title" || tag == "template" ||
           tag == "xmp" || (scripting && tag == "noscript");
}

// Finds needle comparing ASCII case-insensitively, starting at `from` clamped to the size. Returns
// npos when there is no match, so "</SCRIPT" still ends a script.
size_t findIgnoringCase(const std::string& haystack, const std::string& needle, size_t from) {
    auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(std::min(from, haystack.size())),
                          haystack.end(), needle.begin(), needle.end(),
                          [](char a, char b) { return foundation::asciiLower(a) == foundation::asciiLower(b); });
    return it == haystack.end() ? std::string::npos : static_cast<size_t>(it - haystack.begin());
}

std::vector<std::string> classes(const std::string& attribute) {
    std::vector<std::string> out;
    std::string current;
    // The appended space flushes the last word. Runs of white space produce no empty entries,
    // while repeated class names are kept.
    for (char c : attribute + " ") {
        if (domSpace(c)) {
            if (!current.empty()) out.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return out;
}

// One compound selector: tag, id, classes, attributes, all on one element.
struct Compound {
    std::string tag;  // empty or "*": any
    std::vector<std::string> ids, classNames;
    // A name with nullopt only requires the attribute to be present, as in [disabled]. A name with
    // a value requires that exact value.
    std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
    bool childOfPrevious = false;  // joined to the compound before it by ">"
};

bool isIdentChar(char c) { return foundation::isAsciiAlnum(c) || c == '-' || c == '_'; }

// A selector list of the simple kind, or nothing when it is more than that.
std::optional<std::vector<std::vector<Compound>>> parseSelector(const std::string& text) {
    std::vector<std::vector<Compound>> list(1);
    size_t i = 0;
    bool expectCompound = true, child = false;
    auto ident = [&]() {
        size_t s = i;
        while (i < text.size() && isIdentChar(text[i])) ++i;
        return text.substr(s, i - s);
    };
    while (i < text.size()) {
        char c = text[i];
        // White space starts a new compound, which is the descendant combinator. In "a >b" the '>'
        // that follows then turns the link into a child link.
        if (domSpace(c)) {
            ++i;
            expectCompound = true;
            continue;
        }
        if (c == ',') {
            // A comma with no compound before it, as in ",a" or "a,,b", is refused.
            if (list.back().empty()) return std::nullopt;
            list.emplace_back();
            ++i;
            expectCompound = true;
            child = false;
            continue;
        }
        if (c == '>') {
            // A leading or doubled '>' is refused.
            if (list.back().empty() || child) return std::nullopt;
            child = true;
            expectCompound = true;
            ++i;
            continue;
        }
        if (expectCompound) {
            list.back().emplace_back();
            list.back().back().childOfPrevious = child && list.back().size() > 1;
            child = false;
            expectCompound = false;
        }
        auto& compound = list.back().back();
        if (c == '*') {
            ++i;
            compound.tag = "*";
        } else if (isIdentChar(c)) {
            // A second type name inside one compound is refused, as in "*div" or "[a]b".
            if (!compound.tag.empty()) return std::nullopt;
            compound.tag = domLower(ident());
        } else if (c == '#' || c == '.') {
            ++i;
            auto name = ident();
            // '#' or '.' must be followed by at least one identifier character.
            if (name.empty()) return std::nullopt;
            (c == '#' ? compound.ids : compound.classNames).push_back(name);
        } else if (c == '[') {
            ++i;
            while (i < text.size() && domSpace(text[i])) ++i;
            auto name = domLower(ident());
            while (i < text.size() && domSpace(text[i])) ++i;
            if (name.empty() || i >= text.size()) return std::nullopt;
            std::optional<std::string> value;
            if (text[i] == '=') {
                ++i;
                while (i < text.size() && domSpace(text[i])) ++i;
                if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                    char quote = text[i++];
                    auto end = text.find(quote, i);
                    if (end == std::string::npos) return std::nullopt;
                    value = text.substr(i, end - i);
                    i = end + 1;
                } else {
                    // An unquoted value must be identifier characters, so "[type=a b]" fails the
                    // ']' check below.
                    value = ident();
                }
                while (i < text.size() && domSpace(text[i])) ++i;
            }
            if (i >= text.size() || text[i] != ']') return std::nullopt;
            ++i;
            compound.attributes.emplace_back(name, value);
        } else {
            return std::nullopt;  // pseudo-classes, sibling combinators, …
        }
    }
    // A trailing ',' or '>' is refused. Chains longer than 32 compounds are treated as
    // unsupported.
    if (list.back().empty() || child) return std::nullopt;
    for (auto& complex : list)
        if (complex.size() > 32) return std::nullopt;
    return list;
}

}  // namespace

// The new id is the node's index in nodes_, and indexes are never reused. A parent of -1 leaves
// the node unattached.
int WebDOM::add(WebNode node, int parent) {
    ++changes_;
    node.parent = parent;
    nodes_.push_back(std::move(node));
    int id = static_cast<int>(nodes_.size() - 1);
    if (parent >= 0) nodes_[static_cast<size_t>(parent)].children.push_back(id);
    return id;
}

// parsed_ keeps the number of nodes the reader produced. insert compares ids against it to place
// nodes that scripts append while reading is under way.
WebDOM WebDOM::parse(const std::string& html, bool scripting) {
    WebDOM dom = read(html, scripting, false);
    dom.parsed_ = dom.nodes_.size();
    return dom;
}

// open is the stack of elements that still take children, starting with the document. pending
// gathers the text seen since the last tag.
WebDOM WebDOM::read(const std::string& html, bool scripting, bool fragment) {
    WebDOM dom;
    dom.scripting_ = scripting;
    WebNode root;
    root.kind = WebNode::Kind::document;
    dom.add(std::move(root), -1);
    std::vector<int> open{0};
    std::string pending;

    // Emits pending as one entity-decoded text node under the innermost open element. Once the
    // table is full the text is discarded.
    auto flush = [&] {
        if (pending.empty()) return;
        if (dom.nodes_.size() < maximumNodes) {
            WebNode text;
            text.kind = WebNode::Kind::text;
            text.text = decodeEntities(pending);
            dom.add(std::move(text), open.back());
        }
        pending.clear();
    };
    // Tells whether an element with this tag is open anywhere on the stack, not only at its top.
    auto openElement = [&](const std::string& name) {
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (dom.nodes_[static_cast<size_t>(*it)].tag == name) return true;
        return false;
    };

    size_t i = 0;
    // Reading stops as soon as the node table is full, and the rest of the HTML is ignored.
    while (i < html.size() && dom.nodes_.size() < maximumNodes) {
        if (html[i] != '<') {
            pending += html[i++];
            continue;
        }
        // A comment runs to "-->". An unclosed comment swallows the rest of the input.
        if (html.compare(i, 4, "<!--") == 0) {
            auto end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        // Declarations and processing instructions, such as <!DOCTYPE …> and <?xml …?>, are
        // skipped to the next '>'.
        if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
            auto end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        // A '<' that is not followed by a letter or '/' is plain text, as in "a < b" or "<3".
        if (i + 1 >= html.size() || !(foundation::isAsciiAlpha(html[i + 1]) || html[i + 1] == '/')) {
            pending += html[i++];
            continue;
        }
        // Flushing first puts the text before the tag under whatever element was open before that
        // tag.
        flush();
        Tag tag = readTag(html, i);
        if (tag.name.empty()) continue;
        if (tag.closing) {
            // An end tag closes its element and whatever was left open inside it.
            for (size_t k = open.size(); k-- > 1;) {
                if (dom.nodes_[static_cast<size_t>(open[k])].tag == tag.name) {
                    open.resize(k);
                    break;
                }
            }
            continue;
        }
        // A form inside a form is ignored, as browsers do; an option ends the one before it.
        if (tag.name == "form" && openElement("form")) continue;
        if (tag.name == "option" && dom.nodes_[static_cast<size_t>(open.back())].tag == "option") open.pop_back();
        WebNode element;
        element.tag = tag.name;
        element.attributes = std::move(tag.attributes);
        int id = dom.add(std::move(element), open.back());
        // A raw-text element's content, up to a case-insensitive "</name", becomes its single text
        // child. Reading resumes after the '>' that closes that end tag.
        if (isRawText(tag.name, scripting)) {
            auto end = findIgnoringCase(html, "</" + tag.name, i);
            std::string raw = html.substr(i, end == std::string::npos ? std::string::npos : end - i);
            i = end == std::string::npos ? html.size() : html.find('>', end);
            // When no end tag follows, or it has no '>', reading ends at the end of the input.
            i = i == std::string::npos ? html.size() : i + 1;
            if (!raw.empty() && dom.nodes_.size() < maximumNodes) {
                WebNode text;
                text.kind = WebNode::Kind::text;
                // Script and style text is code, not markup: entities stay as written.
                text.text = tag.name == "script" || tag.name == "style" ? raw : decodeEntities(raw);
                dom.add(std::move(text), id);
            }
            continue;
        }
        // Once the stack reaches maximumDepth, new elements are still added but not opened. What
        // follows them lands in the deepest open element.
        if (!isVoid(tag.name) && !tag.selfClosing && open.size() < maximumDepth) open.push_back(id);
    }
    // Text after the last tag is emitted here.
    flush();
    // Browsers give every page a body, which scripts take for granted.
    if (!fragment && !dom.firstElement("body") && dom.nodes_.size() < maximumNodes) {
        WebNode body;
        body.tag = "body";
        dom.add(std::move(body), 0);
    }
    return dom;
}

// Checks the id's range. Text nodes and the document node are not elements.
bool WebDOM::isElement(int id) const {
    return id >= 0 && static_cast<size_t>(id) < nodes_.size() && node(id).kind == WebNode::Kind::element;
}

bool WebDOM::isElement(int id, const char* tag) const { return isElement(id) && node(id).tag == tag; }

// The pointer points into the node table and stays valid only until that table or this node's
// attributes grow.
const std::string* WebDOM::findAttribute(int id, std::string_view name) const {
    if (!isElement(id)) return nullptr;
    for (auto& [n, v] : node(id).attributes)
        if (n == name) return &v;
    return nullptr;
}

std::optional<std::string> WebDOM::attribute(int id, const std::string& name) const {
    if (auto* found = findAttribute(id, name)) return *found;
    return std::nullopt;
}

// An existing attribute keeps its position and gets the new value; a new one is appended. changes_
// rises even when id is not an element.
void WebDOM::setAttribute(int id, const std::string& name, const std::string& value) {
    ++changes_;
    if (!isElement(id)) return;
    auto& attributes = nodes_[static_cast<size_t>(id)].attributes;
    for (auto& [n, v] : attributes) {
        if (n == name) {
            v = value;
            return;
        }
    }
    attributes.emplace_back(name, value);
}

void WebDOM::removeAttribute(int id, const std::string& name) {
    ++changes_;
    if (!isElement(id)) return;
    auto& attributes = nodes_[static_cast<size_t>(id)].attributes;
    attributes.erase(std::remove_if(attributes.begin(), attributes.end(), [&](auto& a) { return a.first == name; }),
                     attributes.end());
}

// Looks in order at the live value, a textarea's text, a select's chosen option, an option's
// collapsed text when it has no value attribute, and finally the value attribute or "". For
// example, <select><option>A</option><option selected value="b">B</option></select> gives "b".
std::string WebDOM::value(int id) const {
    if (!isElement(id)) return "";
    const auto& n = node(id);
    if (n.value) return *n.value;
    if (n.tag == "textarea") return textContent(id);
    if (n.tag == "select") {
        std::optional<int> first;
        for (int option : byTag("option", id)) {
            // The first option marked selected wins. Otherwise the first option is used, and a
            // select with no options gives "".
            if (hasAttribute(option, "selected")) return value(option);
            if (!first) first = option;
        }
        return first ? value(*first) : "";
    }
    if (n.tag == "option" && !hasAttribute(id, "value")) return collapsed(textContent(id));
    return attribute(id, "value").value_or("");
}

void WebDOM::setValue(int id, std::string value) {
    ++changes_;
    if (!isElement(id)) return;
    // Every option whose value equals the new one is marked selected, and all others are cleared.
    // When nothing matches, none is selected, and value() falls back to the first option.
    if (node(id).tag == "select") {
        for (int option : byTag("option", id)) {
            if (this->value(option) == value)
                setAttribute(option, "selected", "");
            else
                removeAttribute(option, "selected");
        }
        return;
    }
    // For other elements the live value is stored separately and takes precedence over the value
    // attribute.
    nodes_[static_cast<size_t>(id)].value = std::move(value);
}

// Joins the text of every descendant text node in document order, script text included. An
// out-of-range id gives "".
std::string WebDOM::textContent(int id) const {
    std::string out;
    std::function<void(int)> walk = [&](int n) {
        const auto& node = this->node(n);
        if (node.kind == WebNode::Kind::text) out += node.text;
        for (int child : node.children) walk(child);
    };
    if (id >= 0 && static_cast<size_t>(id) < nodes_.size()) walk(id);
    return out;
}

void WebDOM::setTextContent(int id, const std::string& text) {
    ++changes_;
    // A text node (never id 0) simply takes the new text.
    if (id > 0 && static_cast<size_t>(id) < nodes_.size() && node(id).kind == WebNode::Kind::text) {
        nodes_[static_cast<size_t>(id)].text = text;
        return;
    }
    if (!isElement(id)) return;
    auto& children = nodes_[static_cast<size_t>(id)].children;
    // When an element's only child is text and the new text is non-empty, that child is reused
    // instead of being replaced.
    if (children.size() == 1 && node(children[0]).kind == WebNode::Kind::text && !text.empty()) {
        nodes_[static_cast<size_t>(children[0])].text = text;
        return;
    }
    // The old children stay in the table, unreachable: ids never change.
    for (int child : nodes_[static_cast<size_t>(id)].children) nodes_[static_cast<size_t>(child)].parent = -1;
    nodes_[static_cast<size_t>(id)].children.clear();
    // Empty text leaves the element with no children, as does a full table.
    if (text.empty() || nodes_.size() >= maximumNodes) return;
    WebNode node;
    node.kind = WebNode::Kind::text;
    node.text = text;
    add(std::move(node), id);
}

// Makes an unattached node. Returns -1 when the table is full, so callers must check the result.
int WebDOM::make(WebNode node) {
    if (nodes_.size() >= maximumNodes) return -1;
    return add(std::move(node), -1);
}

int WebDOM::createElement(const std::string& tag) {
    WebNode node;
    node.tag = domLower(tag);
    return make(std::move(node));
}

int WebDOM::createText(const std::string& text) {
    WebNode node;
    node.kind = WebNode::Kind::text;
    node.text = text;
    return make(std::move(node));
}

// No parsed tag can contain '#', because readTag accepts only letters, digits, '-', '_' and ':'. A
// fragment therefore never clashes with a tag read from a page.
int WebDOM::createFragment() { return createElement("#document-fragment"); }

// Counts ancestors: 0 for the document and for any unattached node, 1 for a child of the document.
size_t WebDOM::depth(int id) const {
    size_t d = 0;
    for (int up = node(id).parent; up >= 0; up = node(up).parent) ++d;
    return d;
}

// A node is connected only when its topmost ancestor is the document, which is node 0.
bool WebDOM::isConnected(int id) const {
    int top = id;
    for (int up = id; up >= 0; up = node(up).parent) top = up;
    return top == 0;
}

// A leaf has height 0. An element whose child has a child of its own has height 2.
size_t WebDOM::height(int id) const {
    // Levels below `id`, walked without recursion.
    size_t most = 0;
    std::vector<std::pair<int, size_t>> stack{{id, 0}};
    while (!stack.empty()) {
        auto [n, level] = stack.back();
        stack.pop_back();
        most = std::max(most, level);
        for (int child : node(n).children) stack.emplace_back(child, level + 1);
    }
    return most;
}

// Checks are made in order. The target must be a non-text node, the document cannot be moved, and
// `before` must be a current child of parent. Parent must not lie inside child. The deepest moved
// node, at depth(parent) + below, must not pass maximumDepth + 1.
std::optional<std::string> WebDOM::insertionRefusal(int parent, int child, int before) const {
    auto valid = [&](int id) { return id >= 0 && static_cast<size_t>(id) < nodes_.size(); };
    if (!valid(parent) || node(parent).kind == WebNode::Kind::text || !valid(child) || child == 0)
        return "the node cannot be inserted there";
    if (before >= 0 && (!valid(before) || node(before).parent != parent))
        return "the node to insert before is not a child of this node";
    // Walking up from parent and meeting child means child is parent itself or one of its
    // ancestors.
    for (int up = parent; up >= 0; up = node(up).parent)
        if (up == child) return "a node cannot be inserted into itself";
    // A fragment brings its children, not itself.
    size_t below = isFragment(child) ? height(child) : height(child) + 1;
    if (depth(parent) + below > maximumDepth + 1)
        return "the page would nest deeper than " + std::to_string(maximumDepth) + " levels";
    return std::nullopt;
}

// The document, out-of-range ids and nodes that are already unattached are left alone. A detached
// node keeps its own children.
void WebDOM::detach(int child) {
    ++changes_;
    if (child <= 0 || static_cast<size_t>(child) >= nodes_.size()) return;
    int parent = node(child).parent;
    if (parent < 0) return;
    auto& siblings = nodes_[static_cast<size_t>(parent)].children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), child), siblings.end());
    nodes_[static_cast<size_t>(child)].parent = -1;
}

// Returns the refusal text or nullopt. changes_ rises even when the insertion is refused.
std::optional<std::string> WebDOM::insert(int parent, int child, int before) {
    ++changes_;
    if (auto refusal = insertionRefusal(parent, child, before)) return refusal;
    if (before == child) {
        // Before itself: where it already stands.
        const auto& siblings = node(parent).children;
        auto at = std::find(siblings.begin(), siblings.end(), child);
        // For example, with children [a, b, c], inserting b before b becomes inserting it before
        // c, which leaves the order unchanged. When b is last, it is appended.
        before = at + 1 == siblings.end() ? -1 : *(at + 1);
    }
    std::vector<int> moved{child};
    // A fragment's children move and the fragment is left empty.
    if (isFragment(child)) moved = node(child).children;
    // Detaching first, and only then searching parent's children for `before`, keeps a node that
    // moves within the same parent from appearing twice.
    for (int m : moved) detach(m);
    auto& children = nodes_[static_cast<size_t>(parent)].children;
    auto at = before >= 0 ? std::find(children.begin(), children.end(), before) : children.end();
    if (before < 0) {
        // While a script runs during reading, what it appends comes before
        // what the reader has not reached yet, as in a browser.
        at = std::find_if(children.begin(), children.end(),
                          [&](int c) { return static_cast<size_t>(c) < parsed_ && !isRead(c); });
    }
    children.insert(at, moved.begin(), moved.end());
    for (int m : moved) nodes_[static_cast<size_t>(m)].parent = parent;
    return std::nullopt;
}

namespace {

// In text, '&', '<' and '>' are escaped. In an attribute value, '&' and '"' are escaped, while '<'
// and '>' stay as they are.
std::string escapedMarkup(const std::string& text, bool attribute) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += attribute ? "<" : "&lt;";
            break;
        case '>':
            out += attribute ? ">" : "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

// With `outer`, an element writes its own tag as well; a fragment or a non-element writes only its
// children. Children that are not yet read are left out. Attributes are always written
// double-quoted.
std::string WebDOM::markup(int id, bool outer) const {
    std::string out;
    if (id < 0 || static_cast<size_t>(id) >= nodes_.size()) return out;
    // Each node is opened, then its children, then closed; depth is bounded, so is this walk.
    struct Step {
        int id;
        bool close;
    };
    std::vector<Step> stack;
    auto pushChildren = [&](int n) {
        const auto& children = node(n).children;
        // Children are pushed in reverse so the first child is popped first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (isRead(*it)) stack.push_back({*it, false});
    };
    if (outer && isElement(id) && !isFragment(id))
        stack.push_back({id, false});
    else
        pushChildren(id);
    while (!stack.empty()) {
        auto step = stack.back();
        stack.pop_back();
        const auto& n = node(step.id);
        if (step.close) {
            out += "</" + n.tag + ">";
            continue;
        }
        if (n.kind == WebNode::Kind::text) {
            int parent = n.parent;
            // Text under script, style, xmp, and noscript when scripting is on, is written as it
            // is. Text under textarea or title is escaped.
            bool raw = parent >= 0 && (node(parent).tag == "script" || node(parent).tag == "style" ||
                                       node(parent).tag == "xmp" || (scripting_ && node(parent).tag == "noscript"));
            out += raw ? n.text : escapedMarkup(n.text, false);
            continue;
        }
        out += "<" + n.tag;
        for (const auto& [name, value] : n.attributes) out += " " + name + "=\"" + escapedMarkup(value, true) + "\"";
        out += ">";
        if (isVoid(n.tag)) continue;
        // The close step sits below the children on the stack, so it is popped after all of them.
        stack.push_back({step.id, true});
        pushChildren(step.id);
    }
    return out;
}

// Reads html as a fragment, which gets no added body. When the new nodes would pass the node or
// depth limits, it returns false with the page unchanged. Otherwise it replaces id's children with
// the new nodes.
bool WebDOM::setMarkup(int id, const std::string& html) {
    ++changes_;
    if (!isElement(id)) return false;
    WebDOM fragment = read(html, scripting_, true);
    size_t added = fragment.nodes_.size() - 1;
    if (nodes_.size() + added > maximumNodes || depth(id) + fragment.height(0) > maximumDepth + 1) return false;
    for (int child : std::vector<int>(node(id).children)) detach(child);
    // The fragment's nodes keep their order; its root becomes `id`.
    int base = static_cast<int>(nodes_.size()) - 1;
    // The fragment's ids are shifted by base. With 100 nodes, base is 99, so fragment node 1
    // becomes 100 and node 3 becomes 102, while the fragment root 0 becomes id.
    auto mapped = [&](int n) { return n == 0 ? id : n + base; };
    for (size_t i = 1; i < fragment.nodes_.size(); ++i) {
        WebNode n = std::move(fragment.nodes_[i]);
        n.parent = mapped(n.parent);
        for (auto& c : n.children) c = mapped(c);
        nodes_.push_back(std::move(n));
    }
    for (int child : fragment.nodes_[0].children) nodes_[static_cast<size_t>(id)].children.push_back(mapped(child));
    return true;
}

// Returns the value of the first declaration whose property matches, ignoring case. Gives "" when
// there is no style attribute or no such declaration.
std::string WebDOM::styleProperty(int id, const std::string& name) const {
    std::string found;
    if (const std::string* style = findAttribute(id, "style")) {
        forEachDeclaration(*style, [&](const Declaration& d) {
            if (!d.named || !net::equalsIgnoringCase(d.property, name)) return false;
            found = d.value;
            return true;
        });
    }
    return found;
}

// Turns each ASCII capital into '-' plus its lowercase letter, as in "backgroundColor" to
// "background-color". Vendor names get a leading dash, as in "webkitTransform" to
// "-webkit-transform".
std::string WebDOM::cssPropertyName(std::string_view scriptName) {
    std::string name;
    for (char c : scriptName) {
        if (c >= 'A' && c <= 'Z') {
            name += '-';
            name += static_cast<char>(c - 'A' + 'a');
        } else {
            name += c;
        }
    }
    for (const char* vendor : {"webkit-", "moz-", "ms-"})
        if (name.starts_with(vendor)) return "-" + name;
    return name;
}

// Rebuilds the style without any declaration of this property or any empty declaration, then
// appends the new one; an empty value removes the property. For example, "color: red; display:
// none" with display set to "" becomes "color: red;".
void WebDOM::setStyleProperty(int id, const std::string& name, const std::string& value) {
    if (!isElement(id)) return;
    std::string out;
    if (const std::string* style = findAttribute(id, "style")) {
        forEachDeclaration(*style, [&](const Declaration& d) {
            bool same = d.named && net::equalsIgnoringCase(d.property, name);
            if (!same && !d.text.empty()) out.append(d.text).append("; ");
            return false;
        });
    }
    if (!value.empty()) out += name + ": " + value;
    // Only what hides or shows the element changes what a person reads.
    const auto before = changes_;
    const bool hidden = hidesItself(id);
    setAttribute(id, "style", domTrimmed(out));
    // setAttribute raised changes_. The rise is undone unless the element went from hidden to
    // shown, or back.
    if (hidesItself(id) == hidden) changes_ = before;
}

// Returns the descendants of root, not root itself, in document order (pre-order). A node that is
// not read is skipped together with everything below it.
std::vector<int> WebDOM::elements(int root) const {
    std::vector<int> out;
    if (root < 0 || static_cast<size_t>(root) >= nodes_.size()) return out;
    // Depth first, iteratively: nesting is bounded, but a set-up text can re-parent nothing.
    std::vector<int> stack(node(root).children.rbegin(), node(root).children.rend());
    while (!stack.empty()) {
        int id = stack.back();
        stack.pop_back();
        if (!isRead(id)) continue;
        if (isElement(id)) out.push_back(id);
        const auto& children = node(id).children;
        stack.insert(stack.end(), children.rbegin(), children.rend());
    }
    return out;
}

// Returns the first element in document order with this id. An empty id never matches.
std::optional<int> WebDOM::byId(const std::string& id) const {
    if (id.empty()) return std::nullopt;
    for (int e : elements())
        if (attribute(e, "id") == id) return e;
    return std::nullopt;
}

std::vector<int> WebDOM::byName(const std::string& name) const {
    std::vector<int> out;
    for (int e : elements())
        if (attribute(e, "name") == name) out.push_back(e);
    return out;
}

// The tag is lowercased before comparing, and "*" matches every element.
std::vector<int> WebDOM::byTag(const std::string& tag, int root) const {
    std::vector<int> out;
    auto wanted = domLower(tag);
    for (int e : elements(root))
        if (wanted == "*" || node(e).tag == wanted) out.push_back(e);
    return out;
}

// Every class listed in name must be present. A name that is empty or only white space matches
// nothing.
std::vector<int> WebDOM::byClass(const std::string& name, int root) const {
    std::vector<int> out;
    auto wanted = classes(name);
    for (int e : elements(root)) {
        auto have = classes(attribute(e, "class").value_or(""));
        if (!wanted.empty() && std::all_of(wanted.begin(), wanted.end(), [&](auto& c) {
                return std::find(have.begin(), have.end(), c) != have.end();
            }))
            out.push_back(e);
    }
    return out;
}

// An unsupported selector sets supported to false and returns nothing. Matches come in document
// order, each once.
std::vector<int> WebDOM::select(const std::string& selector, int root, bool& supported) const {
    auto list = parseSelector(domTrimmed(selector));
    supported = list.has_value();
    std::vector<int> out;
    if (!list) return out;
    // Ids, class names and attribute values compare case-sensitively. Tag and attribute names were
    // already lowercased when they were read.
    auto matches = [&](const Compound& c, int e) {
        if (!c.tag.empty() && c.tag != "*" && node(e).tag != c.tag) return false;
        for (auto& id : c.ids)
            if (attribute(e, "id") != id) return false;
        auto have = classes(attribute(e, "class").value_or(""));
        for (auto& name : c.classNames)
            if (std::find(have.begin(), have.end(), name) == have.end()) return false;
        for (auto& [name, value] : c.attributes) {
            auto a = attribute(e, name);
            if (!a || (value && *a != *value)) return false;
        }
        return true;
    };
    // Right to left: the last compound is the element, the ones before it its
    // ancestors. What failed once is remembered, so a long chain over deep
    // nesting costs compounds × nodes, not every way of pairing them.
    std::vector<std::set<std::pair<size_t, int>>> failed(list->size());
    std::function<bool(size_t, size_t, int)> chain = [&](size_t c, size_t k, int e) {
        const auto& cs = (*list)[c];
        if (failed[c].count({k, e})) return false;
        bool found = false;
        if (matches(cs[k], e)) {
            found = k == 0;
            bool child = cs[k].childOfPrevious;
            // A child link tries only the direct parent, because up becomes -1 after the first
            // step. The climb stops before root and before the document, so neither counts as a
            // matching ancestor.
            for (int up = node(e).parent; !found && up > 0 && up != root; up = child ? -1 : node(up).parent)
                found = isElement(up) && chain(c, k - 1, up);
        }
        if (!found) failed[c].insert({k, e});
        return found;
    };
    for (int e : elements(root)) {
        for (size_t c = 0; c < list->size(); ++c) {
            // Chains are tried in order, and the first that matches adds the element, so no
            // element is added twice.
            if (chain(c, (*list)[c].size() - 1, e)) {
                out.push_back(e);
                break;
            }
        }
    }
    return out;
}

// Returns the nearest form above the element, never the element itself.
std::optional<int> WebDOM::formOf(int element) const {
    for (int up = isElement(element) ? node(element).parent : -1; up > 0; up = node(up).parent)
        if (isElement(up, "form")) return up;
    return std::nullopt;
}

std::vector<int> WebDOM::formElements(int form) const {
    std::vector<int> out;
    for (int e : elements(form)) {
        const auto& tag = node(e).tag;
        if (tag == "input" || tag == "button" || tag == "select" || tag == "textarea") out.push_back(e);
    }
    return out;
}

std::optional<int> WebDOM::firstElement(const char* tag) const {
    for (int e : elements())
        if (node(e).tag == tag) return e;
    return std::nullopt;
}

// Builds the name/value pairs a submission sends. For example, <input name=q value=x>, <input
// type=checkbox name=c checked> and <button name=go value=1>, with go as submitter, give q=x,
// c=on, go=1.
std::vector<std::pair<std::string, std::string>> WebDOM::formData(int form, std::optional<int> submitter) const {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int e : formElements(form)) {
        auto name = attribute(e, "name").value_or("");
        // Unnamed and disabled controls send nothing.
        if (name.empty() || hasAttribute(e, "disabled")) continue;
        const auto& tag = node(e).tag;
        // The type defaults to submit for buttons and to text otherwise, which covers select and
        // textarea.
        auto type = domLower(attribute(e, "type").value_or(tag == "button" ? "submit" : "text"));
        if (tag == "button" || type == "submit" || type == "image" || type == "button" || type == "reset") {
            // A button sends its pair only when it is the submitter and of type submit or image.
            if (submitter == e && (type == "submit" || type == "image")) pairs.emplace_back(name, value(e));
            continue;
        }
        if (type == "checkbox" || type == "radio") {
            // A checkbox or radio counts only with a checked attribute, and its value defaults to
            // "on".
            if (hasAttribute(e, "checked")) pairs.emplace_back(name, attribute(e, "value").value_or("on"));
            continue;
        }
        if (type == "file") continue;
        pairs.emplace_back(name, value(e));
    }
    return pairs;
}

// Only the hidden attribute and an inline display:none, in any case, are consulted here.
bool WebDOM::hidesItself(int id) const {
    return isElement(id) && (hasAttribute(id, "hidden") || domLower(styleProperty(id, "display")) == "none");
}

// Walks the element and its ancestors up to, but not including, the document. Any one that hides
// itself hides the element.
bool WebDOM::isShown(int id) const {
    for (int n = id; n > 0; n = node(n).parent)
        if (hidesItself(n)) return false;
    return true;
}

WebViewDocument WebDOM::viewDocument() const {
    WebViewDocument doc;
    // One walk of the page's elements serves the title, the labels, the forms and the loose fields.
    const std::vector<int> all = elements();
    auto withTag = [&](const char* tag) {
        std::vector<int> out;
        for (int e : all)
            if (node(e).tag == tag) out.push_back(e);
        return out;
    };
    for (int e : all) {
        if (node(e).tag == "title") {
            // The first title element wins.
            doc.title = collapsed(textContent(e));
            break;
        }
    }

    // Joins the collapsed text inside a label with single spaces, skipping buttons, selects,
    // textareas, scripts and styles. <label>Email <span>address</span></label> gives "Email
    // address".
    auto labelText = [&](int label) {
        std::string text;
        std::vector<int> stack{label};
        while (!stack.empty()) {
            int n = stack.back();
            stack.pop_back();
            const auto& nd = node(n);
            if (nd.kind == WebNode::Kind::text) {
                auto t = collapsed(nd.text);
                if (!t.empty()) text += (text.empty() ? "" : " ") + t;
                continue;
            }
            if (nd.tag == "button" || nd.tag == "select" || nd.tag == "textarea" || nd.tag == "script" ||
                nd.tag == "style")
                continue;
            stack.insert(stack.end(), nd.children.rbegin(), nd.children.rend());
        }
        return text;
    };

    // Texts a person reads, in order: not those of labels, buttons, fields or code.
    std::vector<int> stack(node(0).children.rbegin(), node(0).children.rend());
    while (!stack.empty()) {
        int id = stack.back();
        stack.pop_back();
        // Unread nodes are skipped together with their subtrees.
        if (!isRead(id)) continue;
        const auto& n = node(id);
        if (n.kind == WebNode::Kind::text) {
            auto text = collapsed(n.text);
            if (!text.empty()) doc.texts.push_back(text);
            continue;
        }
        static const char* const skipped[] = {"script", "style",  "template", "textarea", "select", "title",
                                              "label",  "button", "head",     "noscript", "xmp"};
        // noscript is skipped only when scripting is on. With scripting off, its content was read
        // as markup and is shown.
        if (std::any_of(std::begin(skipped), std::end(skipped), [&](const char* s) { return n.tag == s; }) &&
            (n.tag != "noscript" || scripting_))
            continue;
        // Its parent is shown, or the walk would not have come down to it.
        if (hidesItself(id)) continue;
        stack.insert(stack.end(), n.children.rbegin(), n.children.rend());
    }

    // Labels naming their field by id, read once: a page may have many fields.
    std::map<std::string, std::string> labelsFor;
    for (int label : withTag("label")) {
        auto target = attribute(label, "for");
        // The first label pointing at an id names that field.
        if (target && !target->empty() && !labelsFor.count(*target)) labelsFor[*target] = labelText(label);
    }

    // Only input and button elements are read. An input hidden by display or the hidden attribute
    // is dropped, while type=hidden inputs are kept.
    auto readInput = [&](int e) -> std::optional<WebFormInput> {
        const auto& tag = node(e).tag;
        if (tag != "input" && tag != "button") return std::nullopt;
        WebFormInput input;
        input.element = e;
        input.type = domLower(attribute(e, "type").value_or(tag == "button" ? "submit" : "text"));
        // An empty type attribute falls back to the same default as a missing one.
        if (input.type.empty()) input.type = tag == "button" ? "submit" : "text";
        if (input.type != "hidden" && !isShown(e)) return std::nullopt;
        input.name = attribute(e, "name").value_or("");
        input.value = value(e);
        input.placeholder = attribute(e, "placeholder").value_or("");
        input.id = attribute(e, "id").value_or("");
        input.autocomplete = domLower(attribute(e, "autocomplete").value_or(""));
        input.disabled = hasAttribute(e, "disabled");
        input.readOnly = hasAttribute(e, "readonly");
        if (auto v = attribute(e, "maxlength")) {
            // maxlength counts only when it has one to eight ASCII digits. "10" gives 10, while
            // "-1" or "abc" is ignored.
            bool digits = !v->empty() && v->size() < 9;
            for (char c : *v) digits = digits && foundation::isAsciiDigit(c);
            if (digits) input.maxLength = std::stoul(*v);
        }
        if (tag == "button") {
            input.label = collapsed(textContent(e));
        } else if (input.isSubmit()) {
            input.label = input.value.empty() ? "Submit" : input.value;
        } else {
            // A field's label comes from the nearest enclosing label, then from a label whose for
            // attribute names its id.
            for (int up = node(e).parent; up > 0; up = node(up).parent) {
                if (isElement(up, "label")) {
                    input.label = labelText(up);
                    break;
                }
            }
            if (input.label.empty() && !input.id.empty()) {
                if (auto found = labelsFor.find(input.id); found != labelsFor.end()) input.label = found->second;
            }
        }
        return input;
    };

    for (int f : withTag("form")) {
        WebForm form;
        form.element = f;
        form.action = attribute(f, "action").value_or("");
        form.method = domLower(attribute(f, "method").value_or(""));
        // Every form is read, hidden ones included. Any method other than post, compared ignoring
        // case, becomes get.
        if (form.method != "post") form.method = "get";
        for (int e : formElements(f))
            if (auto input = readInput(e)) form.inputs.push_back(std::move(*input));
        doc.forms.push_back(std::move(form));
    }
    // Fields and buttons outside every form, which a page's scripts read and
    // send themselves: one group after the forms, with no form behind it.
    if (scripting_) {
        WebForm loose;
        // Parents come before their children in document order: one pass marks what is inside a form.
        std::vector<bool> inForm(nodes_.size());
        for (int e : all) {
            int parent = node(e).parent;
            inForm[static_cast<size_t>(e)] =
                parent > 0 && (isElement(parent, "form") || inForm[static_cast<size_t>(parent)]);
            if (inForm[static_cast<size_t>(e)]) continue;
            auto input = readInput(e);
            // Unlike inside forms, loose inputs of type hidden are dropped.
            if (input && input->type != "hidden") loose.inputs.push_back(std::move(*input));
        }
        if (!loose.inputs.empty()) doc.forms.push_back(std::move(loose));
    }
    return doc;
}

// Gathers the event names of on… attributes on nodes from id `from` onward, each once, in the
// order first seen. "onclick" gives "click".
std::vector<std::string> WebDOM::handlerTypes(size_t from) const {
    std::vector<std::string> types;
    for (size_t id = from; id < nodes_.size(); ++id)
        for (const auto& [name, value] : nodes_[id].attributes)
            if (name.size() > 2 && name.compare(0, 2, "on") == 0 &&
                std::find(types.begin(), types.end(), name.substr(2)) == types.end())
                types.push_back(name.substr(2));
    return types;
}

}  // namespace zidedova::ui
