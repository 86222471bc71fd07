/*
 * Keeps a headless view tree: geometry, the weakly linked parent, owned children, gestures,
 * constraints and per-view data. Changes to the tree go through `insertSubview` and
 * `removeFromSuperview`, which update both links and then send the superview and window callbacks
 * down the moved subtree. Walks down the tree take their children from one thread-local stack, so
 * a callback that reshapes the tree cannot change which children the walk visits. Animations apply
 * at once, and their completions are posted to the main queue.
 */
#include "zidedova/platform/ui/View.h"

#include <algorithm>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/dispatch/MainThreadCheck.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/Window.h"

namespace zidedova::ui {

namespace {

// A walk down the tree visits the children a view had when the walk reached
// it, though a callback on the way may add or remove views. The children are
// held for the walk on one stack of the main thread, each view's run above
// its parent's, rather than copied into a vector of their own per view.
class ChildrenSnapshot {
public:
    explicit ChildrenSnapshot(const std::vector<std::shared_ptr<View>>& children)
        : stack_(stack()), first_(stack_.size()) {
        stack_.insert(stack_.end(), children.begin(), children.end());
        last_ = stack_.size();
    }
    ~ChildrenSnapshot() {
        // One at a time: a view let go here may start a walk of its own.
        while (stack_.size() > first_) {
            auto released = std::move(stack_.back());
            stack_.pop_back();
        }
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;

    template <class Visit>
    void forEach(Visit visit) {
        // By position: the stack may grow, and move, during a visit; the
        // view visited is kept alive by its entry all the same.
        for (size_t i = first_; i < last_; ++i) visit(*stack_[i]);
    }

private:
    std::vector<std::shared_ptr<View>>& stack_;
    size_t first_, last_;

    // Each thread has its own stack, which ends up empty again once the outermost walk returns.
    static std::vector<std::shared_ptr<View>>& stack() {
        static thread_local std::vector<std::shared_ptr<View>> views;
        return views;
    }
};

}  // namespace

View::View(Rect frame) : frame_(frame), bounds_(Point{}, frame.size) { layer_.bounds = bounds_; }

View::~View() = default;

void View::setFrame(Rect frame) {
    frame_ = frame;
    // The bounds origin is kept, and only their size follows the frame.
    bounds_.size = frame.size;
    layer_.bounds = bounds_;
}

void View::setBounds(Rect bounds) {
    Point c = center();
    bounds_ = bounds;
    // The centre is held fixed. A frame of (0, 0, 100, 50) with new bounds of 40 by 20 becomes
    // (30, 15, 40, 20).
    frame_ = Rect(c.x - bounds.size.width / 2, c.y - bounds.size.height / 2, bounds.size.width, bounds.size.height);
    layer_.bounds = bounds_;
}

// Only the frame origin moves; the bounds and layer are left alone.
void View::setCenter(Point c) { frame_.origin = Point{c.x - frame_.size.width / 2, c.y - frame_.size.height / 2}; }

EdgeInsets View::safeAreaInsets() const {
    if (safeAreaInsets_) return *safeAreaInsets_;
    for (auto up = superview(); up; up = up->superview()) {
        // The nearest ancestor with insets of its own wins. A tree where no view has any gives
        // zero insets.
        if (up->safeAreaInsets_) return *up->safeAreaInsets_;
    }
    return {};
}

UserInterfaceLayoutDirection View::effectiveUserInterfaceLayoutDirection() const {
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v->semanticContentAttribute_ == SemanticContentAttribute::forceRightToLeft)
            return UserInterfaceLayoutDirection::rightToLeft;
        if (v->semanticContentAttribute_ == SemanticContentAttribute::forceLeftToRight)
            return UserInterfaceLayoutDirection::leftToRight;
    }
    return UserInterfaceLayoutDirection::leftToRight;
}

void View::addSubview(const std::shared_ptr<View>& view) { insertSubview(view, subviews_.size()); }

