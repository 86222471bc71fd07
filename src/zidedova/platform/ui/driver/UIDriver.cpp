/*
 * Drives the UI for tests as a person would. It finds views on the top screen by the text a person
 * reads, or by accessibility identifier. It refuses any action a person could not take: a hidden,
 * disabled or covered view, one under the progress overlay, or one in a window behind the key
 * window. Otherwise it acts through the controls' own methods and then settles the main queue, so
 * effects land before the next call. walk traverses views in reading order carrying the last
 * label, which lets showsText match an unnamed control by the label before it. Finders throw
 * DriverError with the screen text on ambiguity or absence; text-based actions throw on ambiguity
 * but refuse when nothing matches.
 */
#include "zidedova/platform/ui/driver/UIDriver.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/Pasteboard.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/driver/ScreenText.h"
#include "zidedova/platform/ui/driver/ViewKind.h"
#include "zidedova/platform/web/WebPageProcess.h"

namespace zidedova::ui {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Radio button is tested before button because a radio button is also a Button. The name comes
// from the accessible name (fieldName for fields), then a radio button's preceding label, then a
// button's image name, then "#" and the accessibility identifier. With no name, only the kind is
// given.
std::string describe(const View& view) {
    std::string kind = viewAs<RadioButton>(view)        ? "radio button"
                       : viewAs<Button>(view)           ? "button"
                       : viewAs<TextField>(view)        ? "field"
                       : viewAs<Switch>(view)           ? "switch"
                       : viewAs<SegmentedControl>(view) ? "segmented control"
                       : viewAs<PickerView>(view)       ? "picker"
                       : viewAs<TableViewCell>(view)    ? "row"
                       : viewAs<Label>(view)            ? "label"
                                                        : "view";
    std::string text = viewAs<TextField>(view) ? "" : accessibleName(view);
    if (auto* field = viewAs<TextField>(view)) text = fieldName(*field);
    if (text.empty() && viewAs<RadioButton>(view)) text = controlName(view);
    if (auto* button = viewAs<Button>(view); button && text.empty() && button->currentImage())
        text = "image " + button->currentImage()->name().value_or("");
    if (text.empty() && !view.accessibilityIdentifier().empty()) text = "#" + view.accessibilityIdentifier();
    return text.empty() ? kind : kind + " " + quoted(text);
}

// Whether v answers to text. That is its accessibility identifier or accessibility label; for a
// field, its plain or attributed placeholder, never its typed text; for any other view, its own
// text. An unnamed button also answers to its image name, and a control that takes a preceding
// label answers to that label.
bool showsText(const View& v, const std::string& own, const std::string& text, const std::string& lastLabel) {
    if (!v.accessibilityIdentifier().empty() && v.accessibilityIdentifier() == text) return true;
    // The name a screen reader speaks (a button that shows only a picture).
    if (v.accessibilityLabel() && !text.empty() && *v.accessibilityLabel() == text) return true;
    const unsigned kinds = kindsOf(v);
    if (kinds & kindTextField) {
        const auto& field = static_cast<const TextField&>(v);
        // Known by its placeholder, not by what was typed in it.
        if (field.placeholder() == text) return true;
        if (field.attributedPlaceholder() && field.attributedPlaceholder()->string == text) return true;
    } else {
        if (!own.empty() && own == text) return true;
        // A button nobody named (it takes the label before it) is known by its picture.
        if ((kinds & kindButton) && takesLabelBefore(v, own)) {
            if (auto image = static_cast<const Button&>(v).currentImage(); image && image->name() == text) return true;
        }
    }
    // For example, label "CVV" followed by a field without a placeholder: the field is visited
    // with lastLabel "CVV" and matches "CVV".
    return !lastLabel.empty() && lastLabel == text && takesLabelBefore(v, own);
}

// Whether `child`, met below the shown view `parent`, is shown too. A subview
// hangs from `parent`, so its own flags decide; any other child (a table's
// header view) has its own ancestors looked at.
bool shownBelow(const View& child, const View& parent, bool isSubview) {
    // A real subview was reached through a shown parent, so only its own flags matter. A cell or
    // header from readingChildren may hang elsewhere, so its whole ancestry is checked.
    if (!isSubview && child.superview().get() != &parent) return isShown(child);
    return !child.isHidden() && child.alpha() >= 0.01;
}

// Walks `root` in reading order; `visit(view, lastLabel, ownText)` sees
// every view below (skipping hidden ones when `shownOnly`), or `visit(view)`
// when it does not ask for texts (which then are not read). Shown-ness is
// carried down the walk, so no view's ancestors are climbed again for each
// view.
template <class Visit>
void walk(View& root, bool shownOnly, Visit&& visit) {
    if (shownOnly && !isShown(root)) return;
    // Decided at compile time from whether visit takes three arguments, so walks that only test
    // types never compute ownText or track labels.
    constexpr bool readsTexts = std::is_invocable_v<Visit&, View&, const std::string&, const std::string&>;
    std::string lastLabel;
    auto go = [&](auto& self, View& v) -> void {
        const unsigned kinds = kindsOf(v);
        if constexpr (readsTexts) {
            const std::string own = ownText(v);
            // visit sees the label state from before this view, so a control is matched against
            // the label that precedes it, never its own text.
            visit(v, std::as_const(lastLabel), own);
            if (kinds & kindLabel) {
                if (!own.empty()) lastLabel = own;
                return;
            }
            // A control that takes a preceding label consumes it, so one label names at most one
            // control.
            if (takesLabelBefore(v, own)) lastLabel.clear();
        } else {
            visit(v);
            if (kinds & kindLabel) return;
        }
        // Labels, buttons and fields are leaves of the walk.
        if (kinds & (kindButton | kindTextField)) return;
        auto children = readingChildren(v);
        for (auto& child : children) {
            // areSubviews tells shownBelow whether the parent's own flags already cover the child.
            if (shownOnly && !shownBelow(*child, v, children.areSubviews())) continue;
            self(self, *child);
        }
    };
    go(go, root);
}

// A view laid over a whole screen after `view`'s part of it (a page or a
// panel put over the screen), shown and taking touches: it takes every touch
// meant for what lies under it. Each screen on the way up (a screen inside a
// container too) is looked at, up to `top`.
const View* coveringView(const View& view, const View& top) {
    // Climbs from the view toward top. At each level whose parent is a controller's view with a
    // non-zero size, it looks at the siblings listed after the part being climbed. The first one
    // that is shown, takes touches and has a frame covering the parent's whole bounds is returned.
    for (const View* part = &view; part != &top && part->superview(); part = part->superview().get()) {
        const View& screen = *part->superview();
        if (!screen.owningViewController()) continue;
        const Rect whole = screen.bounds();
        if (whole.width() <= 0 || whole.height() <= 0) continue;
        const auto& parts = screen.subviews();
        auto at = std::find_if(parts.begin(), parts.end(), [part](const auto& p) { return p.get() == part; });
        if (at == parts.end()) continue;
        for (auto above = std::next(at); above != parts.end(); ++above) {
            const View& over = **above;
            if (over.isHidden() || over.alpha() < 0.01 || !over.isUserInteractionEnabled()) continue;
            const Rect f = over.frame();
            if (f.minX() <= whole.minX() && f.minY() <= whole.minY() && f.maxX() >= whole.maxX() &&
                f.maxY() >= whole.maxY())
                return &over;
        }
    }
    return nullptr;
}

// Quoted and comma-separated for messages: {"a", "b"} gives "a", "b".
std::string joined(const std::vector<std::string>& texts) {
    std::string out;
    for (auto& t : texts) out += (out.empty() ? "" : ", ") + quoted(t);
    return out;
}

}  // namespace

