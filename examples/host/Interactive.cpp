#include "examples/host/Interactive.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "examples/host/Redaction.h"
#include "examples/host/Scenarios.h"
#include "examples/host/ShownTexts.h"

namespace zidedova::host {

namespace {

struct Choice {
    std::string label;
    std::function<ui::ActResult()> act;
    std::shared_ptr<ui::TextField> field;  // set when the choice focuses a field
};

// A field to tap, which then becomes the one typed into.
Choice fieldChoice(ui::UIDriver& d, std::shared_ptr<ui::TextField>& focused, std::shared_ptr<ui::WebView>& webField,
                   const std::shared_ptr<ui::TextField>& field, const std::string& where) {
    std::string name = field->placeholder().value_or("field");
    return {where + "field \"" + name + "\"",
            [&d, &focused, &webField, field] {
                webField.reset();
                auto r = d.tap(field);
                if (r) focused = field;
                return r;
            },
            field};
}

// Everything a person could touch now, in reading order.
std::vector<Choice> choices(HostSession& s, std::shared_ptr<ui::TextField>& focused,
                            std::shared_ptr<ui::WebView>& webField, std::string& webFieldName) {
    auto& d = s.driver();
    std::vector<Choice> out;
    if (auto alert = d.alert()) {
        // Its fields first (a saved card's CVV), then its answers, which leave what was typed in them.
        for (auto& field : alert->textFields())
            if (!d.refusalFor(*field)) out.push_back(fieldChoice(d, focused, webField, field, "alert: "));
        for (auto& title : d.alertActionTitles())
            out.push_back({"alert: " + title, [&d, title] { return d.answerAlert(title); }, nullptr});
        return out;
    }
    if (auto web = d.webView(); web && web->document()) {
        for (auto& form : web->document()->forms)
            for (auto& input : form.inputs) {
                if (input.isTextEntry()) {
                    std::string name = input.label.empty() ? input.name : input.label;
                    out.push_back({"page field \"" + name + "\"",
                                   [&, web, name] {
                                       webField = web;
                                       webFieldName = name;
                                       focused.reset();
                                       return ui::ActResult::accepted();
                                   },
                                   nullptr});
                } else if (input.isSubmit()) {
                    std::string title = input.label;
                    out.push_back({"page button [" + title + "]",
                                   [&d, web, title] { return d.submitWebForm(web, title); }, nullptr});
                }
            }
    }
    auto top = d.topViewController();
    if (!top || !top->viewIfLoaded()) return out;
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
        if (!ui::isShown(v)) return;
        auto shared = v.shared_from_this();
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(shared)) {
            if (d.refusalFor(*field)) return;
            out.push_back(fieldChoice(d, focused, webField, field, ""));
            return;
        }
        if (auto picker = std::dynamic_pointer_cast<ui::PickerView>(shared)) {
            // Each row of each wheel, marked when it is the one chosen; turning
            // the wheel chooses it, and the screen's button takes it.
            if (d.refusalFor(*picker)) return;
            for (int c = 0; c < picker->numberOfComponents(); ++c)
                for (int r = 0; r < picker->numberOfRows(c); ++r) {
                    std::string mark = picker->selectedRow(c) == r ? "(•) " : "( ) ";
                    out.push_back({"wheel: " + mark + picker->titleForRow(r, c).value_or(""),
                                   [&d, picker, r, c] { return d.spin(picker, r, c); }, nullptr});
                }
            return;
        }
        if (auto button = std::dynamic_pointer_cast<ui::Button>(shared)) {
            if (d.refusalFor(*button)) return;
            std::string title = ui::accessibleName(*button);
            if (auto radio = std::dynamic_pointer_cast<ui::RadioButton>(button)) {
                // A radio reads as its mark and what it chooses.
                std::string name = ui::controlName(*radio);
                if (!name.empty()) {
                    std::string mark = radio->isOn() ? "(•) " : "( ) ";
                    out.push_back({mark + name, [&d, radio] { return d.choose(radio); }, nullptr});
                    return;
                }
            }
            if (title.empty() && button->currentImage() && button->currentImage()->name())
                title = "image " + *button->currentImage()->name();
            if (title.empty() && !button->accessibilityIdentifier().empty())
                title = "#" + button->accessibilityIdentifier();
            if (title.empty()) title = "button";
            out.push_back({"[" + title + "]", [&d, button] { return d.tap(button); }, nullptr});
            return;
        }
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(shared)) {
            for (int sec = 0; sec < table->numberOfSections(); ++sec)
                for (int r = 0; r < table->numberOfRows(sec); ++r) {
                    auto cell = table->cellForRow({sec, r});
                    if (!cell || !ui::isShown(*cell)) continue;
                    std::string texts;
                    for (auto& t : ui::shownTexts(*cell)) texts += (texts.empty() ? "" : " | ") + t;
                    out.push_back({"row: " + texts,
                                   [&d, table, sec, r] {
                                       return d.tapRow(*table, {sec, r});
                                   },
                                   nullptr});
                    walk(*cell);
                }
            return;
        }
        if (auto collection = std::dynamic_pointer_cast<ui::CollectionView>(shared)) {
            // Tiles (a bank's installment plans): each item is tapped whole.
            for (int sec = 0; sec < collection->numberOfSections(); ++sec)
                for (int i = 0; i < collection->numberOfItems(sec); ++i) {
                    auto cell = collection->cellForItem({sec, i});
                    if (!cell || !ui::isShown(*cell)) continue;
                    std::string texts;
                    for (auto& t : ui::shownTexts(*cell)) texts += (texts.empty() ? "" : " | ") + t;
                    out.push_back({"item: " + texts,
                                   [&d, collection, sec, i] {
                                       return d.tapItem(*collection, {sec, i});
                                   },
                                   nullptr});
                }
            return;
        }
        for (auto& child : ui::readingChildren(v)) walk(*child);
    };
    walk(*top->viewIfLoaded());
    return out;
}

