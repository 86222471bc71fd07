/*
 * Implements the button's per-state lookups and keeps its title label and image view in step with
 * the current state. Each setter stores its value under the exact state key it was given.
 * refreshTitleLabel then copies whatever the current state resolves to into the label and the
 * image view.
 */
#include "zidedova/platform/ui/Button.h"

#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"

namespace zidedova::ui {

Button::Button(Rect frame, ButtonType type)
    : Control(frame), type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
    titleLabel_->setFont(Font::systemFont(15));
}

// Tries the exact state first, then each single flag that state contains, in the order selected,
// highlighted, disabled, and finally normal. For example, selected plus highlighted with only a
// selected entry returns the selected entry; with only a normal entry, it returns that. An entry
// that holds an empty optional still counts as a match, so it stops the fallback.
template <class V>
std::optional<V> Button::lookup(const std::map<unsigned, V>& values, unsigned state) {
    auto it = values.find(state);
    if (it != values.end()) return it->second;
    // Selected-and-highlighted and the like fall back to a single flag, then to normal.
    for (unsigned flag : {selected, highlighted, disabled}) {
        // A state that is a lone flag has already missed the exact lookup, so retrying that flag
        // would find nothing.
        if ((state & flag) && state != flag) {
            auto single = values.find(flag);
            if (single != values.end()) return single->second;
        }
    }
    auto normalValue = values.find(normal);
    if (normalValue != values.end()) return normalValue->second;
    return std::nullopt;
}

std::optional<std::string> Button::title(unsigned s) const {
    auto value = lookup(titles_, s);
    // Flattens the two levels of optional: no entry at all and an entry set to nothing both give
    // nullopt.
    return value ? *value : std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned s) {
    titles_[s] = std::move(title);
    refreshTitleLabel();
}

std::optional<Color> Button::titleColor(unsigned s) const {
    auto value = lookup(titleColors_, s);
    return value ? *value : std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, unsigned s) {
    titleColors_[s] = color;
    refreshTitleLabel();
}

std::optional<AttributedString> Button::attributedTitle(unsigned s) const {
    auto value = lookup(attributedTitles_, s);
    return value ? *value : std::nullopt;
}

void Button::setAttributedTitle(std::optional<AttributedString> title, unsigned s) {
    attributedTitles_[s] = std::move(title);
    refreshTitleLabel();
}

std::shared_ptr<Image> Button::image(unsigned s) const {
    auto value = lookup(images_, s);
    return value ? *value : nullptr;
}

void Button::setImage(std::shared_ptr<Image> image, unsigned s) {
    images_[s] = std::move(image);
    imageView_->setImage(currentImage());
}

std::shared_ptr<Image> Button::backgroundImage(unsigned s) const {
    auto value = lookup(backgroundImages_, s);
    return value ? *value : nullptr;
}

// Background images are only stored; no view is refreshed here.
void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned s) { backgroundImages_[s] = std::move(image); }

void Button::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    // Enabling or selecting changes the state, so the label is resolved again after Control has
    // recorded the change.
    refreshTitleLabel();
}

void Button::setSelected(bool value) {
    Control::setSelected(value);
    refreshTitleLabel();
}

void Button::refreshTitleLabel() {
    if (auto attributed = currentAttributedTitle()) {
        // An attributed title for the state wins over the plain one; the title colour and image
        // are applied in either case.
        titleLabel_->setAttributedText(attributed);
    } else {
        titleLabel_->setText(currentTitle());
    }
    titleLabel_->setTextColor(currentTitleColor());
    imageView_->setImage(currentImage());
}

}  // namespace zidedova::ui