// A static empty string lets an accepted result hand out a reference that stays valid.
const std::string& ActResult::reason() const {
    static const std::string none;
    return refusal_ ? *refusal_ : none;
}

// Without a settle function, settling runs the main queue until it is idle.
UIDriver::UIDriver(std::function<void()> settle) : settle_(std::move(settle)) {
    if (!settle_) settle_ = [] { dispatch::MainQueue::main().runUntilIdle(); };
}

void UIDriver::settle() {
    settle_();
    // A page still working in the page process: its reply is part of what the person's action did.
    // Its bounds are CPU time, which a busy machine may take many times as long to give.
    auto& pages = WebPageProcess::shared();
    if (!pages.busy()) return;
    // Waits until the page process is idle, bounded by 60 times the per-page script seconds plus
    // one, e.g. 121 for a limit of 2. It then settles again so work queued by the page's reply
    // runs.
    dispatch::MainQueue::main().runUntil([&pages] { return !pages.busy(); },
                                         60 * HTTPWebEngine::scriptLimits().secondsPerPage + 1);
    settle_();
}

std::shared_ptr<Window> UIDriver::show(std::shared_ptr<ViewController> root) {
    // The root is set while the window is still hidden, so it gets its appearance calls once,
    // through setHidden(false) in makeKeyAndVisible.
    auto window = std::make_shared<Window>();
    window->setRootViewController(std::move(root));
    window->makeKeyAndVisible();
    settle();
    return window;
}

