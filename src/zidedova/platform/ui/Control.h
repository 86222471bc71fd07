#pragma once
// A control sends actions for events (a tap, a value change, an edit).

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

enum class ControlEvent {
    touchDown,
    touchUpInside,
    valueChanged,
    primaryActionTriggered,
    editingDidBegin,
    editingChanged,
    editingDidEnd,
    editingDidEndOnExit,
};

// Control states; a state is a combination of these flags.
enum ControlState : unsigned { normal = 0, highlighted = 1 << 0, disabled = 1 << 1, selected = 1 << 2 };

class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    using View::View;

    void addAction(ControlEvent event, Action action) { actions_[event].push_back(std::move(action)); }
    // A member function of `target` as the action; the target is held weakly.
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(), ControlEvent event) {
        std::weak_ptr<T> weak = target;
        addAction(event, [weak, method](Control&) {
            if (auto t = weak.lock()) ((*t).*method)();
        });
    }
    template <class T>
    void addTarget(const std::shared_ptr<T>& target, void (T::*method)(Control&), ControlEvent event) {
        std::weak_ptr<T> weak = target;
        addAction(event, [weak, method](Control& sender) {
            if (auto t = weak.lock()) ((*t).*method)(sender);
        });
    }
    void removeActions(ControlEvent event) { actions_.erase(event); }
    size_t actionCount(ControlEvent event) const;

    // Runs the actions of `event` in the order they were added.
    virtual void sendActions(ControlEvent event);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    unsigned state() const;

private:
    std::map<ControlEvent, std::vector<Action>> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
};

}  // namespace zidedova::ui