void printCommands(std::ostream& out) {
    out << "Commands (first a scenario to open, by its number or name; then on its screens):\n"
           "  NUMBER   tap the numbered choice (a button, a row, a field to type into, a wheel's row,\n"
           "           an alert's field or answer)\n"
           "  TEXT     type TEXT into the field chosen last\n"
           "  =TEXT    type TEXT as it stands (digits, or the word help)\n"
           "  b        go back (the screen's back or close button)\n"
           "  (empty)  wait for the screen to change\n"
           "  help, ?  these commands\n"
           "  q        quit\n";
}

bool isHelp(const std::string& line) { return line == "help" || line == "?"; }

// The number a line picks a choice by: a few digits and nothing else.
std::optional<size_t> choiceNumber(const std::string& line) {
    if (line.empty() || line.size() >= 6 || line.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoul(line);
}

}  // namespace

int runInteractive(HostSession& s, std::istream& in) {
    auto& out = std::cout;
    const auto& all = scenarios();
    std::string line;
    size_t pick = 0;
    while (true) {
        out << "What would you like to open? (a number; help for the commands, q to quit)\n";
        for (size_t i = 0; i < all.size(); ++i)
            out << "  " << i + 1 << ") " << all[i].name << ": " << all[i].summary << "\n";
        out << "> " << std::flush;
        if (!std::getline(in, line) || line == "q") return 0;
        if (isHelp(line)) {
            printCommands(out);
            continue;
        }
        pick = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (line == all[i].name) pick = i + 1;
        if (auto number = choiceNumber(line); !pick && number) pick = *number;
        if (pick >= 1 && pick <= all.size()) break;
        out << "No such choice.\n";
    }
    s.begin(all[pick - 1].name);
    all[pick - 1].launch(s);

    std::shared_ptr<ui::TextField> focused;
    std::shared_ptr<ui::WebView> webField;
    std::string webFieldName;
    while (true) {
        dispatch::MainQueue::main().runUntil([] { return false; }, 0.5);
        // A field that has gone (or is covered) is no longer typed into.
        if (webField && s.driver().webView() != webField) webField.reset();
        if (focused && s.driver().refusalFor(*focused)) focused.reset();
        out << redacted(ui::screenText());
        auto options = choices(s, focused, webField, webFieldName);
        for (size_t i = 0; i < options.size(); ++i) out << "  " << i + 1 << ") " << redacted(options[i].label) << "\n";
        if (focused) out << "Typing into \"" << redacted(focused->placeholder().value_or("field")) << "\".\n";
        if (webField) out << "Typing into the page's \"" << redacted(webFieldName) << "\".\n";
        out << "number = tap, text = type (=text types it as it stands), b = back, empty = wait, help, q = quit\n> "
            << std::flush;
        if (!std::getline(in, line) || line == "q") break;
        if (line.empty()) continue;
        if (isHelp(line)) {
            printCommands(out);
            continue;
        }
        ui::ActResult result = ui::ActResult::accepted();
        auto number = choiceNumber(line);
        bool numeric = number.has_value();
        size_t n = number.value_or(0);
        bool typing = focused || webField;
        if (line[0] == '=') {
            // "=123" types 123 (digits that would otherwise pick a choice).
            line.erase(0, 1);
            numeric = false;
        }
        if (numeric && n >= 1 && n <= options.size()) {
            result = options[n - 1].act();
        } else if (numeric && !typing) {
            out << "No such choice.\n";
            continue;
        } else if (line == "b") {
            result = ui::ActResult::refused("there is no way back on this screen");
            for (const char* english : {shown::kBack, shown::kClose}) {
                const std::string back = s.words(english);
                if (!s.driver().findAll<ui::Button>(back).empty()) {
                    result = s.driver().tap(s.driver().findAll<ui::Button>(back).front());
                    break;
                }
            }
        } else if (webField) {
            result = s.driver().fillWebForm(webField, {{webFieldName, line}});
        } else if (focused) {
            result = s.driver().type(focused, line);
        } else {
            result = ui::ActResult::refused("no field is being typed into: tap one first");
        }
        if (!result) out << "Refused: " << redacted(result.reason()) << "\n";
    }
    s.end();
    return 0;
}

}  // namespace zidedova::host
