#pragma once
// Drives the headless screens as a person would, and only as a person could.
//
// Every action answers with an ActResult: accepted, or refused with the reason
// a person could not have done it — the view is not in a window, is hidden (or
// inside a hidden view), is fully transparent, does not take touches, is a
// disabled control, is not on the top screen (another screen or an alert is
// presented over it), or the progress overlay is shown. A refused action
// changes nothing. After an accepted action the main queue's pending work runs
// (the `settle` step), so what the action started has happened when it returns.
//
// Finding goes by what a person sees on the top screen (the key window's root
// followed through what it presents):
//   find<Button>("Pay")          a button by its title, or by the name a
//                                screen reader speaks for it ("Close")
//   find<TextField>("Email")     a field by its placeholder, or by the text of
//                                the label just before it in reading order
//   find<Switch>("Save card")    a switch, segmented control or picker by that label
//   find<Label>("Total")         a label by its text
//   byId<View>("cvv")            by accessibility identifier, where texts repeat
// A view whose accessibility identifier equals the text matches too. Visible
// views win; when none is visible, a single hidden match is returned so that
// acting on it is refused with "hidden". Nothing or more than one match
// throws DriverError, whose message carries the screen's text rendering.
//
// Actions by what a person sees return a refusal instead of throwing when
// nothing matches (a person cannot tap what is not there):
//   tap("Pay"), type("Email", "a@b.co"), flip("Save card"), pick(seg, "Visa"),
//   spin(picker, "March"), choose("Cash"), tapRow({"Visa", "•••• 4242"}),
//   answerAlert("OK").
//
// A host uses the driver with the real-clock main queue: construct it with no
// arguments on the main thread. Tests use tests/support's UIDriver, which adds
// the manual clock and resets the toolkit's shared state around each test.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/Control.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/IndexPath.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/platform/ui/SegmentedControl.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/ui/driver/ViewKind.h"

namespace zidedova::ui {

// What came of a person's action.
class ActResult {
public:
    static ActResult accepted(int changes = 0) { return ActResult(std::nullopt, changes); }
    static ActResult refused(std::string reason) { return ActResult(std::move(reason), 0); }

    bool isAccepted() const { return !refusal_; }
    explicit operator bool() const { return isAccepted(); }
    // Why a person could not do it; empty when accepted.
    const std::string& reason() const;
    // Typing and deleting: the keystrokes that changed the text (the field's
    // delegate may turn some down; that is the screen's answer, not a refusal).
    int changes() const { return changes_; }

private:
    ActResult(std::optional<std::string> refusal, int changes) : refusal_(std::move(refusal)), changes_(changes) {}
    std::optional<std::string> refusal_;
    int changes_;
};

// A finding that matched nothing or more than one view.
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A table row found by its texts.
struct FoundRow {
    std::shared_ptr<TableView> table;
    IndexPath indexPath;
    std::shared_ptr<TableViewCell> cell;
};

class UIDriver {
public:
    // `settle` runs the main queue's pending work after each action; the
    // default runs it until idle on the current (main) thread.
    explicit UIDriver(std::function<void()> settle = {});
    virtual ~UIDriver() = default;
    UIDriver(const UIDriver&) = delete;
    UIDriver& operator=(const UIDriver&) = delete;

    void settle();

    // Screens. `show` puts `root` in a new key window and lets it appear.
    std::shared_ptr<Window> show(std::shared_ptr<ViewController> root);
    std::shared_ptr<Window> window() const;
    // The controller on top: the key window's root, followed through what it presents.
    std::shared_ptr<ViewController> topViewController() const;
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(topViewController());
    }
    std::shared_ptr<AlertController> alert() const { return top<AlertController>(); }
    std::vector<std::string> alertActionTitles() const;

    // Why a person could not touch `view` now; nothing when they could.
    std::optional<std::string> refusalFor(const View& view) const;

