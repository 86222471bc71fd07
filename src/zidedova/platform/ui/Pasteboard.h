/*
 * Holds one optional text and counts changes: every setString adds one, even for the same text or
 * for none, and reset clears both.
 */
#pragma once
#include <optional>
#include <string>

namespace zidedova::ui {

// The general pasteboard, holding text.
class Pasteboard {
public:
    static Pasteboard& general();
    const std::optional<std::string>& string() const { return string_; }
    void setString(std::optional<std::string> text) {
        string_ = std::move(text);
        ++changeCount_;
    }
    int changeCount() const { return changeCount_; }
    void reset() {
        string_.reset();
        changeCount_ = 0;
    }

private:
    // Private, so general() is the only way to get one.
    Pasteboard() = default;
    std::optional<std::string> string_;
    int changeCount_ = 0;
};

}  // namespace zidedova::ui
