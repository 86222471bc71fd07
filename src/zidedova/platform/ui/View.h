#pragma once
// A headless view: a node of the view tree that stores everything a screen
// sets on it. A superview owns its subviews; the link back is weak.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/Geometry.h"
#include "zidedova/platform/ui/Layer.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Responder.h"

namespace zidedova::ui {

class GestureRecognizer;
class ViewController;
class Window;

enum class ContentMode { scaleToFill, scaleAspectFit, scaleAspectFill, redraw, center, top, bottom, left, right };

// Flexible-size and flexible-margin flags, combinable.
enum AutoresizingMask : unsigned {
    autoresizingNone = 0,
    flexibleLeftMargin = 1 << 0,
    flexibleWidth = 1 << 1,
    flexibleRightMargin = 1 << 2,
    flexibleTopMargin = 1 << 3,
    flexibleHeight = 1 << 4,
    flexibleBottomMargin = 1 << 5,
};

// Options of an animation; recorded only, since changes apply at once.
enum AnimationOptions : unsigned {
    animationOptionsNone = 0,
    allowUserInteraction = 1 << 1,
    beginFromCurrentState = 1 << 2,
    curveEaseInOut = 0,
    curveEaseIn = 1 << 16,
    curveEaseOut = 2 << 16,
    curveLinear = 3 << 16,
};

// Which way a view's content reads: as its superview (unspecified), or forced.
enum class SemanticContentAttribute { unspecified, forceLeftToRight, forceRightToLeft };
enum class UserInterfaceLayoutDirection { leftToRight, rightToLeft };

class View : public Responder, public std::enable_shared_from_this<View> {
public:
    explicit View(Rect frame = {});
    ~View() override;

    // Geometry. The frame is in the superview's coordinates; the bounds in the view's own.
    Rect frame() const { return frame_; }
    virtual void setFrame(Rect frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(Rect bounds);
    Point center() const { return {frame_.midX(), frame_.midY()}; }
    void setCenter(Point center);

    // Appearance.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha) { alpha_ = alpha; }
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden) { hidden_ = hidden; }
    const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::optional<Color> color) { backgroundColor_ = color; }
    const std::optional<Color>& tintColor() const { return tintColor_; }
    virtual void setTintColor(std::optional<Color> color) { tintColor_ = color; }
    int64_t tag() const { return tag_; }
    void setTag(int64_t tag) { tag_ = tag; }
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool clipsToBounds() const { return layer_.masksToBounds; }
    void setClipsToBounds(bool clips) { layer_.masksToBounds = clips; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool translatesAutoresizingMaskIntoConstraints() const { return translatesAutoresizing_; }
    void setTranslatesAutoresizingMaskIntoConstraints(bool value) { translatesAutoresizing_ = value; }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    // The name a screen reader speaks for the view, in the person's language:
    // what names a control that shows only a picture ("Close", "Back").
    const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    SemanticContentAttribute semanticContentAttribute() const { return semanticContentAttribute_; }
    void setSemanticContentAttribute(SemanticContentAttribute attribute) { semanticContentAttribute_ = attribute; }
    // The nearest forced direction of this view or a view above it; left to right when none is.
    UserInterfaceLayoutDirection effectiveUserInterfaceLayoutDirection() const;

    // Insets of the screen's unsafe edges; a view without its own takes its window's.
    EdgeInsets safeAreaInsets() const;
    void setSafeAreaInsets(std::optional<EdgeInsets> insets) { safeAreaInsets_ = insets; }

    // The tree.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubview(const std::shared_ptr<View>& view, size_t index);
    void removeFromSuperview();
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    bool isDescendant(const View* ancestor) const;
    // Depth first, this view included.
    std::shared_ptr<View> viewWithTag(int64_t tag);
    // The window at the root of this view's tree, if any.
    std::shared_ptr<Window> window() const;
    virtual void didMoveToSuperview() {}
    // Called once on every view a layout file makes, after the file's views are connected.
    virtual void awakeFromNib() {}
    virtual void didMoveToWindow() {}

    // Gestures.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }

    // Ends editing of the field being edited when it is this view or below
    // it; `force` skips the field's delegate's consent. True when nothing is
    // left editing below this view.
    bool endEditing(bool force);

    // Layout. Nothing is solved; subclasses that build content in a layout
    // pass (tables, collections) do it in layoutSubviews.
    void setNeedsLayout() { needsLayout_ = true; }
    bool needsLayout() const { return needsLayout_; }
    void layoutIfNeeded();
    int layoutIfNeededCount() const { return layoutIfNeededCount_; }
    virtual void layoutSubviews() {}
    void setNeedsDisplay() { ++setNeedsDisplayCount_; }
    int setNeedsDisplayCount() const { return setNeedsDisplayCount_; }
    virtual Size sizeThatFits(Size size) const { return bounds_.size; }
    void sizeToFit();
    static constexpr double noIntrinsicMetric = -1;
    virtual Size intrinsicContentSize() const { return {noIntrinsicMetric, noIntrinsicMetric}; }
    void invalidateIntrinsicContentSize() { ++invalidateIntrinsicContentSizeCount_; }
    int invalidateIntrinsicContentSizeCount() const { return invalidateIntrinsicContentSizeCount_; }

    // Constraints whose first item is this view.
    const std::vector<std::shared_ptr<LayoutConstraint>>& constraints() const { return constraints_; }
    void addConstraint(std::shared_ptr<LayoutConstraint> constraint);
    void removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint);
    LayoutAnchor topAnchor() { return anchor(LayoutAttribute::top); }
    LayoutAnchor bottomAnchor() { return anchor(LayoutAttribute::bottom); }
    LayoutAnchor leftAnchor() { return anchor(LayoutAttribute::left); }
    LayoutAnchor rightAnchor() { return anchor(LayoutAttribute::right); }
    LayoutAnchor leadingAnchor() { return anchor(LayoutAttribute::leading); }
    LayoutAnchor trailingAnchor() { return anchor(LayoutAttribute::trailing); }
    LayoutAnchor widthAnchor() { return anchor(LayoutAttribute::width); }
    LayoutAnchor heightAnchor() { return anchor(LayoutAttribute::height); }
    LayoutAnchor centerXAnchor() { return anchor(LayoutAttribute::centerX); }
    LayoutAnchor centerYAnchor() { return anchor(LayoutAttribute::centerY); }

