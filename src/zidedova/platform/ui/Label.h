#pragma once
// A label keeps its text and how it would be drawn. Its fitting size is
// deterministic: a character is 0.6 x the font size wide, a line 1.2 x high.

#include <optional>
#include <string>

#include "zidedova/platform/ui/AttributedString.h"
#include "zidedova/platform/ui/Font.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

class Label : public View {
public:
    explicit Label(Rect frame = {});

    const std::optional<std::string>& text() const { return text_; }
    // Plain text replaces any attributed text.
    void setText(std::optional<std::string> text);
    const std::optional<AttributedString>& attributedText() const { return attributedText_; }
    // Attributed text also sets the plain text to its characters.
    void setAttributedText(std::optional<AttributedString> text);

    const std::optional<Color>& textColor() const { return textColor_; }
    void setTextColor(std::optional<Color> color) { textColor_ = color; }
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines) { numberOfLines_ = lines; }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; }
    double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor) { minimumScaleFactor_ = factor; }
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool value) { adjustsFontSize_ = value; }

    // The size the text needs within `size` (a zero or negative dimension
    // means no limit); wraps at the width when more than one line is allowed.
    Size sizeThatFits(Size size) const override;
    Size intrinsicContentSize() const override { return sizeThatFits(Size{}); }

private:
    std::optional<std::string> text_;
    std::optional<AttributedString> attributedText_;
    std::optional<Color> textColor_;
    Font font_ = Font::systemFont(17);
    TextAlignment alignment_ = TextAlignment::natural;
    int numberOfLines_ = 1;
    LineBreakMode lineBreakMode_ = LineBreakMode::byTruncatingTail;
    double minimumScaleFactor_ = 0;
    bool adjustsFontSize_ = false;
};

// Sets the text of a label its screen may already have released.
inline void setText(const std::weak_ptr<Label>& label, std::optional<std::string> text) {
    if (auto strong = label.lock()) strong->setText(std::move(text));
}

}  // namespace zidedova::ui
