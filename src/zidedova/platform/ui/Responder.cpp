/*
 * Tracks one process-wide first responder as a raw pointer. Claiming the role asks the current
 * holder to resign, and destruction releases it, so the pointer never outlives its object.
 */
#include "zidedova/platform/ui/Responder.h"

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

namespace {
Responder*& firstResponder() {
    static Responder* current = nullptr;
    return current;
}
}  // namespace

Responder::~Responder() { releaseFirstResponder(); }

// Without a view, the stored window location is returned unchanged.
Point Touch::location(const View* view) const {
    if (!view) return location_;
    return view->convertFromWindow(location_);
}

// Passes unhandled touches up the responder chain, which ends where nextResponder is null.
void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    return claimFirstResponder();
}

bool Responder::resignFirstResponder() {
    releaseFirstResponder();
    return true;
}

bool Responder::isFirstResponder() const { return firstResponder() == this; }

Responder* Responder::currentFirstResponder() { return firstResponder(); }

bool Responder::claimFirstResponder() {
    if (firstResponder() == this) return true;
    if (auto* old = firstResponder()) {
        // A holder that refuses keeps the role and the claim fails; a holder that agrees but
        // leaves the pointer set is cleared here.
        if (!old->resignFirstResponder()) return false;
        if (firstResponder() == old) firstResponder() = nullptr;
    }
    firstResponder() = this;
    return true;
}

void Responder::releaseFirstResponder() {
    if (firstResponder() == this) firstResponder() = nullptr;
}

}  // namespace zidedova::ui
