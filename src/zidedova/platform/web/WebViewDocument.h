#pragma once
// What a headless web view shows of a page: its title, its texts in order and
// its forms (text and hidden inputs, submit buttons), as a person reads them
// at this moment; the page itself is a WebDOM.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zidedova::ui {

struct WebFormInput {
    std::string type;  // lower case: "text", "hidden", "password", "submit", …
    std::string name;
    std::string value;
    std::string label;  // the text of the enclosing or `for` label
    std::string placeholder;
    std::string id;
    std::string autocomplete;  // lower case
    bool disabled = false;
    bool readOnly = false;
    std::optional<size_t> maxLength;
    int element = -1;  // the input's node in the page's WebDOM

    // A field a person types into.
    bool isTextEntry() const;
    bool isSubmit() const;
    // Shown as dots: a password or a one-time code.
    bool isSecret() const { return type == "password" || autocomplete == "one-time-code"; }
};

struct WebForm {
    std::string action;                // as written; empty = the page's own address
    std::string method = "get";        // lower case
    std::vector<WebFormInput> inputs;  // fields and submit buttons in document order
    int element = -1;
};

struct WebViewDocument {
    std::string title;
    std::vector<std::string> texts;  // body texts in reading order, labels and buttons excluded
    std::vector<WebForm> forms;

    // The page read without running its scripts.
    static WebViewDocument parse(const std::string& html);
};

// application/x-www-form-urlencoded, names and values in order.
std::string formURLEncoded(const std::vector<std::pair<std::string, std::string>>& pairs);

}  // namespace zidedova::ui