void View::insertSubview(const std::shared_ptr<View>& view, size_t index) {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    // A null view, or the view itself, is ignored.
    if (!view || view.get() == this) return;
    auto keep = view;
    if (auto old = view->superview()) {
        auto& siblings = old->subviews_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
    }
    // The index is clamped after the view has left its old parent. Moving the first of three
    // children to index 3 of the same parent therefore appends it at index 2.
    if (index > subviews_.size()) index = subviews_.size();
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = weak_from_this();
    // Both callbacks run on every move, even when the window is the same before and after.
    view->didMoveToSuperview();
    view->notifyMovedToWindow();
}

void View::removeFromSuperview() {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    // Keeps this view alive after its parent's strong reference is erased.
    auto keep = shared_from_this();
    auto parent = superview();
    if (!parent) return;
    // Editing ends when the field leaves the screen.
    if (auto* responder = Responder::currentFirstResponder()) {
        auto* field = dynamic_cast<View*>(responder);
        // The delegate may refuse to end editing, but the removal goes ahead whatever the answer.
        if (field && (field == this || field->isDescendant(this))) responder->resignFirstResponder();
    }
    auto& siblings = parent->subviews_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), keep), siblings.end());
    superview_.reset();
    didMoveToSuperview();
    notifyMovedToWindow();
}

void View::notifyMovedToWindow() {
    didMoveToWindow();
    // Visits parents before their children.
    ChildrenSnapshot(subviews_).forEach([](View& child) { child.notifyMovedToWindow(); });
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view) {
    auto it = std::find(subviews_.begin(), subviews_.end(), view);
    if (it == subviews_.end()) return;
    subviews_.erase(it);
    // The last subview is the front one, and `hitTest` tries it first.
    subviews_.push_back(view);
}

bool View::isDescendant(const View* ancestor) const {
    if (!ancestor) return false;
    // Starts at this view, so a view counts as its own descendant.
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        if (v == ancestor) return true;
    }
    return false;
}

std::shared_ptr<View> View::viewWithTag(int64_t tag) {
    // The tag defaults to 0, so `viewWithTag(0)` returns this view unless a tag has been set on
    // it.
    if (tag_ == tag) return shared_from_this();
    for (auto& child : subviews_) {
        if (auto found = child->viewWithTag(tag)) return found;
    }
    return nullptr;
}

std::shared_ptr<Window> View::window() const {
    std::shared_ptr<View> top;
    // Climbs to the root. That root is returned only when it is a Window, and a view not owned by
    // a shared pointer gets null.
    for (auto v = std::const_pointer_cast<View>(weak_from_this().lock()); v; v = v->superview()) top = v;
    return std::dynamic_pointer_cast<Window>(top);
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) return;
    recognizer->view_ = weak_from_this();
    // There is no duplicate check, so a recognizer added twice is listed twice.
    gestureRecognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (it == gestureRecognizers_.end()) return;
    (*it)->view_.reset();
    gestureRecognizers_.erase(it);
}

bool View::endEditing(bool force) {
    auto* responder = Responder::currentFirstResponder();
    auto* view = dynamic_cast<View*>(responder);
    // No first responder, or one outside this subtree, leaves nothing to end here.
    if (!view || !view->isDescendant(this)) return true;
    if (force) {
        responder->forceResignFirstResponder();
        return true;
    }
    return responder->resignFirstResponder();
}

void View::layoutIfNeeded() {
    // Lays out whether or not `needsLayout_` is set.
    ++layoutIfNeededCount_;
    layoutTree();
}

void View::layoutTree() {
    // The flag is cleared before `layoutSubviews`, so a `setNeedsLayout` made during the pass
    // stays set.
    needsLayout_ = false;
    layoutSubviews();
    // The children are read after `layoutSubviews`, so views it has just added are laid out in the
    // same pass.
    ChildrenSnapshot(subviews_).forEach([](View& child) { child.layoutTree(); });
}

void View::sizeToFit() {
    Size s = sizeThatFits(bounds_.size);
    // The origin is kept, and only the size changes.
    setFrame(Rect(frame_.origin, s));
}

void View::addConstraint(std::shared_ptr<LayoutConstraint> constraint) {
    if (!constraint) return;
    // Duplicates are compared by pointer.
    if (std::find(constraints_.begin(), constraints_.end(), constraint) == constraints_.end())
        constraints_.push_back(std::move(constraint));
}

void View::removeConstraint(const std::shared_ptr<LayoutConstraint>& constraint) {
    constraints_.erase(std::remove(constraints_.begin(), constraints_.end(), constraint), constraints_.end());
}

