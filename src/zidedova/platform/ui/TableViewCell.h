#pragma once
// A table row's view. Cells come from layout files (see Nib) and are reused:
// a reused cell keeps whatever an earlier set-up left on it.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

template <class Cell>
class ReusePool;

class TableViewCell : public View {
public:
    enum class SelectionStyle { none, blue, gray, defaultStyle };
    enum class AccessoryType { none, disclosureIndicator, detailDisclosureButton, checkmark, detailButton };
    enum class EditingStyle { none, delete_, insert };

    explicit TableViewCell(Rect frame = Rect(0, 0, 320, 44)) : View(frame) {}

    // Subviews a cell's content goes into.
    const std::shared_ptr<View>& contentView();
    const std::optional<std::string>& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::optional<std::string> id) { reuseIdentifier_ = std::move(id); }

    SelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(SelectionStyle style) { selectionStyle_ = style; }
    AccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(AccessoryType type) { accessoryType_ = type; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false) { highlighted_ = highlighted; }

    // Called when the table hands the cell out again.
    virtual void prepareForReuse() {}
    int reuseCount() const { return reuseCount_; }

    Size sizeThatFits(Size size) const override { return Size{size.width, bounds().height()}; }

private:
    template <class>
    friend class ReusePool;
    std::shared_ptr<View> contentView_;
    std::optional<std::string> reuseIdentifier_;
    SelectionStyle selectionStyle_ = SelectionStyle::defaultStyle;
    AccessoryType accessoryType_ = AccessoryType::none;
    bool selected_ = false;
    bool highlighted_ = false;
    int reuseCount_ = 0;
};

}  // namespace zidedova::ui