    // Finding on the top screen (see the top of this file).
    template <class T = View>
    std::shared_ptr<T> find(const std::string& text) const {
        return std::static_pointer_cast<T>(findView(text, typeMatcher<T>(), typeName<T>(), nullptr));
    }
    // The same, below `within` (a screen that is not on top, a cell).
    template <class T = View>
    std::shared_ptr<T> find(const std::string& text, const std::shared_ptr<View>& within) const {
        return std::static_pointer_cast<T>(findView(text, typeMatcher<T>(), typeName<T>(), within.get()));
    }
    // Every view of type T that matches, visible ones only, in reading order.
    template <class T = View>
    std::vector<std::shared_ptr<T>> findAll(const std::string& text) const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : matches(text, typeMatcher<T>(), nullptr, true)) out.push_back(std::static_pointer_cast<T>(v));
        return out;
    }
    template <class T = View>
    std::shared_ptr<T> byId(const std::string& accessibilityIdentifier) const {
        return std::static_pointer_cast<T>(findById(accessibilityIdentifier, typeMatcher<T>(), typeName<T>()));
    }
    // Every visible view of type T on the top screen, or below `within`, in
    // reading order: for what shows no text of its own (image views, the
    // collections inside a row).
    template <class T>
    std::vector<std::shared_ptr<T>> visible(const std::shared_ptr<View>& within = nullptr) const {
        std::vector<std::shared_ptr<T>> out;
        for (auto& v : visibleViews(typeMatcher<T>(), within.get())) out.push_back(std::static_pointer_cast<T>(v));
        return out;
    }
    // The pictures a person sees on the top screen, or below `within`, in
    // reading order: bundle images by name, downloaded or sent ones (a QR
    // code, a logo) by their bytes.
    std::vector<std::shared_ptr<Image>> images(const std::shared_ptr<View>& within = nullptr) const;
    // The texts of each item of `collection`, item by item in order.
    std::vector<std::vector<std::string>> itemTexts(CollectionView& collection) const;
    // The one table of the top screen (throws when there is none or several).
    std::shared_ptr<TableView> table() const;
    // The texts of each row of `table`, row by row in order (labels, then
    // buttons' titles and fields' texts, in reading order).
    std::vector<std::vector<std::string>> rowTexts(TableView& table) const;
    std::vector<std::vector<std::string>> rowTexts() const { return rowTexts(*table()); }
    // The row of the top screen's tables that shows every one of `texts`.
    FoundRow findRow(const std::vector<std::string>& texts) const;

    // Actions on controls. Tapping a field starts editing it.
    ActResult tap(const std::shared_ptr<Control>& control);
    ActResult tap(const std::string& buttonTitle);
    ActResult flip(const std::shared_ptr<Switch>& control);
    ActResult flip(const std::string& label);
    ActResult pick(const std::shared_ptr<SegmentedControl>& control, int index);
    ActResult pick(const std::shared_ptr<SegmentedControl>& control, const std::string& segmentTitle);
    ActResult spin(const std::shared_ptr<PickerView>& picker, int row, int component = 0);
    ActResult spin(const std::shared_ptr<PickerView>& picker, const std::string& rowTitle, int component = 0);
    ActResult choose(const std::shared_ptr<RadioButton>& button);
    ActResult choose(const std::string& radioTitle);
    // Taps a view's tap gesture recognisers; refused when none recognised.
    ActResult tapGesture(const std::shared_ptr<View>& view);
    // Touches `view` at `point` (its coordinates): the deepest view there gets
    // the touch, which travels up the responder chain.
    ActResult touch(const std::shared_ptr<View>& view, Point point);

    // Text. Typing sends each character through the field's delegate; the
    // field starts editing first if it is not.
    ActResult type(const std::shared_ptr<TextField>& field, const std::string& text);
    ActResult type(const std::string& fieldPlaceholderOrLabel, const std::string& text);
    // Replaces the whole text as a person would: select all, then type.
    ActResult replaceText(const std::shared_ptr<TextField>& field, const std::string& text);
    // One change with the whole text (a paste) at the selection.
    ActResult paste(const std::shared_ptr<TextField>& field, const std::string& text);
    ActResult deleteBackward(const std::shared_ptr<TextField>& field, int times = 1);
    ActResult select(const std::shared_ptr<TextField>& field, int64_t start, int64_t length = 0);
    ActResult pressReturn(const std::shared_ptr<TextField>& field);
    // The field's clear button; refused when the field does not show one now
    // (by its clear-button mode, or because it holds no text).
    ActResult tapClearButton(const std::shared_ptr<TextField>& field);
    // Taps outside any field: editing below `view` ends.
    void endEditing(const std::shared_ptr<View>& view);

    // Rows and items.
    ActResult tapRow(TableView& table, IndexPath indexPath);
    ActResult tapRow(const std::vector<std::string>& texts);
    ActResult tapItem(CollectionView& collection, IndexPath indexPath);
    // Swipe to delete, and confirm.
    ActResult deleteRow(TableView& table, IndexPath indexPath);
    ActResult deleteRow(const std::vector<std::string>& texts);
    void prefetchRows(TableView& table, const std::vector<IndexPath>& indexPaths);
    // Every materialised cell of the table, in order.
    std::vector<std::shared_ptr<TableViewCell>> cells(TableView& table) const;
    template <class T>
    std::shared_ptr<T> cell(TableView& table, IndexPath indexPath) const {
        return std::dynamic_pointer_cast<T>(table.cellForRow(indexPath));
    }

    // Alerts: fills the alert's fields with `texts` (by typing), then taps the action.
    ActResult answerAlert(const std::string& actionTitle, const std::vector<std::string>& texts = {});
    ActResult answerAlert(size_t index, const std::vector<std::string>& texts = {});

    // Web pages. A person types into the page's text inputs, each found by its
    // label, placeholder or name, and presses its submit button (by its
    // title; any when `buttonTitle` is empty). Refused while the page loads,
    // when no page is shown, for hidden, disabled or read-only inputs, and when
    // the page offers no way to send the form (a form that only a script
    // could send). An accepted submission has started: its navigation reaches
    // the view's delegate as the page answers.
    // The one web view shown on the top screen; null when there is none.
    std::shared_ptr<WebView> webView() const;
    ActResult fillWebForm(const std::shared_ptr<WebView>& web,
                          const std::vector<std::pair<std::string, std::string>>& values);
    ActResult submitWebForm(const std::shared_ptr<WebView>& web, const std::string& buttonTitle = "");

    // What is shown besides the screen.
    std::vector<std::string> toasts() const;
    std::optional<std::string> lastToast() const;
    bool progressVisible() const;
    std::optional<std::string> pasteboard() const;
    const std::vector<std::string>& openedURLs() const;
    // The text rendering of what is visible (see ScreenText.h).
    std::string screenText() const;

