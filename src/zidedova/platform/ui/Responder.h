#pragma once
// The base of views and view controllers: the responder chain that touches
// travel along, and first-responder status (the field being edited).

#include <memory>
#include <vector>

#include "zidedova/platform/ui/Geometry.h"

namespace zidedova::ui {

class View;

// One finger on the screen. Locations are kept in window coordinates.
class Touch {
public:
    Touch(std::shared_ptr<View> view, Point locationInWindow) : view_(std::move(view)), location_(locationInWindow) {}
    const std::shared_ptr<View>& view() const { return view_; }
    // The touch's location in `view`'s coordinates; null means the window's.
    Point location(const View* view) const;
    Point location(const std::shared_ptr<View>& view) const { return location(view.get()); }

private:
    std::shared_ptr<View> view_;
    Point location_;
};

using TouchSet = std::vector<Touch>;
struct Event {};

class Responder {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    // The default passes touches on along the chain.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    // Gives the status up without asking for consent (a forced end of editing).
    virtual void forceResignFirstResponder() { releaseFirstResponder(); }
    bool isFirstResponder() const;

    // The responder that holds first-responder status now, if any.
    static Responder* currentFirstResponder();

protected:
    // Takes the status without asking; the old holder is resigned first.
    bool claimFirstResponder();
    void releaseFirstResponder();
};

}  // namespace zidedova::ui