std::shared_ptr<Window> UIDriver::window() const {
    if (auto key = Application::shared().keyWindow()) return key;
    auto& windows = Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

// Follows presentedViewController to the end of the chain. Unlike screenText, a presentation that
// does not cover its presenter still counts as the top.
std::shared_ptr<ViewController> UIDriver::topViewController() const {
    auto w = window();
    if (!w || !w->rootViewController()) return nullptr;
    auto top = w->rootViewController();
    while (auto next = top->presentedViewController()) top = next;
    return top;
}

std::shared_ptr<View> UIDriver::topScreenView() const {
    auto top = topViewController();
    return top ? top->viewIfLoaded() : nullptr;
}

std::vector<std::string> UIDriver::alertActionTitles() const {
    std::vector<std::string> titles;
    if (auto a = alert()) {
        for (auto& action : a->actions()) titles.push_back(action->title().value_or(""));
    }
    return titles;
}

// Checks in order, and the first failed check gives the reason: the view is in a window; nothing
// from the view up to the root is hidden, transparent or refusing touches; a control is enabled;
// the window is the key window; the view is on the top screen and no full-screen sibling lies over
// it; the progress overlay is not shown, unless the view sits inside the view the overlay leaves
// uncovered.
std::optional<std::string> UIDriver::refusalFor(const View& view) const {
    // The description is built only for a refusal: the accepted path is the common one.
    auto what = [&view] { return describe(view); };
    auto w = view.window();
    if (!w) return what() + " is not in a window";
    for (const View* v = &view; v; v = v->superview().get()) {
        bool self = v == &view;
        if (v->isHidden()) return what() + (self ? " is hidden" : " is inside a hidden view");
        if (v->alpha() < 0.01) return what() + (self ? " is transparent (alpha 0)" : " is inside a transparent view");
        if (!v->isUserInteractionEnabled())
            return what() + (self ? " does not take touches" : " is inside a view that does not take touches");
    }
    if (auto* control = viewAs<Control>(view); control && !control->isEnabled()) return what() + " is disabled";
    if (w != window()) return what() + " is in a window behind the key window";
    // Toasts sit on the window above every screen; anything else must be on the top screen.
    const View* topLevel = &view;
    while (topLevel->superview() && topLevel->superview().get() != w.get()) topLevel = topLevel->superview().get();
    // topLevel is the view's ancestor just below the window. A view under a screen, or the window
    // itself, must be on the top screen; a window subview with no controller (a toast) skips the
    // screen checks.
    if (topLevel->owningViewController() || topLevel == w.get()) {
        auto top = topScreenView();
        if (!top || !view.isDescendant(top.get())) {
            auto covering = topViewController();
            // Names an alert when the top controller is an AlertController, else a presented
            // screen.
            std::string by = std::dynamic_pointer_cast<AlertController>(covering) ? "an alert" : "a presented screen";
            return what() + " is not on the top screen (covered by " + by + ")";
        }
        if (coveringView(view, *top)) return what() + " is not on the top screen (covered by a view presented over it)";
    }
    if (ProgressHUD::isVisible()) {
        // The overlay may leave one view within reach (a screen's way out).
        auto open = ProgressHUD::uncovered();
        if (!open || !view.isDescendant(open.get())) return what() + " is under the progress overlay";
    }
    return std::nullopt;
}

ActResult UIDriver::refuseUnreachable(const View* view) const {
    // A null view becomes a refusal rather than a dereference.
    if (!view) return ActResult::refused("there is nothing to act on");
    if (auto why = refusalFor(*view)) return ActResult::refused(*why);
    return ActResult::accepted();
}

// Finding.

std::vector<std::shared_ptr<View>> UIDriver::matches(const std::string& text, const Matcher& isType, const View* within,
                                                     bool visibleOnly) const {
    std::vector<std::shared_ptr<View>> out;
    // The const_cast only reaches shared_from_this. Without within, the walk starts at the top
    // screen's view, and with no such view nothing matches.
    std::shared_ptr<View> root = within ? const_cast<View*>(within)->shared_from_this() : topScreenView();
    if (!root) return out;
    walk(*root, visibleOnly, [&](View& v, const std::string& lastLabel, const std::string& own) {
        // The text first: most views fail it, and the type test is a dynamic_cast.
        if (showsText(v, own, text, lastLabel) && isType(v)) out.push_back(v.shared_from_this());
    });
    return out;
}

std::shared_ptr<View> UIDriver::findView(const std::string& text, const Matcher& isType, const std::string& what,
                                         const View* within) const {
    // Shown matches come first. With none shown, a single hidden match is returned so that acting
    // on it is refused as hidden. Several shown matches, or zero or several hidden ones, throw.
    auto shown = matches(text, isType, within, true);
    if (shown.size() == 1) return shown.front();
    if (shown.size() > 1)
        throw DriverError(std::to_string(shown.size()) + " " + what + "s show " + quoted(text) +
                          "; find it by accessibility identifier instead\n" + screenText());
    auto all = matches(text, isType, within, false);
    if (all.size() == 1) return all.front();  // hidden: acting on it is refused as such
    throw DriverError("no " + what + " shows " + quoted(text) + " on the screen\n" + screenText());
}

std::shared_ptr<View> UIDriver::findById(const std::string& id, const Matcher& isType, const std::string& what) const {
    std::vector<std::shared_ptr<View>> found;
    if (auto root = topScreenView()) {
        // Hidden views are included. When several match, a single shown one is preferred;
        // otherwise the count decides.
        walk(*root, false, [&](View& v) {
            if (v.accessibilityIdentifier() == id && isType(v)) found.push_back(v.shared_from_this());
        });
    }
    if (found.size() > 1) {
        std::vector<std::shared_ptr<View>> shown;
        for (auto& v : found)
            if (isShown(*v)) shown.push_back(v);
        if (shown.size() == 1) return shown.front();
    }
    if (found.size() == 1) return found.front();
    // Gives e.g. "no buttons with accessibility identifier ..." or "2 buttons with ...", followed
    // by the screen text.
    throw DriverError((found.empty() ? "no " : std::to_string(found.size()) + " ") + what + (found.empty() ? "" : "s") +
                      " with accessibility identifier " + quoted(id) + "\n" + screenText());
}

std::vector<std::shared_ptr<View>> UIDriver::visibleViews(const Matcher& isType, const View* within) const {
    std::vector<std::shared_ptr<View>> out;
    std::shared_ptr<View> root = within ? const_cast<View*>(within)->shared_from_this() : topScreenView();
    if (!root) return out;
    walk(*root, true, [&](View& v) {
        if (isType(v)) out.push_back(v.shared_from_this());
    });
    return out;
}

std::vector<std::shared_ptr<Image>> UIDriver::images(const std::shared_ptr<View>& within) const {
    std::vector<std::shared_ptr<Image>> out;
    // Only shown image views with a non-empty image count.
    for (auto& view : visible<ImageView>(within))
        if (view->image() && !view->image()->isEmpty()) out.push_back(view->image());
    return out;
}

std::vector<std::vector<std::string>> UIDriver::itemTexts(CollectionView& collection) const {
    std::vector<std::vector<std::string>> items;
    for (int s = 0; s < collection.numberOfSections(); ++s) {
        for (int i = 0; i < collection.numberOfItems(s); ++i) {
            auto cell = collection.cellForItem({s, i});
            // Keeps one entry per item, empty for a missing or hidden cell, so positions line up
            // with item indices.
            items.push_back(cell && isShown(*cell) ? shownTexts(*cell) : std::vector<std::string>{});
        }
    }
    return items;
}

std::shared_ptr<TableView> UIDriver::table() const {
    std::vector<std::shared_ptr<TableView>> tables;
    if (auto root = topScreenView()) {
        walk(*root, true, [&](View& v) {
            if (auto* t = viewAs<TableView>(v)) tables.push_back(sharedFrom(*t));
        });
    }
    // Zero or several shown tables on the top screen throw.
    if (tables.size() != 1)
        throw DriverError(std::to_string(tables.size()) + " tables on the top screen; expected one\n" + screenText());
    return tables.front();
}

std::vector<std::vector<std::string>> UIDriver::rowTexts(TableView& table) const {
    std::vector<std::vector<std::string>> rows;
    for (int s = 0; s < table.numberOfSections(); ++s) {
        for (int r = 0; r < table.numberOfRows(s); ++r) {
            auto cell = table.cellForRow({s, r});
            // Missing or hidden rows are dropped, so positions in the result need not match row
            // indices.
            if (cell && isShown(*cell)) rows.push_back(shownTexts(*cell));
        }
    }
    return rows;
}

namespace {
// Every shown cell of every shown table below root whose shown texts contain all of texts. An
// empty texts matches every such row.
std::vector<FoundRow> rowsShowing(const std::shared_ptr<View>& root, const std::vector<std::string>& texts) {
    std::vector<FoundRow> found;
    if (!root) return found;
    walk(*root, true, [&](View& v) {
        auto* table = viewAs<TableView>(v);
        if (!table) return;
        for (int s = 0; s < table->numberOfSections(); ++s) {
            for (int r = 0; r < table->numberOfRows(s); ++r) {
                auto cell = table->cellForRow({s, r});
                if (!cell || !isShown(*cell)) continue;
                auto shown = shownTexts(*cell);
                bool all = std::all_of(texts.begin(), texts.end(), [&](const std::string& t) {
                    return std::find(shown.begin(), shown.end(), t) != shown.end();
                });
                if (all) found.push_back(FoundRow{sharedFrom(*table), IndexPath{s, r}, cell});
            }
        }
    });
    return found;
}
}  // namespace

FoundRow UIDriver::findRow(const std::vector<std::string>& texts) const {
    auto found = rowsShowing(topScreenView(), texts);
    // Exactly one row must match; zero or several throw with the screen text.
    if (found.size() == 1) return found.front();
    throw DriverError((found.empty() ? std::string("no row") : std::to_string(found.size()) + " rows") + " show " +
                      joined(texts) + "\n" + screenText());
}

template <class T>
ActResult UIDriver::byText(const std::string& text, std::shared_ptr<T>& out) const {
    // Like findView, except that no match, or several hidden ones, is a refusal rather than an
    // error.
    auto shown = matches(text, typeMatcher<T>(), nullptr, true);
    if (shown.size() > 1)
        throw DriverError(std::to_string(shown.size()) + " " + typeName<T>() + "s show " + quoted(text) +
                          "; find it by accessibility identifier instead\n" + screenText());
    if (shown.empty()) shown = matches(text, typeMatcher<T>(), nullptr, false);
    if (shown.size() != 1) return ActResult::refused("no " + typeName<T>() + " " + quoted(text) + " on the screen");
    out = std::static_pointer_cast<T>(shown.front());
    return ActResult::accepted();
}

// Controls.

ActResult UIDriver::tap(const std::shared_ptr<Control>& control) {
    // A field not yet editing is focused instead of getting touchUpInside. An editing field and
    // every other control get touchUpInside actions.
    auto can = refuseUnreachable(control.get());
    if (!can) return can;
    // A tap in a field puts the caret there (its delegate may turn editing down).
    if (auto field = std::dynamic_pointer_cast<TextField>(control); field && !field->isEditing())
        field->becomeFirstResponder();
    else
        control->sendActions(ControlEvent::touchUpInside);
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::tap(const std::string& buttonTitle) {
    std::shared_ptr<Button> button;
    auto found = byText(buttonTitle, button);
    // A refusal from finding is passed back unchanged, without tapping.
    return found ? tap(button) : found;
}

ActResult UIDriver::flip(const std::shared_ptr<Switch>& control) {
    auto can = refuseUnreachable(control.get());
    if (!can) return can;
    control->toggle();
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::flip(const std::string& label) {
    std::shared_ptr<Switch> control;
    auto found = byText(label, control);
    return found ? flip(control) : found;
}

ActResult UIDriver::pick(const std::shared_ptr<SegmentedControl>& control, int index) {
    auto can = refuseUnreachable(control.get());
    if (!can) return can;
    // An index selectSegment rejects is refused without settling.
    if (!control->selectSegment(index)) return ActResult::refused("there is no segment " + std::to_string(index));
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::pick(const std::shared_ptr<SegmentedControl>& control, const std::string& segmentTitle) {
    // Only a null check here; reachability is checked by the index form once a title matches.
    if (!control) return ActResult::refused("there is nothing to act on");
    for (size_t i = 0; i < control->numberOfSegments(); ++i) {
        if (control->titleForSegment(i) == segmentTitle) return pick(control, static_cast<int>(i));
    }
    return ActResult::refused("no segment " + quoted(segmentTitle));
}

ActResult UIDriver::spin(const std::shared_ptr<PickerView>& picker, int row, int component) {
    auto can = refuseUnreachable(picker.get());
    if (!can) return can;
    // A row spinTo rejects is refused without settling.
    if (!picker->spinTo(row, component))
        return ActResult::refused("the picker has no row " + std::to_string(row) + " in component " +
                                  std::to_string(component));
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::spin(const std::shared_ptr<PickerView>& picker, const std::string& rowTitle, int component) {
    // Only a null check here; reachability is checked by the index form once a title matches.
    if (!picker) return ActResult::refused("there is nothing to act on");
    for (int r = 0; r < picker->numberOfRows(component); ++r) {
        if (picker->titleForRow(r, component) == rowTitle) return spin(picker, r, component);
    }
    return ActResult::refused("the picker has no row " + quoted(rowTitle));
}

// Choosing is a tap, with the same refusals.
ActResult UIDriver::choose(const std::shared_ptr<RadioButton>& button) { return tap(button); }

ActResult UIDriver::choose(const std::string& radioTitle) {
    std::shared_ptr<RadioButton> button;
    auto found = byText(radioTitle, button);
    return found ? choose(button) : found;
}

ActResult UIDriver::tapGesture(const std::shared_ptr<View>& view) {
    auto can = refuseUnreachable(view.get());
    if (!can) return can;
    bool any = false;
    // The list is copied by value, so recognizers changed by an action do not disturb the loop.
    // Every tap recognizer is tried, and the settle runs before the result is known.
    auto recognizers = view->gestureRecognizers();
    for (auto& r : recognizers) {
        if (std::dynamic_pointer_cast<TapGestureRecognizer>(r) && r->recognize()) any = true;
    }
    settle();
    if (!any) return ActResult::refused(describe(*view) + " does nothing on a tap");
    return ActResult::accepted();
}

ActResult UIDriver::touch(const std::shared_ptr<View>& view, Point point) {
    auto can = refuseUnreachable(view.get());
    if (!can) return can;
    // point is in the view's coordinates. The view hitTest returns gets a began then an ended
    // touch, located at the point converted to window coordinates.
    auto hit = view->hitTest(point);
    if (!hit) return ActResult::refused("nothing to touch there");
    TouchSet touches{Touch(hit, view->convertToWindow(point))};
    hit->touchesBegan(touches, Event{});
    hit->touchesEnded(touches, Event{});
    settle();
    return ActResult::accepted();
}

// Text.

namespace {
ActResult beginEditing(TextField& field) {
    // A field already editing is accepted without asking it to become first responder again.
    if (field.isEditing() || field.becomeFirstResponder()) return ActResult::accepted();
    return ActResult::refused(describe(field) + " would not start editing");
}
}  // namespace

ActResult UIDriver::type(const std::shared_ptr<TextField>& field, const std::string& text) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    if (auto begun = beginEditing(*field); !begun) return begun;
    int changes = 0;
    // One insertText per character with a settle after each, so per-keystroke work runs as it
    // would for typing. The count is the insertions that changed the field.
    for (auto& c : characters(text)) {
        if (field->insertText(c)) ++changes;
        settle();
    }
    return ActResult::accepted(changes);
}

ActResult UIDriver::type(const std::string& fieldPlaceholderOrLabel, const std::string& text) {
    std::shared_ptr<TextField> field;
    auto found = byText(fieldPlaceholderOrLabel, field);
    return found ? type(field, text) : found;
}

ActResult UIDriver::replaceText(const std::shared_ptr<TextField>& field, const std::string& text) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    if (auto begun = beginEditing(*field); !begun) return begun;
    // Selects everything first, so typing replaces it. An empty text deletes the selection with
    // one backward delete, which is counted only when the field had content.
    field->setSelectedTextRange(TextRange{0, field->endOfDocument()});
    if (text.empty()) {
        int changes = field->endOfDocument() > 0 && field->deleteBackward() ? 1 : 0;
        settle();
        return ActResult::accepted(changes);
    }
    return type(field, text);
}

ActResult UIDriver::paste(const std::shared_ptr<TextField>& field, const std::string& text) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    if (auto begun = beginEditing(*field); !begun) return begun;
    // The whole text goes in with one insertText and counts as at most one change.
    bool changed = field->insertText(text);
    settle();
    return ActResult::accepted(changed ? 1 : 0);
}

ActResult UIDriver::deleteBackward(const std::shared_ptr<TextField>& field, int times) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    if (auto begun = beginEditing(*field); !begun) return begun;
    int changes = 0;
    for (int i = 0; i < times; ++i) {
        if (field->deleteBackward()) ++changes;
        settle();
    }
    return ActResult::accepted(changes);
}

ActResult UIDriver::select(const std::shared_ptr<TextField>& field, int64_t start, int64_t length) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    if (auto begun = beginEditing(*field); !begun) return begun;
    // Sets the range from start to start + length, e.g. start 2 and length 3 give 2 to 5, without
    // settling.
    field->setSelectedTextRange(TextRange{start, start + length});
    return ActResult::accepted();
}