private:
    using Matcher = std::function<bool(const View&)>;
    template <class T>
    static Matcher typeMatcher() {
        return [](const View& v) { return viewAs<T>(v) != nullptr; };
    }
    template <class T>
    static std::string typeName() {
        if constexpr (std::is_same_v<T, Button>)
            return "button";
        else if constexpr (std::is_same_v<T, RadioButton>)
            return "radio button";
        else if constexpr (std::is_same_v<T, TextField>)
            return "field";
        else if constexpr (std::is_same_v<T, Label>)
            return "label";
        else if constexpr (std::is_same_v<T, Switch>)
            return "switch";
        else if constexpr (std::is_same_v<T, SegmentedControl>)
            return "segmented control";
        else if constexpr (std::is_same_v<T, PickerView>)
            return "picker";
        else if constexpr (std::is_same_v<T, TableView>)
            return "table";
        else
            return "view";
    }
    std::shared_ptr<View> findView(const std::string& text, const Matcher& isType, const std::string& what,
                                   const View* within) const;
    std::shared_ptr<View> findById(const std::string& id, const Matcher& isType, const std::string& what) const;
    std::vector<std::shared_ptr<View>> visibleViews(const Matcher& isType, const View* within) const;
    std::vector<std::shared_ptr<View>> matches(const std::string& text, const Matcher& isType, const View* within,
                                               bool visibleOnly) const;
    std::shared_ptr<View> topScreenView() const;
    template <class T>
    ActResult byText(const std::string& text, std::shared_ptr<T>& out) const;
    ActResult refuseUnreachable(const View* view) const;
    std::optional<std::string> rowRefusal(TableView& table, const IndexPath& indexPath) const;

    std::function<void()> settle_;
};

}  // namespace zidedova::ui
