/*
 * A control holding an ordered list of segment titles and one selected index, where noSegment
 * means none; only a tap through selectSegment sends value-changed actions, while setting the
 * index from code stays silent.
 */
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/Control.h"

namespace zidedova::ui {

class SegmentedControl : public Control {
public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(std::vector<std::string> titles = {}) : titles_(std::move(titles)) {}

    size_t numberOfSegments() const { return titles_.size(); }
    std::optional<std::string> titleForSegment(size_t index) const {
        return index < titles_.size() ? std::optional<std::string>(titles_[index]) : std::nullopt;
    }
    void setTitle(std::string title, size_t index) {
        if (index < titles_.size()) titles_[index] = std::move(title);
    }
    // An index past the end is clamped, so the title is appended: with three titles, index 10
    // inserts at position 3.
    void insertSegment(std::string title, size_t index) {
        titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(std::min(index, titles_.size())),
                       std::move(title));
    }
    void removeAllSegments() {
        titles_.clear();
        // Clearing the titles also clears the selection, so no index is left pointing at a removed
        // segment.
        selected_ = noSegment;
    }
    int selectedSegmentIndex() const { return selected_; }
    // From code: no action is sent.
    void setSelectedSegmentIndex(int index) { selected_ = index; }
    const std::optional<Color>& selectedSegmentTintColor() const { return selectedTint_; }
    void setSelectedSegmentTintColor(std::optional<Color> color) { selectedTint_ = color; }

    // A person taps segment `index`.
    bool selectSegment(int index) {
        // Out-of-range taps, such as index 2 with two titles or any negative index, change nothing
        // and send no action.
        if (index < 0 || static_cast<size_t>(index) >= titles_.size()) return false;
        selected_ = index;
        sendActions(ControlEvent::valueChanged);
        return true;
    }

private:
    std::vector<std::string> titles_;
    int selected_ = noSegment;
    std::optional<Color> selectedTint_;
};

}  // namespace zidedova::ui
