#pragma once
// A one-line text field that edits as the platform's does: every change a
// person makes is first offered to the delegate with its range in UTF-16
// units; an accepted change is applied, the caret moves after it and the
// editing-changed actions run. Setting `text` from code asks nobody and
// sends no action.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/AttributedString.h"
#include "zidedova/platform/ui/Control.h"
#include "zidedova/platform/ui/TextInput.h"

namespace zidedova::ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& field) { return true; }
    virtual void textFieldDidBeginEditing(TextField& field) {}
    virtual bool textFieldShouldEndEditing(TextField& field) { return true; }
    virtual void textFieldDidEndEditing(TextField& field) {}
    // Answer false to refuse the change; the delegate may set the text itself first.
    virtual bool shouldChangeCharactersIn(TextField& field, Range range, const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& field) { return true; }
    virtual bool textFieldShouldReturn(TextField& field) { return true; }
};

class TextField : public Control {
public:
    enum class BorderStyle { none, line, bezel, roundedRect };
    enum class ViewMode { never, whileEditing, unlessEditing, always };

    explicit TextField(Rect frame = {});

    const std::optional<std::string>& text() const { return text_; }
    std::string textOrEmpty() const { return text_ ? *text_ : std::string(); }
    // From code: the caret goes to the end; no delegate question, no action.
    void setText(std::optional<std::string> text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    void setPlaceholder(std::optional<std::string> placeholder) { placeholder_ = std::move(placeholder); }
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(std::optional<AttributedString> value);

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    const std::optional<Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color) { textColor_ = color; }
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    BorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(BorderStyle style) { borderStyle_ = style; }
    ViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ViewMode mode) { clearButtonMode_ = mode; }
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view) { leftView_ = std::move(view); }
    ViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(ViewMode mode) { leftViewMode_ = mode; }
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view) { rightView_ = std::move(view); }
    ViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(ViewMode mode) { rightViewMode_ = mode; }

    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, as the platform holds delegates.
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }

    // Selection and caret, in UTF-16 offsets from the start of the text.
    std::optional<TextRange> selectedTextRange() const { return selection_; }
    // Out-of-range offsets are clamped to the text.
    void setSelectedTextRange(std::optional<TextRange> range);
    // The offset itself when it is a position in the text, else nothing.
    std::optional<int64_t> position(int64_t offsetFromBeginning) const;
    int64_t beginningOfDocument() const { return 0; }
    int64_t endOfDocument() const { return utf16Length(textOrEmpty()); }

    // What a person does. Each returns true when the text changed.
    // Replaces `range` with `replacement`, through the delegate.
    bool replaceCharacters(Range range, const std::string& replacement);
    // Types (or pastes) at the selection.
    bool insertText(const std::string& text);
    // The delete key: the selection, or the character before the caret.
    bool deleteBackward();
    // The clear button.
    bool clear();
    // The return key; the delegate's answer.
    bool pressReturn();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    // Begin editing (the delegate may refuse).
    bool becomeFirstResponder() override;
    // End editing (the delegate may refuse).
    bool resignFirstResponder() override;
    void forceResignFirstResponder() override;

private:
    void finishEditing();

    std::optional<std::string> text_;
    std::optional<std::string> placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    bool secure_ = false;
    std::optional<Color> textColor_;
    Font font_ = Font::systemFont(17);
    TextAlignment alignment_ = TextAlignment::natural;
    BorderStyle borderStyle_ = BorderStyle::none;
    ViewMode clearButtonMode_ = ViewMode::never;
    std::shared_ptr<View> leftView_;
    ViewMode leftViewMode_ = ViewMode::never;
    std::shared_ptr<View> rightView_;
    ViewMode rightViewMode_ = ViewMode::never;
    std::weak_ptr<TextFieldDelegate> delegate_;
    bool editing_ = false;
    std::optional<TextRange> selection_;
};

}  // namespace zidedova::ui
