/*
 * Keeps a label's plain and attributed text in step. It estimates the label's size from a fixed
 * character width and line height scaled by the font size, without measuring glyphs.
 */
#include "zidedova/platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace zidedova::ui {

Label::Label(Rect frame) : View(frame) { setUserInteractionEnabled(false); }

void Label::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    // Setting plain text discards any attributed text; setting attributed text copies its string
    // into the plain text.
    attributedText_.reset();
}

void Label::setAttributedText(std::optional<AttributedString> text) {
    attributedText_ = std::move(text);
    if (attributedText_) {
        text_ = attributedText_->string;
    } else {
        text_.reset();
    }
}

Size Label::sizeThatFits(Size limit) const {
    const std::string& content = text_ ? *text_ : std::string();
    if (content.empty()) return Size{0, 0};
    double fontSize = font_.pointSize;
    if (attributedText_ && attributedText_->attributes.font) fontSize = attributedText_->attributes.font->pointSize;
    // Each character is taken as 0.6 of the point size wide and each line as 1.2 high, so at 17
    // points that is 10.2 by 20.4.
    double charWidth = 0.6 * fontSize;
    double lineHeight = 1.2 * fontSize;

    // Paragraphs split at line breaks; each wraps at the width limit.
    std::vector<size_t> paragraphLengths;
    size_t current = 0;
    for (auto& c : characters(content)) {
        if (c == "\n") {
            paragraphLengths.push_back(current);
            current = 0;
        } else {
            ++current;
        }
    }
    paragraphLengths.push_back(current);

    // A one-line label, or one with no width limit, never wraps. For example, 30 characters at
    // 10.2 points each in a 100-point width fit 9 per line and so take 4 lines.
    bool wraps = numberOfLines_ != 1 && limit.width > 0;
    double widest = 0;
    int64_t lines = 0;
    for (size_t length : paragraphLengths) {
        double width = static_cast<double>(length) * charWidth;
        if (wraps && width > limit.width) {
            size_t perLine = std::max<size_t>(1, static_cast<size_t>(std::floor(limit.width / charWidth)));
            lines += static_cast<int64_t>((length + perLine - 1) / perLine);
            widest = std::max(widest, static_cast<double>(perLine) * charWidth);
        } else {
            lines += 1;
            widest = std::max(widest, width);
        }
    }
    // A positive line count caps the number of lines while zero leaves them unlimited, and a
    // positive width limit caps the width.
    if (numberOfLines_ > 0) lines = std::min<int64_t>(lines, numberOfLines_);
    if (limit.width > 0) widest = std::min(widest, limit.width);
    return Size{widest, static_cast<double>(lines) * lineHeight};
}

}  // namespace zidedova::ui
