/*
 * Reads HTML into a flat document for the headless view: title, visible text runs, and forms with
 * their inputs and labels; it also URL-encodes form pairs. parse walks the text once, gathering
 * character data in `pending` and flushing it at each tag into the sink that is open (body, title,
 * label or button). readTag lower-cases names and decodes attribute values through decodeEntities.
 * Inputs get labels by nesting when the label closes, or by `for` ids once the whole page is read.
 * Only one open form, label and button are tracked.
 */
#include "zidedova/platform/ui/WebViewDocument.h"

#include <cctype>
#include <map>

namespace zidedova::ui {

namespace {

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Writes one to four bytes; NUL, surrogates and values above U+10FFFF become U+FFFD. For example,
// 0xE9 gives 0xC3 (0xC0 | 3) then 0xA9 (0x80 | 0x29).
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
        // A reference must end in ';' within 10 characters of the '&', else only the '&' is
        // emitted and the following text is read normally, so "& more" stays as it is.
        if (semi == std::string::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string name = s.substr(i + 1, semi - i - 1);
        // "&#65;" and "&#x41;" both give "A"; with no digits or a stray character, as in "&#x;" or
        // "&#6a;", the text is kept as written. The name is at most nine characters, so at most
        // eight digits reach stoul, which cannot overflow.
        if (!name.empty() && name[0] == '#') {
            bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
            std::string digits = name.substr(hex ? 2 : 1);
            bool ok = !digits.empty();
            for (char c : digits)
                ok = ok &&
                     (hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c)));
            if (ok) {
                appendUTF8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
                i = semi;
                continue;
            }
        } else if (auto found = named.find(name); found != named.end()) {
            out += found->second;
            i = semi;
            continue;
        }
        // Unknown names such as "&copy;" keep their '&' and text unchanged.
        out += '&';
    }
    return out;
}

// Runs of white space become one space; none at either end.
std::string collapsed(const std::string& s) {
    std::string out;
    bool space = false;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Space is only noted once something has been written, which drops leading white
            // space; a space is written only before the next character, which drops trailing white
            // space.
            space = !out.empty();
        } else {
            if (space) out += ' ';
            space = false;
            out += c;
        }
    }
    return out;
}

// A missing attribute and an empty one both get "" from get, so `has` is what tells them apart, as
// for disabled.
struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::map<std::string, std::string> attributes;  // names lower case, values decoded
    bool has(const std::string& a) const { return attributes.count(a) != 0; }
    std::string get(const std::string& a) const {
        auto found = attributes.find(a);
        return found == attributes.end() ? "" : found->second;
    }
};

// Reads the tag starting at html[i] == '<'; `i` ends after its '>'.
Tag readTag(const std::string& html, size_t& i) {
    Tag tag;
    size_t p = i + 1;
    if (p < html.size() && html[p] == '/') {
        tag.closing = true;
        ++p;
    }
    auto isNameChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
    };
    size_t start = p;
    while (p < html.size() && isNameChar(html[p])) ++p;
    tag.name = lower(html.substr(start, p - start));
    // Attributes are read until '>'; white space and '/' between them are skipped, so "<br/>" and
    // "<input disabled/>" read like their unslashed forms, the latter with an empty disabled
    // attribute.
    while (p < html.size() && html[p] != '>') {
        if (std::isspace(static_cast<unsigned char>(html[p])) || html[p] == '/') {
            ++p;
            continue;
        }
        size_t nameStart = p;
        while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '=' &&
               html[p] != '>' && html[p] != '/')
            ++p;
        std::string name = lower(html.substr(nameStart, p - nameStart));
        while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
        std::string value;
        // A quoted value may hold spaces and '>', and an unclosed quote runs to the end of the
        // input; an unquoted value stops at white space or '>'. An attribute without '=' gets an
        // empty value, and a repeated name keeps its first value.
        if (p < html.size() && html[p] == '=') {
            ++p;
            while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
            if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
                char quote = html[p++];
                size_t end = html.find(quote, p);
                if (end == std::string::npos) end = html.size();
                value = html.substr(p, end - p);
                p = end + 1;
            } else {
                size_t valueStart = p;
                while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '>') ++p;
                value = html.substr(valueStart, p - valueStart);
            }
        }
        if (!name.empty() && !tag.attributes.count(name)) tag.attributes[name] = decodeEntities(value);
    }
    // If the input ends before '>', `i` stops at its end (p may be past it after an unclosed
    // quote), which ends parse's loop.
    i = p < html.size() ? p + 1 : html.size();
    return tag;
}

}  // namespace

