/*
 * Renders what a person sees on the key window as indented plain text. It also supplies the naming
 * helpers (ownText, accessibleName, controlName, fieldName) that the driver matches controls by.
 * screenText picks the visible part of the presented-controller chain and renders each screen
 * through a Reader. It then appends window-level toasts and the progress overlay. The Reader walks
 * views in reading order and keeps the last label it printed, so that the next field, switch or
 * radio button without a name of its own takes it. readingChildren supplies that order, which for
 * a table or collection is its laid-out cells rather than its raw subviews.
 */
#include "zidedova/platform/ui/driver/ScreenText.h"

#include <algorithm>
#include <optional>

#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/NavigationController.h"
#include "zidedova/platform/ui/PickerView.h"
#include "zidedova/platform/ui/ProgressHUD.h"
#include "zidedova/platform/ui/RadioButton.h"
#include "zidedova/platform/ui/SegmentedControl.h"
#include "zidedova/platform/ui/Switch.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/TextInput.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/platform/ui/driver/ViewKind.h"

namespace zidedova::ui {

namespace {

// Two blanks per level: indent 2 gives four spaces.
std::string pad(int indent) { return std::string(static_cast<size_t>(indent) * 2, ' '); }

// A text laid out on several lines reads as one: each line break is a blank
// (none beside a blank already there), so every rendered line stays one line.
std::string oneLine(const std::string& text) {
    // Text with no line break is returned unchanged, without the character loop.
    if (text.find_first_of("\r\n") == std::string::npos) return text;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\n' && c != '\r') {
            out += c;
            continue;
        }
        // A break adds one blank only when there is no blank on either side and something is
        // already written. "Pay\nnow" gives "Pay now". In "Pay\r\nnow" the \r sees the \n after it
        // and adds nothing, and the \n then adds the one blank. A break at the very start is
        // dropped.
        const bool blankBefore = !out.empty() && out.back() == ' ';
        const bool blankAfter =
            i + 1 < text.size() && (text[i + 1] == ' ' || text[i + 1] == '\n' || text[i + 1] == '\r');
        if (!blankBefore && !blankAfter && !out.empty()) out += ' ';
    }
    return out;
}

// The test is on out being empty, so leading empty texts add no separator, and an empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& texts, const char* separator) {
    std::string out;
    for (const auto& t : texts) {
        if (!out.empty()) out += separator;
        out += t;
    }
    return out;
}

std::string buttonTitle(const Button& button) {
    // An attributed title wins over a plain one; with neither, the title is empty.
    if (auto attributed = button.currentAttributedTitle()) return attributed->string;
    return button.currentTitle().value_or("");
}

std::string fieldText(const TextField& field) {
    auto text = field.textOrEmpty();
    if (field.isSecureTextEntry()) {
        std::string dots;
        // The dot count follows the elements characters() yields, not the byte length of the text.
        for (size_t i = 0, n = characters(text).size(); i < n; ++i) dots += "•";
        return dots;
    }
    return text;
}

std::string placeholderOf(const TextField& field) {
    if (field.placeholder()) return *field.placeholder();
    if (field.attributedPlaceholder()) return field.attributedPlaceholder()->string;
    return "";
}

std::string radioMark(const RadioButton& radio) { return radio.isOn() ? "(•) " : "( ) "; }

std::vector<std::string> rowParts(View& cell);

// True when a shown spinner below is animating. A spinner answers for itself, and its own subviews
// are not searched.
bool showsRunningIndicator(View& v) {
    if (!isShown(v)) return false;
    if (auto* spinner = viewAs<ActivityIndicatorView>(v)) return spinner->isAnimating();
    for (auto& child : readingChildren(v))
        if (showsRunningIndicator(*child)) return true;
    return false;
}

// The label read just before each control that names it.
struct Reader {
    // Everything rendered so far, one newline-terminated line per call to line().
    std::string out;
    // Text of the last non-empty label printed. The next field, switch or radio button, or a call
    // to named(), consumes it.
    std::string lastLabel;

    void line(int indent, const std::string& text) { out += pad(indent) + oneLine(text) + "\n"; }