ActResult UIDriver::pressReturn(const std::shared_ptr<TextField>& field) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    if (auto begun = beginEditing(*field); !begun) return begun;
    bool done = field->pressReturn();
    settle();
    return ActResult::accepted(done ? 1 : 0);
}

ActResult UIDriver::tapClearButton(const std::shared_ptr<TextField>& field) {
    auto can = refuseUnreachable(field.get());
    if (!can) return can;
    using Mode = TextField::ViewMode;
    const Mode mode = field->clearButtonMode();
    // A clear button shows only on a non-empty field whose mode is always, whileEditing while
    // editing, or unlessEditing while not editing.
    const bool shown =
        !field->textOrEmpty().empty() && (mode == Mode::always || (mode == Mode::whileEditing && field->isEditing()) ||
                                          (mode == Mode::unlessEditing && !field->isEditing()));
    if (!shown) return ActResult::refused("the field shows no clear button");
    bool cleared = field->clear();
    settle();
    return ActResult::accepted(cleared ? 1 : 0);
}

void UIDriver::endEditing(const std::shared_ptr<View>& view) {
    // Ends editing below view, forced, and then settles; a null view only settles.
    if (view) view->endEditing(true);
    settle();
}

// Rows.

std::optional<std::string> UIDriver::rowRefusal(TableView& table, const IndexPath& ip) const {
    auto cell = table.cellForRow(ip);
    // Rows are named in messages by index and section, e.g. "row 3 of section 0".
    std::string where = "row " + std::to_string(ip.row) + " of section " + std::to_string(ip.section);
    if (!cell) return "there is no " + where;
    if (auto why = refusalFor(*cell)) return where + ": " + *why;
    return std::nullopt;
}