bool WebFormInput::isTextEntry() const {
    return type == "text" || type == "password" || type == "tel" || type == "number" || type == "email" ||
           type == "search" || type == "url";
}

bool WebFormInput::isSubmit() const { return type == "submit" || type == "image"; }

WebViewDocument WebViewDocument::parse(const std::string& html) {
    WebViewDocument doc;
    // Index of the open form: a new <form> replaces it, </form> clears it, and inputs outside any
    // form go to `formless`.
    std::optional<size_t> form;
    // Where text goes while inside a title, label or button.
    enum class Sink { body, title, label, button, ignored } sink = Sink::body;
    std::string labelText, labelFor;
    std::vector<std::pair<size_t, size_t>> labelled;             // (form, input) inside the open label
    std::vector<std::pair<std::string, std::string>> forLabels;  // (id, text)
    std::optional<std::pair<size_t, size_t>> openButton;
    std::string buttonText;
    std::vector<WebFormInput> formless;  // inputs outside any form cannot be submitted: kept aside

    auto addInput = [&](WebFormInput input) -> std::optional<std::pair<size_t, size_t>> {
        if (!form) {
            formless.push_back(std::move(input));
            return std::nullopt;
        }
        doc.forms[*form].inputs.push_back(std::move(input));
        return std::make_pair(*form, doc.forms[*form].inputs.size() - 1);
    };

    size_t i = 0;
    std::string pending;
    auto flush = [&] {
        std::string text = collapsed(decodeEntities(pending));
        pending.clear();
        if (text.empty()) return;
        switch (sink) {
        case Sink::body:
            doc.texts.push_back(text);
            break;
        case Sink::title:
            doc.title += (doc.title.empty() ? "" : " ") + text;
            break;
        case Sink::label:
            labelText += (labelText.empty() ? "" : " ") + text;
            break;
        case Sink::button:
            buttonText += (buttonText.empty() ? "" : " ") + text;
            break;
        case Sink::ignored:
            break;
        }
    };

    while (i < html.size()) {
        if (html[i] != '<') {
            pending += html[i++];
            continue;
        }
        if (html.compare(i, 4, "<!--") == 0) {
            auto end = html.find("-->", i + 4);
            i = end == std::string::npos ? html.size() : end + 3;
            continue;
        }
        if (i + 1 < html.size() && (html[i + 1] == '!' || html[i + 1] == '?')) {
            auto end = html.find('>', i);
            i = end == std::string::npos ? html.size() : end + 1;
            continue;
        }
        // A '<' not followed by a letter or '/' is ordinary text, as in "a < b".
        if (i + 1 >= html.size() || !(std::isalpha(static_cast<unsigned char>(html[i + 1])) || html[i + 1] == '/')) {
            pending += html[i++];
            continue;
        }
        flush();
        Tag tag = readTag(html, i);
        const std::string& n = tag.name;
        // Content is skipped up to the closing tag, found case-insensitively, or to the end of the
        // page when there is none. textarea and select are skipped whole, so they add no inputs.
        if (!tag.closing && (n == "script" || n == "style" || n == "template" || n == "textarea" || n == "select")) {
            // Their content is not text a person reads as the page (scripts never run).
            auto end = lower(html).find("</" + n, i);
            i = end == std::string::npos ? html.size() : html.find('>', end) + 1;
            // When no '>' follows the closing tag's name, npos + 1 wraps to 0, which is taken as
            // the end of the page.
            if (i == 0) i = html.size();
            continue;
        }
        if (n == "title") {
            sink = tag.closing ? Sink::body : Sink::title;
        } else if (n == "form") {
            if (tag.closing) {
                form.reset();
            } else {
                WebForm f;
                f.action = tag.get("action");
                f.method = lower(tag.get("method"));
                // Any other method, including none, becomes get.
                if (f.method != "post") f.method = "get";
                doc.forms.push_back(std::move(f));
                form = doc.forms.size() - 1;
            }
        } else if (n == "label") {
            if (!tag.closing) {
                sink = Sink::label;
                labelText.clear();
                labelled.clear();
                labelFor = tag.get("for");
            } else {
                // The gathered text goes to every input nested in the label, replacing a submit's
                // default label, and is also kept for its `for` id; a label can do both.
                for (auto [f, k] : labelled) doc.forms[f].inputs[k].label = labelText;
                if (!labelFor.empty()) forLabels.emplace_back(labelFor, labelText);
                labelled.clear();
                labelText.clear();
                sink = Sink::body;
            }
        } else if (n == "input" && !tag.closing) {
            WebFormInput input;
            // Without a type an input is text; type and autocomplete are lower-cased so later
            // comparisons such as isTextEntry ignore case.
            input.type = tag.has("type") ? lower(tag.get("type")) : "text";
            input.name = tag.get("name");
            input.value = tag.get("value");
            input.placeholder = tag.get("placeholder");
            input.id = tag.get("id");
            input.autocomplete = lower(tag.get("autocomplete"));
            input.disabled = tag.has("disabled");
            input.readOnly = tag.has("readonly");
            if (tag.has("maxlength")) {
                auto v = tag.get("maxlength");
                // Kept only when all digits and at most eight of them, so "10" sets 10 while "-1",
                // "" or "1e3" leave it unset; the length cap keeps stoul in range.
                bool digits = !v.empty() && v.size() < 9;
                for (char c : v) digits = digits && std::isdigit(static_cast<unsigned char>(c));
                if (digits) input.maxLength = std::stoul(v);
            }
            if (input.isSubmit() && input.label.empty()) input.label = input.value.empty() ? "Submit" : input.value;
            auto at = addInput(std::move(input));
            if (at && sink == Sink::label) labelled.push_back(*at);
        } else if (n == "button") {
            if (!tag.closing) {
                WebFormInput input;
                // A <button> defaults to submit; its text up to </button> becomes its label,
                // unless it sits outside any form, when openButton is empty and the text is
                // dropped.
                input.type = tag.has("type") ? lower(tag.get("type")) : "submit";
                input.name = tag.get("name");
                input.value = tag.get("value");
                input.id = tag.get("id");
                input.disabled = tag.has("disabled");
                openButton = addInput(std::move(input));
                buttonText.clear();
                sink = Sink::button;
            } else {
                if (openButton) doc.forms[openButton->first].inputs[openButton->second].label = buttonText;
                openButton.reset();
                buttonText.clear();
                sink = Sink::body;
            }
        }
    }
    flush();
    // A `for` label goes to inputs with that id in any form, only where no label is set yet;
    // submit inputs always have a default label, so `for` labels never reach them, and formless
    // inputs are never searched.
    for (auto& [id, text] : forLabels) {
        for (auto& f : doc.forms)
            for (auto& input : f.inputs)
                if (!id.empty() && input.id == id && input.label.empty()) input.label = text;
    }
    return doc;
}

// Joins name=value pairs with '&': letters, digits and *-._ stay, a space becomes '+', every other
// byte becomes %XX in upper case, so "a b&c" gives "a+b%26c".
std::string formURLEncoded(const std::vector<std::pair<std::string, std::string>>& pairs) {
    static const char* hex = "0123456789ABCDEF";
    auto encode = [](const std::string& s) {
        std::string out;
        for (unsigned char c : s) {
            if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
                out += static_cast<char>(c);
            } else if (c == ' ') {
                out += '+';
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    };
    std::string out;
    for (auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        out += encode(name) + "=" + encode(value);
    }
    return out;
}

}  // namespace zidedova::ui
