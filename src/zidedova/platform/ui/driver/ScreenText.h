#pragma once
// What a person sees, as text: the key window's top screen in reading order
// (the view tree's order), then toasts, the alert and the progress overlay.
// Deterministic, so failing tests can print it and a host can show it.
//
//   Screen "Payment"                         "(right to left)" after it when the screen reads so
//     Total 100.00 EGP
//     Field "Card number": 4242 4242
//     Field "CVV": •••                       secure entry: one dot a character
//     Switch "Save card": on
//     Segments: Visa | [Cash]                [ ] marks the chosen segment
//     Picker: March
//     (•) Cash  ( ) Card                     radio buttons; one without a title
//                                            is named by the label before it
//     Table
//       Section 1: Saved cards               a section's header texts
//         - Visa | •••• 4242 ✓               row texts; ✓ checkmark, (selected)
//         - (•) Card                         a row's radio button and its name
//         - (loading)                        a row that shows only a spinner
//     [Pay] (disabled)                       a button: its title, else the name
//     [Close]                                a screen reader speaks for it
//   Toast: Card saved
//   Alert "Delete card?": It will be removed
//     Actions: [Cancel] [Delete]
//   Progress overlay: Paying…
//
// A row or header with nothing to read is left out, and so is a section with
// neither; sections are counted as a person sees them.
//
// A web view reads as its page: title, texts, form fields (password inputs
// as dots) and submit buttons, never its address.
//
//   Web page "3-D Secure"
//     Enter the code we sent
//     Field "One-time code": 123
//     [Submit]
//
// A view that is hidden or fully transparent, and everything below it, is left out.

#include <string>
#include <vector>

#include "zidedova/platform/ui/View.h"
#include "zidedova/platform/web/WebViewDocument.h"

namespace zidedova::ui {

class TableView;
class TextField;
class WebView;

// The whole rendering, as above; "(no window)" when nothing is shown.
std::string screenText();
// One view and what is below it, indented by `indent` levels.
std::string viewText(View& view, int indent = 0);

// Not hidden and not fully transparent, itself and every view above it.
bool isShown(const View& view);
// The views below a view in reading order. Lives no longer than the view and
// is read before anything changes the view's subviews.
class ReadingChildren {
public:
    using List = std::vector<std::shared_ptr<View>>;
    explicit ReadingChildren(const List& subviews) : list_(&subviews) {}
    explicit ReadingChildren(List&& built) : built_(std::move(built)), list_(&built_) {}
    ReadingChildren(const ReadingChildren&) = delete;
    ReadingChildren& operator=(const ReadingChildren&) = delete;

    // The view's own subviews, as they are.
    bool areSubviews() const { return list_ != &built_; }
    List::const_iterator begin() const { return list_->begin(); }
    List::const_iterator end() const { return list_->end(); }

private:
    List built_;
    const List* list_;
};

// The views below `view` in reading order: a table's section headers, rows and
// footers in order (laid out first), a collection's items, others' subviews
// (not copied: every view of a screen is read on each find).
ReadingChildren readingChildren(View& view);
// What a person reads on a view itself: a label's text, a button's title, a
// field's text (dots when secure) or else its placeholder. Empty for others.
std::string ownText(const View& view);
// What a screen reader speaks for a control: what it shows, else its
// accessibility label (a button that shows only a picture). Empty for neither.
std::string accessibleName(const View& view);
// Whether a person reads `v` as a control named by the label just before it: a
// field, switch, segmented control or picker, or a button with no accessible
// name. `own` is the view's ownText (passed in: a screen walk has it already).
bool takesLabelBefore(const View& v, const std::string& own);
// Every text shown below `view` (itself included), in reading order.
std::vector<std::string> shownTexts(View& view);
// What a person calls a control: its accessible name, else the label read
// just before it in its row or screen (a radio button beside the method it
// chooses). Empty when nothing names it.
std::string controlName(const View& control);
// What a person calls a field: its placeholder, else the name a screen reader
// speaks for it, else the label read just before it; never what was typed in
// it. Empty when nothing names it.
std::string fieldName(const TextField& field);

// A page's field as a person calls it: its label, else its placeholder, else its name.
std::string webFieldName(const WebFormInput& input);
// A page's button a person can press: a submit button, or any button when the page's scripts run.
bool isPressable(const WebView& web, const WebFormInput& input);

}  // namespace zidedova::ui
