/*
 * Declares a control whose titles, colours, attributed titles and images are each kept in a map
 * keyed by state bits. Every read goes through one lookup that falls back from a combined state to
 * a single flag and then to normal. The current accessors apply that lookup to the control's
 * present state. Setting a value, or changing enabled or selected, refreshes the title label and
 * image view that the button owns.
 */
#pragma once
// A button: per-state titles, colours and images. A state without its own
// value shows the normal state's, as the platform does.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/AttributedString.h"
#include "zidedova/platform/ui/Control.h"

namespace zidedova::ui {

class Image;
class Label;
class ImageView;

class Button : public Control {
public:
    enum class ButtonType { custom, system };

    explicit Button(Rect frame = {}, ButtonType type = ButtonType::custom);

    ButtonType buttonType() const { return type_; }

    // state is a bitmask made of the normal, selected, highlighted and disabled values that lookup
    // tests.
    std::optional<std::string> title(unsigned state) const;
    void setTitle(std::optional<std::string> title, unsigned state);
    std::optional<Color> titleColor(unsigned state) const;
    void setTitleColor(std::optional<Color> color, unsigned state);
    std::optional<AttributedString> attributedTitle(unsigned state) const;
    void setAttributedTitle(std::optional<AttributedString> title, unsigned state);
    std::shared_ptr<Image> image(unsigned state) const;
    void setImage(std::shared_ptr<Image> image, unsigned state);
    std::shared_ptr<Image> backgroundImage(unsigned state) const;
    // Kept in its own map; setBackgroundImage does not update any view.
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state);

    // What the button shows in its current state.
    std::optional<std::string> currentTitle() const { return title(state()); }
    std::optional<Color> currentTitleColor() const { return titleColor(state()); }
    std::optional<AttributedString> currentAttributedTitle() const { return attributedTitle(state()); }
    std::shared_ptr<Image> currentImage() const { return image(state()); }

    // The label that shows the title (its font and line settings are the button's).
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }

    bool adjustsImageWhenHighlighted() const { return adjustsImageWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool value) { adjustsImageWhenHighlighted_ = value; }
    EdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(EdgeInsets insets) { contentEdgeInsets_ = insets; }

    // Overridden so that the shown title, colour and image follow the new state.
    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;

private:
    // Returns a nested optional: the outer one is empty when no entry applies, and the inner one
    // is the value as stored.
    template <class V>
    static std::optional<V> lookup(const std::map<unsigned, V>& values, unsigned state);
    void refreshTitleLabel();

    ButtonType type_;
    // An entry that maps to nullopt still counts as a match and blocks the fallback to normal.
    std::map<unsigned, std::optional<std::string>> titles_;
    std::map<unsigned, std::optional<Color>> titleColors_;
    std::map<unsigned, std::optional<AttributedString>> attributedTitles_;
    std::map<unsigned, std::shared_ptr<Image>> images_;
    std::map<unsigned, std::shared_ptr<Image>> backgroundImages_;
    // Created in the constructor and refreshed on every title, colour, image, enabled or selected
    // change.
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    bool adjustsImageWhenHighlighted_ = true;
    EdgeInsets contentEdgeInsets_;
};

}  // namespace zidedova::ui