    // Coordinates. A null view means window coordinates.
    Point convertToWindow(Point point) const;
    Point convertFromWindow(Point point) const;
    Point convert(Point point, const View* to) const;
    Point convert(Point point, const std::shared_ptr<View>& to) const { return convert(point, to.get()); }
    Rect convert(Rect rect, const View* to) const;

    // The deepest visible, interactive view under `point` (own coordinates).
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const { return bounds_.contains(point); }

    // Per-view storage for kits that attach state to views they do not own.
    // Values are held strongly for as long as the view lives.
    void setAssociatedObject(const void* key, std::any value);
    std::any* associatedObject(const void* key);
    void removeAssociatedObject(const void* key);

    // Animations on the main queue's clock: the changes apply at once and the
    // completion runs (with true) once `duration + delay` has passed.
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, double delay, unsigned options, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {});

    // The view controller whose root view this is (set by the controller).
    ViewController* owningViewController() const { return owningViewController_; }
    Responder* nextResponder() const override;

private:
    friend class ViewController;
    LayoutAnchor anchor(LayoutAttribute attribute);
    void layoutTree();
    void notifyMovedToWindow();

    Rect frame_;
    Rect bounds_;
    double alpha_ = 1;
    bool hidden_ = false;
    std::optional<Color> backgroundColor_;
    std::optional<Color> tintColor_;
    int64_t tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    ContentMode contentMode_ = ContentMode::scaleToFill;
    unsigned autoresizingMask_ = autoresizingNone;
    bool translatesAutoresizing_ = true;
    std::string accessibilityIdentifier_;
    std::optional<std::string> accessibilityLabel_;
    SemanticContentAttribute semanticContentAttribute_ = SemanticContentAttribute::unspecified;
    Layer layer_;
    std::optional<EdgeInsets> safeAreaInsets_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<GestureRecognizer>> gestureRecognizers_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    bool needsLayout_ = true;
    int layoutIfNeededCount_ = 0;
    int setNeedsDisplayCount_ = 0;
    int invalidateIntrinsicContentSizeCount_ = 0;
    std::map<const void*, std::any> associated_;
    ViewController* owningViewController_ = nullptr;
};

// The shared pointer that owns `view`, typed as its own class.
template <class V>
std::shared_ptr<V> sharedFrom(V& view) {
    return std::static_pointer_cast<V>(view.shared_from_this());
}

// Makes a view of type V (a View or a subclass) owned by a shared pointer.
template <class V = View, class... Args>
std::shared_ptr<V> make(Args&&... args) {
    return std::make_shared<V>(std::forward<Args>(args)...);
}

}  // namespace zidedova::ui
