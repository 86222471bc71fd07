#pragma once
// Gesture recognisers: a person's gesture becomes the recogniser's actions,
// unless the recogniser is disabled or its delegate refuses to begin.

#include <functional>
#include <memory>
#include <vector>

namespace zidedova::ui {

class View;
class GestureRecognizer;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }
};

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addAction(std::move(action)); }
    virtual ~GestureRecognizer() = default;

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    std::shared_ptr<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool value) { cancelsTouchesInView_ = value; }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    bool hasDelegate() const { return !delegate_.expired(); }

    // A person performs the gesture: true when it was recognised and the actions ran.
    bool recognize();

private:
    friend class View;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<Action> actions_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
};

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;
};

// The navigation controller's swipe-from-the-edge gesture that pops a screen.
class ScreenEdgePanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
};

}  // namespace zidedova::ui