    // A label names only the one control after it.
    std::string named(const char* kind) {
        std::string s = kind;
        // With lastLabel "Save card", named("Switch") gives: Switch "Save card".
        if (!lastLabel.empty()) s += " \"" + lastLabel + "\"";
        lastLabel.clear();
        return s;
    }

    // A radio button without a title is named by the label read just before it.
    struct Radio {
        std::shared_ptr<RadioButton> button;
        std::string name;
    };
    Radio radio(std::shared_ptr<RadioButton> button) {
        std::string name = buttonTitle(*button);
        // The label is cleared even when the button has its own title, so it cannot name a later
        // control.
        if (name.empty()) name = lastLabel;
        lastLabel.clear();
        return {std::move(button), std::move(name)};
    }

    // Flushes a run of adjacent radio buttons as one line, with their marks and names joined by
    // two blanks, e.g. "(•) Cash  ( ) Card". It then empties the run for the next one.
    void radioGroup(std::vector<Radio>& run, int indent) {
        if (run.empty()) return;
        std::vector<std::string> parts;
        for (auto& r : run)
            parts.push_back(radioMark(*r.button) + r.name + (r.button->isEnabled() ? "" : " (disabled)"));
        line(indent, joined(parts, "  "));
        run.clear();
    }

    // Only what a person can read or touch: a row with nothing to read (a
    // spacer, a message left empty) is no row, a header with no text no
    // heading, and a section with neither is not there. Sections are counted
    // as a person sees them.
    void table(TableView& table, int indent) {
        line(indent, "Table");
        // Counts only sections that print, so the numbering has no gaps where a section is left
        // out.
        int shownSections = 0;
        for (int s = 0; s < table.numberOfSections(); ++s) {
            std::vector<std::string> heading;
            // A header is read only when it is shown; a hidden header leaves the heading empty.
            if (auto header = table.headerView(s); header && isShown(*header)) heading = shownTexts(*header);
            std::vector<std::string> rows;
            for (int r = 0; r < table.numberOfRows(s); ++r) {
                auto cell = table.cellForRow({s, r});
                if (!cell || !isShown(*cell)) continue;
                auto parts = rowParts(*cell);
                // A cell with no readable parts is dropped unless it shows a running spinner.
                if (parts.empty()) {
                    // A row still waiting for its content shows a spinner.
                    if (showsRunningIndicator(*cell)) rows.push_back("- (loading)");
                    continue;
                }
                std::string row = "- " + joined(parts, " | ");
                if (cell->accessoryType() == TableViewCell::AccessoryType::checkmark) row += " ✓";
                if (cell->isSelected()) row += " (selected)";
                rows.push_back(std::move(row));
            }
            std::vector<std::string> footer;
            if (auto view = table.footerView(s); view && isShown(*view)) footer = shownTexts(*view);
            // A section with no heading, rows or footer prints nothing and takes no number.
            if (heading.empty() && rows.empty() && footer.empty()) continue;
            ++shownSections;
            if (!heading.empty()) {
                line(indent + 1, "Section " + std::to_string(shownSections) + ": " + joined(heading, " | "));
            } else if (table.numberOfSections() > 1) {
                line(indent + 1, "Section " + std::to_string(shownSections));
            }
            for (auto& row : rows) line(indent + 2, row);
            if (!footer.empty()) line(indent + 1, "Footer: " + joined(footer, " | "));
        }
    }

    // The page as a person reads it; never its address, whose query may carry
    // a signature or a token.
    void webPage(WebView& web, int indent) {
        // document() may be null, for no page yet; then only the head line prints.
        auto* doc = web.document();
        std::string head = "Web page";
        if (doc && !doc->title.empty()) head += " \"" + doc->title + "\"";
        if (web.isLoading()) head += " (loading)";
        line(indent, head);
        if (!doc) return;
        for (auto& text : doc->texts) line(indent + 1, text);
        for (auto& form : doc->forms) {
            for (auto& input : form.inputs) {
                if (input.isTextEntry()) {
                    std::string name = webFieldName(input);
                    std::string value = input.value;
                    // A secret input prints one dot per character of its value, never the value
                    // itself.
                    if (input.isSecret()) {
                        value.clear();
                        for (size_t i = 0, n = characters(input.value).size(); i < n; ++i) value += "•";
                    }
                    line(indent + 1, "Field \"" + name + "\": " + value + (input.disabled ? " (disabled)" : ""));
                } else if (isPressable(web, input)) {
                    line(indent + 1, "[" + input.label + "]" + (input.disabled ? " (disabled)" : ""));
                }
            }
        }
        // A page whose scripts were stopped goes no further by itself: the person is told.
        if (web.page() && web.page()->scriptsStopped()) line(indent + 1, "(" + *web.page()->scriptsStopped() + ")");
    }