ActResult UIDriver::tapRow(TableView& table, IndexPath ip) {
    if (auto why = rowRefusal(table, ip)) return ActResult::refused(*why);
    if (!table.allowsSelection()) return ActResult::refused("the table's rows cannot be selected");
    auto delegate = table.delegate();
    std::optional<IndexPath> target = ip;
    // The delegate may redirect the selection to another row, or return none to refuse it. The row
    // selected and reported is the redirected one.
    if (delegate) target = delegate->willSelectRowAt(table, ip);
    if (!target) return ActResult::refused("the screen does not let this row be selected");
    table.selectRow(*target);
    if (delegate) delegate->didSelectRowAt(table, *target);
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::tapRow(const std::vector<std::string>& texts) {
    auto found = rowsShowing(topScreenView(), texts);
    if (found.size() > 1)
        throw DriverError(std::to_string(found.size()) + " rows show " + joined(texts) + "\n" + screenText());
    if (found.empty()) return ActResult::refused("no row shows " + joined(texts));
    return tapRow(*found.front().table, found.front().indexPath);
}

ActResult UIDriver::tapItem(CollectionView& collection, IndexPath ip) {
    auto cell = collection.cellForItem(ip);
    // Unlike tapRow, a collection has no allowsSelection check and no will-select step.
    if (!cell) return ActResult::refused("there is no item " + std::to_string(ip.row));
    if (auto why = refusalFor(*cell)) return ActResult::refused(*why);
    collection.selectItem(ip);
    if (auto d = collection.delegate()) d->didSelectItemAt(collection, ip);
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::deleteRow(TableView& table, IndexPath ip) {
    if (auto why = rowRefusal(table, ip)) return ActResult::refused(*why);
    auto ds = table.dataSource();
    // Needs a data source that lets the row be edited, and a delete editing style; with no
    // delegate, delete is assumed.
    if (!ds || !ds->canEditRowAt(table, ip)) return ActResult::refused("this row cannot be swiped to delete");
    auto style = TableViewCell::EditingStyle::delete_;
    if (auto d = table.delegate()) style = d->editingStyleForRowAt(table, ip);
    if (style != TableViewCell::EditingStyle::delete_) return ActResult::refused("this row cannot be swiped to delete");
    ds->commitEditingStyle(table, style, ip);
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::deleteRow(const std::vector<std::string>& texts) {
    auto found = rowsShowing(topScreenView(), texts);
    if (found.size() > 1)
        throw DriverError(std::to_string(found.size()) + " rows show " + joined(texts) + "\n" + screenText());
    if (found.empty()) return ActResult::refused("no row shows " + joined(texts));
    return deleteRow(*found.front().table, found.front().indexPath);
}

void UIDriver::prefetchRows(TableView& table, const std::vector<IndexPath>& indexPaths) {
    // With no prefetch data source, this only settles.
    if (auto p = table.prefetchDataSource()) p->prefetchRowsAt(table, indexPaths);
    settle();
}

std::vector<std::shared_ptr<TableViewCell>> UIDriver::cells(TableView& table) const {
    // Lays the table out first so visibleCells reflects its current data.
    table.layoutIfNeeded();
    return table.visibleCells();
}

// Alerts.

ActResult UIDriver::answerAlert(size_t index, const std::vector<std::string>& texts) {
    // An alert skips refusalFor. It is refused under the progress overlay, for an out-of-range or
    // disabled action, or for more texts than fields. Each text replaces its field's whole
    // contents one character at a time, with no settle in between. The action is tapped last and
    // then everything settles.
    auto a = alert();
    if (!a) return ActResult::refused("no alert is shown");
    if (ProgressHUD::isVisible()) return ActResult::refused("the alert is under the progress overlay");
    if (index >= a->actions().size()) return ActResult::refused("the alert has no action " + std::to_string(index));
    if (!a->actions()[index]->isEnabled()) return ActResult::refused("the alert's action is disabled");
    auto& fields = a->textFields();
    if (texts.size() > fields.size()) return ActResult::refused("the alert has fewer fields than the texts to type");
    for (size_t i = 0; i < texts.size(); ++i) {
        auto& field = fields[i];
        field->becomeFirstResponder();
        field->setSelectedTextRange(TextRange{0, field->endOfDocument()});
        for (auto& c : characters(texts[i])) field->insertText(c);
    }
    a->tapAction(index);
    settle();
    return ActResult::accepted();
}

ActResult UIDriver::answerAlert(const std::string& actionTitle, const std::vector<std::string>& texts) {
    auto a = alert();
    if (!a) return ActResult::refused("no alert is shown");
    std::optional<size_t> index;
    for (size_t i = 0; i < a->actions().size(); ++i) {
        if (a->actions()[i]->title() != actionTitle) continue;
        // Two actions with one title throw, since the title cannot tell them apart.
        if (index) throw DriverError("the alert has two actions " + quoted(actionTitle) + "\n" + screenText());
        index = i;
    }
    if (!index)
        return ActResult::refused("the alert has no action " + quoted(actionTitle) + "; it has " +
                                  joined(alertActionTitles()));
    return answerAlert(*index, texts);
}

// What is shown.

std::vector<std::string> UIDriver::toasts() const {
    // Reads the first registered window, not the key window. Each subview without a controller
    // contributes the last of its shown texts.
    std::vector<std::string> out;
    auto& windows = Application::shared().windows();
    if (windows.empty()) return out;
    for (auto& view : windows.front()->subviews()) {
        if (view->owningViewController()) continue;
        auto texts = shownTexts(*view);
        if (!texts.empty()) out.push_back(texts.back());
    }
    return out;
}

std::optional<std::string> UIDriver::lastToast() const {
    auto all = toasts();
    if (all.empty()) return std::nullopt;
    return all.back();
}

bool UIDriver::progressVisible() const { return ProgressHUD::isVisible(); }

std::optional<std::string> UIDriver::pasteboard() const { return Pasteboard::general().string(); }

const std::vector<std::string>& UIDriver::openedURLs() const { return Application::shared().openedURLs(); }

std::string UIDriver::screenText() const { return ui::screenText(); }

// Web pages.

std::shared_ptr<WebView> UIDriver::webView() const {
    std::vector<std::shared_ptr<WebView>> found;
    auto collect = [&](View& root) {
        walk(root, true, [&](View& v) {
            if (auto* w = viewAs<WebView>(v)) found.push_back(sharedFrom(*w));
        });
    };
    if (auto root = topScreenView()) collect(*root);
    // Overlays put on the window above every screen.
    if (auto w = window())
        for (auto& view : w->subviews())
            if (!view->owningViewController()) collect(*view);
    // Collects shown web views on the top screen and in window overlays; anything but exactly one
    // gives null.
    return found.size() == 1 ? found.front() : nullptr;
}

namespace {

// Refuses while the page loads, when there is no document, or after its scripts were stopped, in
// that order.
ActResult pageRefusal(const WebView& web) {
    if (web.isLoading()) return ActResult::refused("the page is still loading");
    if (!web.document()) return ActResult::refused("the web view shows no page");
    if (web.page() && web.page()->scriptsStopped()) return ActResult::refused(*web.page()->scriptsStopped());
    return ActResult::accepted();
}

// Matches label, placeholder, name attribute or id. Empty attributes never match, so an empty name
// matches no input.
bool inputNamed(const WebFormInput& input, const std::string& name) {
    return (!input.label.empty() && input.label == name) || (!input.placeholder.empty() && input.placeholder == name) ||
           (!input.name.empty() && input.name == name) || (!input.id.empty() && input.id == name);
}

}  // namespace

ActResult UIDriver::fillWebForm(const std::shared_ptr<WebView>& web,
                                const std::vector<std::pair<std::string, std::string>>& values) {
    auto can = refuseUnreachable(web.get());
    if (!can) return can;
    if (auto page = pageRefusal(*web); !page) return page;
    // Check every field first, so a refusal changes nothing.
    std::vector<int> targets;
    for (auto& [name, value] : values) {
        const WebFormInput* target = nullptr;
        std::string why = "the page has no field \"" + name + "\"";
        for (auto& form : web->document()->forms) {
            for (auto& input : form.inputs) {
                // Buttons are skipped. Of the other matching inputs, the first usable one is
                // taken. A later unusable match still overwrites why, but why is reported only
                // when no usable match exists.
                if (!inputNamed(input, name) || input.isSubmit() || input.type == "button") continue;
                if (input.type == "hidden")
                    why = "field \"" + name + "\" is hidden";
                else if (!input.isTextEntry())
                    why = "field \"" + name + "\" takes no typing";
                else if (input.disabled)
                    why = "field \"" + name + "\" is disabled";
                else if (input.readOnly)
                    why = "field \"" + name + "\" is read-only";
                else if (!target)
                    target = &input;
            }
        }
        if (!target) return ActResult::refused(why);
        // Targets are kept by element, not by position, because positions may shift while typing.
        targets.push_back(target->element);
    }
    // Where the field is now: the page's scripts may change the page between fields.
    auto locate = [&](int element) -> std::optional<std::pair<size_t, size_t>> {
        const auto* doc = web->document();
        if (!doc) return std::nullopt;
        for (size_t f = 0; f < doc->forms.size(); ++f)
            for (size_t k = 0; k < doc->forms[f].inputs.size(); ++k)
                if (doc->forms[f].inputs[k].element == element) return std::make_pair(f, k);
        return std::nullopt;
    };
    int changes = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        auto at = locate(targets[i]);
        // A target gone from the page stops the filling; what was typed so far is still accepted.
        if (!at) break;
        auto maxLength = web->document()->forms[at->first].inputs[at->second].maxLength;
        auto typed = characters(values[i].second);
        // Typing is cut at maxLength: 6 characters into a field with maxLength 4 types 4.
        if (maxLength && typed.size() > *maxLength) typed.resize(*maxLength);
        // The field cleared, then its value after each keystroke.
        std::vector<std::string> keystrokes(1);
        // For "ab" the keystrokes are "", "a", "ab".
        for (const auto& c : typed) keystrokes.push_back(keystrokes.back() + c);
        web->typeIntoField(at->first, at->second, std::move(keystrokes), true);
        // Counts characters sent, not changes the page kept.
        changes += static_cast<int>(typed.size());
    }
    settle();
    return ActResult::accepted(changes);
}

ActResult UIDriver::submitWebForm(const std::shared_ptr<WebView>& web, const std::string& buttonTitle) {
    auto can = refuseUnreachable(web.get());
    if (!can) return can;
    if (auto page = pageRefusal(*web); !page) return page;
    const auto& forms = web->document()->forms;
    std::optional<std::string> disabled;
    for (size_t f = 0; f < forms.size(); ++f) {
        for (size_t k = 0; k < forms[f].inputs.size(); ++k) {
            const auto& input = forms[f].inputs[k];
            // An empty title takes the first pressable, enabled input. A disabled match is
            // remembered and the search goes on.
            if (!isPressable(*web, input) || (!buttonTitle.empty() && input.label != buttonTitle)) continue;
            if (input.disabled) {
                disabled = "button \"" + input.label + "\" is disabled";
                continue;
            }
            auto before = web->loadedRequests().size();
            auto errorBefore = web->pageFailure();
            web->pressButton(f, k);
            // A press whose script failed and sent nothing: the person is told why.
            auto failure = web->pageFailure();
            // Sent means a new loaded request or a pending navigation. A new failure with nothing
            // sent is refused with that failure, without settling.
            bool sent = web->loadedRequests().size() != before || (web->page() && web->page()->navigationPending());
            if (!sent && failure && failure != errorBefore) return ActResult::refused(*failure);
            settle();
            return ActResult::accepted();
        }
    }
    // From most to least specific: a disabled button, then a named button not found, then no form
    // or no submit button, with the page's failure when there is one.
    if (disabled) return ActResult::refused(*disabled);
    if (!buttonTitle.empty()) return ActResult::refused("the page has no button \"" + buttonTitle + "\"");
    if (auto failure = web->pageFailure())
        return ActResult::refused(forms.empty() ? "the page has no form to send (" + *failure + ")"
                                                : "the page's form has no submit button (" + *failure + ")");
    return ActResult::refused(forms.empty() ? "the page has no form to send"
                                            : "the page's form has no submit button (it would need a script)");
}

}  // namespace zidedova::ui
