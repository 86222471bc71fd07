#pragma once
// A page's element tree, as small as the pages a web view shows need: the
// elements with their attributes and texts, the current values of form
// fields, simple selectors, and what a form sends. The HTML reader is
// tolerant (an unmatched end tag is ignored, a missing one implied) and
// bounded (nesting depth and node count), since pages come from outside.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zidedova/platform/ui/WebViewDocument.h"

namespace zidedova::ui {

struct WebNode {
    enum class Kind { document, element, text };
    Kind kind = Kind::element;
    std::string tag;                                              // lower case; empty for text and the document
    std::vector<std::pair<std::string, std::string>> attributes;  // names lower case, values decoded
    std::string text;                                             // a text node's text (entities decoded)
    std::optional<std::string> value;                             // a field's value once typed or set
    int parent = -1;
    std::vector<int> children;
};

class WebDOM {
public:
    static constexpr size_t maximumNodes = 20000;
    static constexpr size_t maximumDepth = 256;

    // `scripting`: a page whose scripts run reads <noscript> as text it hides.
    static WebDOM parse(const std::string& html, bool scripting);

    size_t size() const { return nodes_.size(); }
    const WebNode& node(int id) const { return nodes_[static_cast<size_t>(id)]; }
    bool isElement(int id) const;
    bool isElement(int id, const char* tag) const;

    // While a script runs during reading, it sees only the nodes read before
    // it (ids below the limit); afterwards everything.
    void setReadLimit(size_t limit) { readLimit_ = limit; }
    size_t readLimit() const { return readLimit_ < nodes_.size() ? readLimit_ : nodes_.size(); }
    bool isRead(int id) const { return id >= 0 && static_cast<size_t>(id) < readLimit(); }

    std::optional<std::string> attribute(int id, const std::string& name) const;
    void setAttribute(int id, const std::string& name, const std::string& value);
    void removeAttribute(int id, const std::string& name);
    bool hasAttribute(int id, std::string_view name) const { return findAttribute(id, name) != nullptr; }

    // A field's value: what was typed or set, else its value attribute (a
    // textarea's text, a select's chosen option).
    std::string value(int id) const;
    void setValue(int id, std::string value);
    // The texts below `id`, joined as they stand.
    std::string textContent(int id) const;
    // Replaces what is below `id` with one text.
    void setTextContent(int id, const std::string& text);
    // One declaration of the element's inline style ("display"), as written.
    std::string styleProperty(int id, const std::string& name) const;
    // The declaration a script's style property stands for: "webkitTouchCallout" → "-webkit-touch-callout".
    static std::string cssPropertyName(std::string_view scriptName);
    void setStyleProperty(int id, const std::string& name, const std::string& value);

    // Elements in document order, among the nodes read so far.
    std::vector<int> elements(int root = 0) const;
    std::optional<int> byId(const std::string& id) const;
    std::vector<int> byName(const std::string& name) const;
    std::vector<int> byTag(const std::string& tag, int root = 0) const;
    std::vector<int> byClass(const std::string& name, int root = 0) const;
    // Simple selectors: "tag", "#id", ".class", "[name=value]", combinations of
    // them on one element ("input[type=hidden]"), a descendant chain of those
    // ("form#pay input") and lists ("a, b"). Empty when `selector` is more
    // than that: `supported` then says so.
    std::vector<int> select(const std::string& selector, int root, bool& supported) const;

    std::vector<int> forms() const { return byTag("form"); }
    std::optional<int> formOf(int element) const;
    // A form's fields and buttons (input, button, select, textarea) in document order.
    std::vector<int> formElements(int form) const;
    // The name/value pairs a form sends, `submitter` being the button pressed.
    std::vector<std::pair<std::string, std::string>> formData(int form, std::optional<int> submitter) const;
    std::optional<int> firstElement(const char* tag) const;

    // The event types of the page's on… attributes ("onsubmit" → "submit"),
    // read or not yet read, once each.
    std::vector<std::string> handlerTypes() const;

    // Hidden by the `hidden` attribute or by an inline "display: none", itself or above.
    bool isShown(int id) const;
    // Hidden so by itself, whatever is above it.
    bool hidesItself(int id) const;

    // What a person reads of it (title, texts, shown forms).
    WebViewDocument viewDocument() const;

private:
    int add(WebNode node, int parent);
    const std::string* findAttribute(int id, std::string_view name) const;
    std::vector<WebNode> nodes_;
    size_t readLimit_ = static_cast<size_t>(-1);
    bool scripting_ = false;
};

}  // namespace zidedova::ui