    // Dispatches on the view's kind. A label, field, switch, segmented control, picker or button
    // prints one line and stops. A table or web view prints its own block. Any other view is a
    // container whose reading children are walked in turn.
    void view(View& v, int indent) {
        if (!isShown(v)) return;
        // Only a non-empty label sets lastLabel, so an empty label does not erase a name still
        // waiting for its control.
        if (auto* label = viewAs<Label>(v)) {
            auto text = ownText(*label);
            if (!text.empty()) {
                line(indent, text);
                lastLabel = text;
            }
            return;
        }
        if (auto* field = viewAs<TextField>(v)) {
            auto placeholder = placeholderOf(*field);
            // A placeholder wins over the preceding label, but the label is consumed either way.
            std::string name = !placeholder.empty() ? placeholder : lastLabel;
            lastLabel.clear();
            std::string s = "Field";
            if (!name.empty()) s += " \"" + name + "\"";
            s += ": " + fieldText(*field);
            if (!field->isEnabled()) s += " (disabled)";
            line(indent, s);
            return;
        }
        if (auto* sw = viewAs<Switch>(v)) {
            line(indent, named("Switch") + ": " + (sw->isOn() ? "on" : "off") + (sw->isEnabled() ? "" : " (disabled)"));
            return;
        }
        if (auto* seg = viewAs<SegmentedControl>(v)) {
            std::vector<std::string> parts;
            for (size_t i = 0; i < seg->numberOfSegments(); ++i) {
                auto t = seg->titleForSegment(i).value_or("");
                // The selected segment is bracketed; a selected index that matches no segment
                // brackets none.
                parts.push_back(static_cast<int>(i) == seg->selectedSegmentIndex() ? "[" + t + "]" : t);
            }
            line(indent, "Segments: " + joined(parts, " | "));
            return;
        }
        if (auto* picker = viewAs<PickerView>(v)) {
            std::vector<std::string> parts;
            for (int c = 0; c < picker->numberOfComponents(); ++c) {
                int row = picker->selectedRow(c);
                // A component with no selected row (a negative index) shows "-". A row without a
                // title shows its 1-based number, so row 0 shows as "row 1".
                parts.push_back(row < 0 ? "-" : picker->titleForRow(row, c).value_or("row " + std::to_string(row + 1)));
            }
            line(indent, "Picker: " + joined(parts, " | "));
            return;
        }
        if (auto* button = viewAs<Button>(v)) {
            // The name is the accessible name, else the image name, else "#" and the accessibility
            // identifier, else the word "button".
            std::string title = accessibleName(*button);
            // A button nobody named reads as what it shows, so that the gap is plain to see.
            if (title.empty() && button->currentImage() && button->currentImage()->name())
                title = "image " + *button->currentImage()->name();
            if (title.empty() && !button->accessibilityIdentifier().empty())
                title = "#" + button->accessibilityIdentifier();
            if (title.empty()) title = "button";
            std::string s = "[" + title + "]";
            if (button->isSelected()) s += " (selected)";
            if (!button->isEnabled()) s += " (disabled)";
            line(indent, s);
            return;
        }
        if (auto* table = viewAs<TableView>(v)) {
            this->table(*table, indent);
            return;
        }
        if (auto* web = viewAs<WebView>(v)) {
            webPage(*web, indent);
            return;
        }
        // Radio buttons side by side read as one line.
        std::vector<Radio> run;
        for (auto& child : readingChildren(v)) {
            // Shown radio buttons join the run. Any other child, including a hidden radio button,
            // first flushes the run, so only consecutive shown radio buttons share a line. A
            // hidden child then returns at once from view().
            if (auto button = std::dynamic_pointer_cast<RadioButton>(child); button && isShown(*button)) {
                run.push_back(radio(std::move(button)));
                continue;
            }
            radioGroup(run, indent);
            view(*child, indent);
        }
        // Flushes a run that reached the last child.
        radioGroup(run, indent);
    }
};

