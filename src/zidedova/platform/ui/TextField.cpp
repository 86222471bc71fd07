/*
 * Carries out a single-line field's edits and editing sessions. Each edit a person makes (typing,
 * delete, clear, return) is first offered to the weakly held delegate, then applied to `text_`,
 * after which the caret and the control actions follow. Beginning and ending editing wraps the
 * responder claim and release in the delegate's begin and end callbacks. Offsets and ranges are in
 * UTF-16 units, and the helpers in TextInput map them to UTF-8 bytes.
 */
#include "zidedova/platform/ui/TextField.h"

#include <algorithm>

namespace zidedova::ui {

TextField::TextField(Rect frame) : Control(frame) {}

void TextField::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    int64_t end = endOfDocument();
    // The caret goes to the end of the new text. A null text gives an end of 0.
    selection_ = TextRange{end, end};
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> value) {
    attributedPlaceholder_ = std::move(value);
    // Only a present attributed placeholder updates the plain one. Clearing it leaves
    // `placeholder_` as it was.
    if (attributedPlaceholder_) placeholder_ = attributedPlaceholder_->string;
}

void TextField::setSelectedTextRange(std::optional<TextRange> range) {
    if (!range) {
        selection_.reset();
        return;
    }
    int64_t end = endOfDocument();
    // The start is clamped to the text first, and the end is then kept between the start and the
    // end of the text. With 5 units of text, {7, 2} becomes the caret {5, 5}, and {4, 1} becomes
    // {4, 4}.
    int64_t a = std::clamp<int64_t>(range->start, 0, end);
    int64_t b = std::clamp<int64_t>(range->end, a, end);
    selection_ = TextRange{a, b};
}

std::optional<int64_t> TextField::position(int64_t offset) const {
    if (offset < 0 || offset > endOfDocument()) return std::nullopt;
    return offset;
}

bool TextField::replaceCharacters(Range range, const std::string& replacement) {
    // Holds the field alive while the delegate and action targets run, in case one of them drops
    // the last owner. The lock gives null when the field is not owned by a shared pointer.
    auto keepAlive = weak_from_this().lock();
    std::string current = textOrEmpty();
    auto changed = replacingCharacters(current, range, replacement);
    if (!changed) return false;  // a person can only touch text that is there
    if (auto d = delegate_.lock()) {
        if (!d->shouldChangeCharactersIn(*this, range, replacement)) return false;
    }
    // The delegate may have changed the text while accepting; apply to what is there now.
    auto now = replacingCharacters(textOrEmpty(), range, replacement);
    if (!now) return false;
    text_ = std::move(*now);
    // The caret ends just after the inserted text: replacing {2, 3} with "xy" puts it at 4.
    int64_t caret = range.location + utf16Length(replacement);
    selection_ = TextRange{caret, caret};
    sendActions(ControlEvent::editingChanged);
    return true;
}

bool TextField::insertText(const std::string& text) {
    auto sel = selection_.value_or(TextRange{endOfDocument(), endOfDocument()});
    // A selection is replaced as a whole. With no selection at all, the text goes at the end.
    return replaceCharacters(Range{sel.start, sel.end - sel.start}, text);
}

bool TextField::deleteBackward() {
    auto sel = selection_.value_or(TextRange{endOfDocument(), endOfDocument()});
    if (!sel.isEmpty()) return replaceCharacters(Range{sel.start, sel.end - sel.start}, "");
    if (sel.start == 0) return false;
    // One character back: two units when it is a surrogate pair.
    int64_t length = utf8Offset(textOrEmpty(), sel.start - 1) ? 1 : 2;
    return replaceCharacters(Range{sel.start - length, length}, "");
}

bool TextField::clear() {
    if (auto d = delegate_.lock()) {
        // The delegate is asked even when the field is already empty. In that case the call still
        // returns false and sends nothing.
        if (!d->textFieldShouldClear(*this)) return false;
    }
    if (textOrEmpty().empty()) return false;
    setText(std::string());
    sendActions(ControlEvent::editingChanged);
    return true;
}

bool TextField::pressReturn() {
    auto keepAlive = weak_from_this().lock();
    bool answer = true;
    if (auto d = delegate_.lock()) answer = d->textFieldShouldReturn(*this);
    // A delegate that answers no keeps the return key from doing anything.
    if (!answer) return false;
    // Both actions are sent, and the field stays first responder. Any resigning is left to whoever
    // handles the actions.
    sendActions(ControlEvent::primaryActionTriggered);
    sendActions(ControlEvent::editingDidEndOnExit);
    return true;
}

bool TextField::becomeFirstResponder() {
    if (editing_ && isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    auto keepAlive = weak_from_this().lock();
    if (auto d = delegate_.lock()) {
        if (!d->textFieldShouldBeginEditing(*this)) return false;
    }
    if (!claimFirstResponder()) return false;
    editing_ = true;
    // A selection kept from earlier editing, or set from code, survives. Only a field with none
    // gets a caret at the end.
    if (!selection_) setSelectedTextRange(TextRange{endOfDocument(), endOfDocument()});
    if (auto d = delegate_.lock()) d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::editingDidBegin);
    return true;
}

bool TextField::resignFirstResponder() {
    // A field that is not editing has nothing to end, so this counts as success.
    if (!isFirstResponder()) return true;
    if (auto d = delegate_.lock()) {
        if (!d->textFieldShouldEndEditing(*this)) return false;
    }
    finishEditing();
    return true;
}

void TextField::forceResignFirstResponder() {
    if (!isFirstResponder()) return;
    finishEditing();
}

void TextField::finishEditing() {
    auto keepAlive = weak_from_this().lock();
    // The responder is released before the delegate and actions hear of it. By the time they run,
    // the field no longer reports itself first responder.
    releaseFirstResponder();
    editing_ = false;
    if (auto d = delegate_.lock()) d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::editingDidEnd);
}

}  // namespace zidedova::ui
