#pragma once
// A page's element tree, as small as the pages a web view shows need: the
// elements with their attributes and texts, the current values of form
// fields, simple selectors, what a form sends, and the nodes scripts make
// and move. The HTML reader is tolerant (an unmatched end tag is ignored, a
// missing one implied) and bounded (nesting depth and node count), since
// pages come from outside; what scripts build is held to the same bounds.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zidedova/platform/web/WebViewDocument.h"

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
    // it (ids below the limit) and those scripts made; afterwards everything.
    void setReadLimit(size_t limit) {
        readLimit_ = limit;
        ++changes_;
    }
    size_t readLimit() const { return readLimit_ < nodes_.size() ? readLimit_ : nodes_.size(); }
    bool isRead(int id) const {
        return id >= 0 && (static_cast<size_t>(id) < readLimit() ||
                           (static_cast<size_t>(id) >= parsed_ && static_cast<size_t>(id) < nodes_.size()));
    }

    // Nodes a script makes, outside the document until inserted; -1 once
    // the page holds maximumNodes. A fragment's children move with it.
    int createElement(const std::string& tag);
    int createText(const std::string& text);
    int createFragment();
    bool isFragment(int id) const { return isElement(id, "#document-fragment"); }
    // Moves `child` into `parent` before `before` (-1: at the end) from
    // wherever it was; when that cannot be done (it would hold itself, or
    // nest deeper than the bound), changes nothing and says why.
    std::optional<std::string> insert(int parent, int child, int before);
    // Takes `child` out of its parent; it stays usable, outside the document.
    void detach(int child);
    // The markup of what is below `id` (with `id` itself when `outer`).
    std::string markup(int id, bool outer) const;
    // Replaces what is below `id` with `html` read as markup (its scripts
    // never run); false, changing nothing, when it would go over the bounds.
    bool setMarkup(int id, const std::string& html);
    // In the document, not in a node a script holds outside it.
    bool isConnected(int id) const;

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
    // Replaces what is below `id` with one text (a text node's own text).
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
    // read or not yet read, once each; of the nodes from `from` on.
    std::vector<std::string> handlerTypes(size_t from = 0) const;

    // Hidden by the `hidden` attribute or by an inline "display: none", itself or above.
    bool isShown(int id) const;
    // Hidden so by itself, whatever is above it.
    bool hidesItself(int id) const;

    // What a person reads of it (title, texts, shown forms).
    WebViewDocument viewDocument() const;
    // Counts the changes made since the page was read: what a person reads
    // is as it was while this stays the same.
    uint64_t changes() const { return changes_; }

private:
    std::optional<std::string> insertionRefusal(int parent, int child, int before) const;
    // How deep `id` is below the document (the document 0, a detached node 0 below its top).
    size_t depth(int id) const;
    static WebDOM read(const std::string& html, bool scripting, bool fragment);
    int add(WebNode node, int parent);
    int make(WebNode node);
    size_t height(int id) const;
    const std::string* findAttribute(int id, std::string_view name) const;
    std::vector<WebNode> nodes_;
    size_t readLimit_ = static_cast<size_t>(-1);
    size_t parsed_ = 0;  // nodes the reader made; those after are scripts'
    uint64_t changes_ = 0;
    bool scripting_ = false;
};

}  // namespace zidedova::ui