// A row's texts as a person reads them, its radio buttons with their marks; a
// radio button without a title takes the label read just before it.
void collectRowParts(View& v, std::vector<std::string>& out, std::optional<size_t>& lastLabel) {
    // Unlike Reader, this remembers the label's position in out, so an untitled radio button marks
    // that label's entry in place instead of adding a part. For example, label "Card" followed by
    // an untitled, unselected radio gives the single part "( ) Card". The position is reset after
    // the radio, so only the first such radio takes it.
    if (!isShown(v)) return;
    if (auto* radio = viewAs<RadioButton>(v)) {
        auto title = buttonTitle(*radio);
        if (title.empty() && lastLabel) {
            out[*lastLabel] = radioMark(*radio) + out[*lastLabel];
        } else {
            out.push_back(radioMark(*radio) + title);
        }
        lastLabel.reset();
        return;
    }
    auto own = ownText(v);
    if (viewAs<Label>(v)) {
        if (!own.empty()) {
            out.push_back(own);
            lastLabel = out.size() - 1;
        }
        return;
    }
    // Buttons and fields end a label's claim and are not descended into.
    if (viewAs<Button>(v) || viewAs<TextField>(v)) {
        if (!own.empty()) out.push_back(own);
        lastLabel.reset();
        return;
    }
    for (auto& child : readingChildren(v)) collectRowParts(*child, out, lastLabel);
}

std::vector<std::string> rowParts(View& cell) {
    std::vector<std::string> out;
    std::optional<size_t> lastLabel;
    collectRowParts(cell, out, lastLabel);
    return out;
}

// Depth first, each view's own text before its children's. Buttons and fields are leaves; every
// other shown view, labels included, is descended into.
void collectTexts(View& v, std::vector<std::string>& out) {
    if (!isShown(v)) return;
    auto own = ownText(v);
    if (!own.empty()) out.push_back(own);
    if (viewAs<Button>(v) || viewAs<TextField>(v)) return;
    for (auto& child : readingChildren(v)) collectTexts(*child, out);
}

// The key window, else the first registered window, else null.
std::shared_ptr<Window> shownWindow() {
    if (auto key = Application::shared().keyWindow()) return key;
    auto& windows = Application::shared().windows();
    return windows.empty() ? nullptr : windows.front();
}

}  // namespace

bool isShown(const View& view) {
    // Climbs to the root. Any view on the way that is hidden or has alpha below 0.01 hides this
    // one.
    for (const View* v = &view; v; v = v->superview().get()) {
        if (v->isHidden() || v->alpha() < 0.01) return false;
    }
    return true;
}

ReadingChildren readingChildren(View& view) {
    const unsigned kinds = kindsOf(view);
    // A view that is neither a table nor a collection lends its subview list by reference. A view
    // of both kinds is read as a table.
    if (!(kinds & (kindTableView | kindCollectionView))) return ReadingChildren(view.subviews());
    if (kinds & kindTableView) {
        auto* table = static_cast<TableView*>(&view);
        std::vector<std::shared_ptr<View>> out;
        // Table header, then for each section its header, rows and footer, then the table footer.
        // Cells or headers the table does not return are skipped.
        if (table->tableHeaderView()) out.push_back(table->tableHeaderView());
        for (int s = 0; s < table->numberOfSections(); ++s) {
            if (auto h = table->headerView(s)) out.push_back(h);
            for (int r = 0; r < table->numberOfRows(s); ++r)
                if (auto c = table->cellForRow({s, r})) out.push_back(c);
            if (auto f = table->footerView(s)) out.push_back(f);
        }
        if (table->tableFooterView()) out.push_back(table->tableFooterView());
        return ReadingChildren(std::move(out));
    }
    auto* collection = static_cast<CollectionView*>(&view);
    std::vector<std::shared_ptr<View>> out;
    for (int s = 0; s < collection->numberOfSections(); ++s)
        for (int i = 0; i < collection->numberOfItems(s); ++i)
            if (auto c = collection->cellForItem({s, i})) out.push_back(c);
    return ReadingChildren(std::move(out));
}