LayoutAnchor View::anchor(LayoutAttribute attribute) { return LayoutAnchor{weak_from_this(), attribute}; }

Point View::convertToWindow(Point p) const {
    for (const View* v = this; v; v = v->superview_.lock().get()) {
        auto parent = v->superview_.lock();
        // The root's own frame is not added, because the root is the window's coordinate space. A
        // child at frame origin (10, 20) with bounds origin (0, 5) maps (1, 1) to (11, 16).
        if (!parent) break;
        p.x += v->frame_.origin.x - v->bounds_.origin.x;
        p.y += v->frame_.origin.y - v->bounds_.origin.y;
    }
    return p;
}

Point View::convertFromWindow(Point p) const {
    Point origin = convertToWindow(Point{0, 0});
    return Point{p.x - origin.x, p.y - origin.y};
}

Point View::convert(Point p, const View* to) const {
    Point inWindow = convertToWindow(p);
    return to ? to->convertFromWindow(inWindow) : inWindow;
}

Rect View::convert(Rect r, const View* to) const { return Rect(convert(r.origin, to), r.size); }

std::shared_ptr<View> View::hitTest(Point p) {
    // A hidden, non-interactive or nearly transparent view hides its whole subtree from touches.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    if (!pointInside(p)) return nullptr;
    for (auto it = subviews_.rbegin(); it != subviews_.rend(); ++it) {
        auto& child = *it;
        // Converts the point into the child's own coordinates: subtract its frame origin, then add
        // its bounds origin.
        Point local{p.x - child->frame_.origin.x + child->bounds_.origin.x,
                    p.y - child->frame_.origin.y + child->bounds_.origin.y};
        if (auto hit = child->hitTest(local)) return hit;
    }
    return shared_from_this();
}

// Keys are compared by address only.
void View::setAssociatedObject(const void* key, std::any value) { associated_[key] = std::move(value); }

std::any* View::associatedObject(const void* key) {
    auto it = associated_.find(key);
    return it == associated_.end() ? nullptr : &it->second;
}

void View::removeAssociatedObject(const void* key) { associated_.erase(key); }

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion) {
    animate(duration, 0, animationOptionsNone, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, unsigned, std::function<void()> animations,
                   std::function<void(bool)> completion) {
    // The animations run synchronously, and the options are ignored.
    if (animations) animations();
    if (!completion) return;
    // Negative parts count as zero: a duration of 0.3 with a delay of -1 waits 0.3.
    double total = (duration > 0 ? duration : 0) + (delay > 0 ? delay : 0);
    dispatch::MainQueue::main().asyncAfter(total, [completion = std::move(completion)] { completion(true); });
}

Responder* View::nextResponder() const {
    // The owning controller comes before the superview in the responder chain.
    if (owningViewController_) return owningViewController_;
    return superview_.lock().get();
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraint(const LayoutAnchor& other, double constant) const {
    return std::make_shared<LayoutConstraint>(view, attribute, LayoutRelation::equal, other.view, other.attribute, 1.0,
                                              constant);
}

std::shared_ptr<LayoutConstraint> LayoutAnchor::constraint(double equalToConstant) const {
    // A constant constraint has no second item, its attribute is none, and its multiplier is 1.
    return std::make_shared<LayoutConstraint>(view, attribute, LayoutRelation::equal, std::weak_ptr<View>{},
                                              LayoutAttribute::none, 1.0, equalToConstant);
}

void LayoutConstraint::setActive(bool active) {
    if (active_ == active) return;
    // The flag changes even when the first item is already gone.
    active_ = active;
    auto first = firstItem_.lock();
    if (!first) return;
    if (active) {
        first->addConstraint(shared_from_this());
    } else {
        first->removeConstraint(shared_from_this());
    }
}

void LayoutConstraint::activate(const std::initializer_list<std::shared_ptr<LayoutConstraint>>& constraints) {
    for (auto& c : constraints) {
        if (!c) continue;
        c->active_ = true;
        // Constraints that are already active are not added twice, because `addConstraint` skips
        // duplicates.
        if (auto first = c->firstItem_.lock()) first->addConstraint(c);
    }
}

}  // namespace zidedova::ui