std::string ownText(const View& view) {
    const unsigned kinds = kindsOf(view);
    // Kinds are tested as label, then button, then field, so a view carrying several kinds reads
    // as the first that matches.
    if (kinds & kindLabel) {
        const auto& label = static_cast<const Label&>(view);
        if (label.attributedText()) return label.attributedText()->string;
        return label.text().value_or("");
    }
    if (kinds & kindButton) return buttonTitle(static_cast<const Button&>(view));
    if (kinds & kindTextField) {
        const auto& field = static_cast<const TextField&>(view);
        auto text = fieldText(field);
        // A field with text reads as that text, or as dots when secure. An empty field reads as
        // its placeholder.
        return text.empty() ? placeholderOf(field) : text;
    }
    return "";
}

namespace {

// The text of the last shown label at or below `v`, in reading order.
std::optional<std::string> lastLabelIn(View& v) {
    // Children are searched from last to first, so the label nearest the end wins. Buttons and
    // fields are opaque and yield nothing.
    if (!isShown(v)) return std::nullopt;
    if (viewAs<Label>(v)) {
        auto text = ownText(v);
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    if (viewAs<Button>(v) || viewAs<TextField>(v)) return std::nullopt;
    auto children = readingChildren(v);
    std::vector<std::shared_ptr<View>> list(children.begin(), children.end());
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (auto text = lastLabelIn(**it)) return text;
    return std::nullopt;
}

}  // namespace

bool takesLabelBefore(const View& v, const std::string& own) {
    const unsigned kinds = kindsOf(v);
    // Fields and views of kindNamedByLabel always take the preceding label. A button takes it only
    // with an empty own text and no non-empty accessibility label. Any other view never does.
    if (kinds & (kindTextField | kindNamedByLabel)) return true;
    if (!(kinds & kindButton)) return false;
    // No name shown or spoken, as accessibleName reads it: an empty label names nothing.
    const auto& spoken = v.accessibilityLabel();
    return own.empty() && (!spoken || spoken->empty());
}

std::string accessibleName(const View& view) {
    auto own = ownText(view);
    // A label returns its own text even when it is empty, so a label never falls back to its
    // accessibility label.
    if (!own.empty() || viewAs<Label>(view)) return own;
    const auto& spoken = view.accessibilityLabel();
    return spoken ? *spoken : std::string();
}

namespace {

// The label read just before `control`, within its row or screen.
std::string labelBefore(const View& control) {
    // Walks up from the control and, at each level, looks at earlier siblings from nearest to
    // farthest. It stops at a table cell, so a row's control is not named by text outside its row.
    // A sibling that itself takes a preceding label ends the search empty, so one label never
    // names two controls. In label "Name", field, field, the second field gets no name.
    for (const View* v = &control; v->superview() && !viewAs<TableViewCell>(*v); v = v->superview().get()) {
        const auto& siblings = v->superview()->subviews();
        auto at = std::find_if(siblings.begin(), siblings.end(), [v](const auto& s) { return s.get() == v; });
        while (at != siblings.begin()) {
            --at;
            if (takesLabelBefore(**at, ownText(**at))) return "";
            if (auto text = lastLabelIn(**at)) return *text;
        }
    }
    return "";
}

}  // namespace

std::string controlName(const View& control) {
    // Fields go through fieldName, where the placeholder comes before the accessible name.
    if (auto* field = viewAs<TextField>(control)) return fieldName(*field);
    auto own = accessibleName(control);
    if (!own.empty()) return own;
    return labelBefore(control);
}

std::string fieldName(const TextField& field) {
    if (auto placeholder = placeholderOf(field); !placeholder.empty()) return placeholder;
    if (const auto& spoken = field.accessibilityLabel(); spoken && !spoken->empty()) return *spoken;
    return labelBefore(field);
}

std::string webFieldName(const WebFormInput& input) {
    // Empty label and placeholder fall through; the name attribute is the last resort, even when
    // empty.
    return !input.label.empty() ? input.label : !input.placeholder.empty() ? input.placeholder : input.name;
}

bool isPressable(const WebView& web, const WebFormInput& input) {
    // Submit inputs always count; inputs of type "button" count only on a page whose scripts run.
    return input.isSubmit() || (web.page() && web.page()->runsScripts() && input.type == "button");
}

std::vector<std::string> shownTexts(View& view) {
    std::vector<std::string> out;
    collectTexts(view, out);
    return out;
}

std::string viewText(View& view, int indent) {
    Reader reader;
    reader.view(view, indent);
    return reader.out;
}

std::string screenText() {
    auto window = shownWindow();
    // A missing or hidden window renders as "(no window)".
    if (!window || window->isHidden()) return "(no window)\n";
    std::string out;
    // The screen a person sees: the top of the presented chain. A screen
    // presented without covering its presenter (an alert, an overlay) leaves
    // the one below in view, so it is shown too.
    std::vector<std::shared_ptr<ViewController>> chain;
    for (auto c = window->rootViewController(); c; c = c->presentedViewController()) chain.push_back(c);
    // Starts at the topmost controller and steps down while the current one does not cover its
    // presenter. Take root, then a covering sheet, then a non-covering alert: first moves from the
    // alert to the sheet and stops, so the sheet and the alert print.
    size_t first = chain.empty() ? 0 : chain.size() - 1;
    while (first > 0 && !chain[first]->presentationCoversPresenter()) --first;
    for (size_t i = first; i < chain.size(); ++i) {
        auto& vc = chain[i];
        // An alert prints its title and message on one line, then its text fields, then every
        // action in order, with disabled ones marked.
        if (auto alert = std::dynamic_pointer_cast<AlertController>(vc)) {
            std::string head = "Alert";
            if (alert->title()) head += " \"" + *alert->title() + "\"";
            if (alert->message()) head += ": " + *alert->message();
            out += oneLine(head) + "\n";
            for (auto& field : alert->textFields()) out += viewText(*field, 1);
            std::vector<std::string> actions;
            for (auto& action : alert->actions())
                actions.push_back("[" + action->title().value_or("") + "]" +
                                  (action->isEnabled() ? "" : " (disabled)"));
            out += "  Actions: " + joined(actions, " ") + "\n";
            continue;
        }
        // A container's own title is rarely set; the screen on top of its stack names it.
        std::optional<std::string> title = vc->title();
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(vc); nav && nav->topViewController())
            title = nav->topViewController()->title();
        std::string body;
        if (auto view = vc->viewIfLoaded()) body = viewText(*view, 1);
        // A screen left in view below the top one is shown only when it shows something.
        if (body.empty() && i + 1 < chain.size()) continue;
        std::string head = title ? "Screen \"" + *title + "\"" : "Screen";
        if (auto view = vc->viewIfLoaded();
            view && view->effectiveUserInterfaceLayoutDirection() == UserInterfaceLayoutDirection::rightToLeft)
            head += " (right to left)";
        out += head + "\n" + body;
    }
    // Toasts: views put on the window that belong to no screen.
    for (auto& view : window->subviews()) {
        if (view->owningViewController() || !isShown(*view)) continue;
        auto texts = shownTexts(*view);
        if (!texts.empty()) out += "Toast: " + oneLine(joined(texts, " | ")) + "\n";
    }
    if (ProgressHUD::isVisible()) {
        out += "Progress overlay";
        if (ProgressHUD::status()) out += ": " + *ProgressHUD::status();
        // The overlay may leave one view reachable; its texts are listed so the reader sees what
        // can still be touched.
        if (auto uncovered = ProgressHUD::uncovered()) {
            auto texts = shownTexts(*uncovered);
            if (!texts.empty()) out += " (not over: " + oneLine(joined(texts, " | ")) + ")";
        }
        out += "\n";
    }
    return out;
}

}  // namespace zidedova::ui
