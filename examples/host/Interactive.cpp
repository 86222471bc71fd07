#include "examples/host/Interactive.h"

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "examples/host/CheckoutScenarios.h"
#include "examples/host/NumberText.h"
#include "examples/host/Redaction.h"
#include "examples/host/Scenarios.h"
#include "examples/host/ScreenView.h"
#include "examples/host/ShownTexts.h"

namespace zidedova::host {

namespace {

struct Choice {
    std::string label;
    std::function<ui::ActResult()> act;
    std::shared_ptr<ui::TextField> field;  // set when the choice focuses a field
    std::string row;                       // the first words of the row it is in, to tell like choices apart
};

// A field as the person calls it.
std::string nameOf(const ui::TextField& field) {
    auto name = ui::fieldName(field);
    return name.empty() ? "field" : name;
}

// A field to tap, which then becomes the one typed into.
Choice fieldChoice(ui::UIDriver& d, std::shared_ptr<ui::TextField>& focused, std::shared_ptr<ui::WebView>& webField,
                   const std::shared_ptr<ui::TextField>& field, const std::string& where) {
    return {where + "field \"" + nameOf(*field) + "\"",
            [&d, &focused, &webField, field] {
                webField.reset();
                auto r = d.tap(field);
                if (r) focused = field;
                return r;
            },
            field,
            {}};
}

// What the page's field called `name` holds now.
std::string webValue(const ui::WebView& web, const std::string& name) {
    if (!web.document()) return "";
    for (const auto& form : web.document()->forms)
        for (const auto& input : form.inputs)
            if (input.isTextEntry() && ui::webFieldName(input) == name) return input.value;
    return "";
}

std::string joinedTexts(ui::View& view) {
    std::string texts;
    for (auto& t : ui::shownTexts(view)) texts += (texts.empty() ? "" : " | ") + t;
    return texts;
}

size_t radiosOutsideGroups(ui::View& view) {
    if (!ui::isShown(view)) return 0;
    if (auto* radio = dynamic_cast<ui::RadioButton*>(&view)) return radio->container() ? 0 : 1;
    size_t count = 0;
    for (auto& child : ui::readingChildren(view)) count += radiosOutsideGroups(*child);
    return count;
}

bool holdsChosenRadio(ui::View& view) {
    if (auto* radio = dynamic_cast<ui::RadioButton*>(&view); radio && radio->isOn()) return true;
    for (auto& child : ui::readingChildren(view))
        if (holdsChosenRadio(*child)) return true;
    return false;
}

// Everything a person could touch now that does something, each once, in reading order.
std::vector<Choice> choices(HostSession& s, std::shared_ptr<ui::TextField>& focused,
                            std::shared_ptr<ui::WebView>& webField, std::string& webFieldName) {
    auto& d = s.driver();
    std::vector<Choice> out;
    if (auto alert = d.alert()) {
        // Its fields first (a saved card's CVV), then its answers, which leave what was typed in them.
        for (auto& field : alert->textFields())
            if (!d.refusalFor(*field)) out.push_back(fieldChoice(d, focused, webField, field, "alert: "));
        for (auto& title : d.alertActionTitles())
            out.push_back({"alert: " + title, [&d, title] { return d.answerAlert(title); }, nullptr, {}});
        return out;
    }
    if (auto web = d.webView(); web && web->document()) {
        for (auto& form : web->document()->forms)
            for (auto& input : form.inputs) {
                if (input.isTextEntry()) {
                    // A field the page keeps disabled or read-only takes no typing.
                    if (input.disabled || input.readOnly) continue;
                    std::string name = ui::webFieldName(input);
                    out.push_back({"page field \"" + name + "\"",
                                   [&, web, name] {
                                       webField = web;
                                       webFieldName = name;
                                       focused.reset();
                                       return ui::ActResult::accepted();
                                   },
                                   nullptr,
                                   {}});
                } else if (ui::isPressable(*web, input) && !input.disabled) {
                    // The page's own buttons too (a new code), as the person sees them; one the
                    // page keeps disabled (Submit before the code is whole) shows so on the page.
                    std::string title = input.label;
                    out.push_back({"page button [" + title + "]",
                                   [&d, web, title] { return d.submitWebForm(web, title); }, nullptr, {}});
                }
            }
    }
    auto top = d.topViewController();
    if (!top || !top->viewIfLoaded()) return out;
    std::string row;  // the row being walked
    const size_t looseRadios = radiosOutsideGroups(*top->viewIfLoaded());
    std::function<void(ui::View&)> walk = [&](ui::View& v) {
        if (!ui::isShown(v)) return;
        auto shared = v.shared_from_this();
        if (auto field = std::dynamic_pointer_cast<ui::TextField>(shared)) {
            if (d.refusalFor(*field)) return;
            out.push_back(fieldChoice(d, focused, webField, field, ""));
            out.back().row = row;
            return;
        }
        if (auto picker = std::dynamic_pointer_cast<ui::PickerView>(shared)) {
            // Each row of each wheel but the one it shows (the screen says which);
            // turning the wheel chooses it, and the screen's button takes it.
            if (d.refusalFor(*picker)) return;
            for (int c = 0; c < picker->numberOfComponents(); ++c)
                for (int r = 0; r < picker->numberOfRows(c); ++r)
                    if (picker->selectedRow(c) != r)
                        out.push_back({"wheel: " + picker->titleForRow(r, c).value_or(""),
                                       [&d, picker, r, c] { return d.spin(picker, r, c); }, nullptr, row});
            return;
        }
        if (auto button = std::dynamic_pointer_cast<ui::Button>(shared)) {
            if (d.refusalFor(*button)) return;
            std::string title = ui::accessibleName(*button);
            if (auto radio = std::dynamic_pointer_cast<ui::RadioButton>(button)) {
                // A radio reads as its mark and what it chooses. Radios that go together (a
                // group, or several on the screen: the payment methods) choose one, so the one
                // chosen chooses nothing again; a radio alone is a checkbox its tap turns off.
                std::string name = ui::controlName(*radio);
                if (!name.empty()) {
                    const bool checkbox = !radio->container() && looseRadios == 1 &&
                                          radio->actionCount(ui::ControlEvent::touchUpInside) > 0;
                    const bool acts = !radio->isOn() || checkbox;
                    if (acts)
                        out.push_back({(radio->isOn() ? "(•) " : "( ) ") + name, [&d, radio] { return d.choose(radio); },
                                       nullptr, row});
                    return;
                }
            }
            if (title.empty() && button->currentImage() && button->currentImage()->name())
                title = "image " + *button->currentImage()->name();
            if (title.empty() && !button->accessibilityIdentifier().empty())
                title = "#" + button->accessibilityIdentifier();
            if (title.empty()) title = "button";
            out.push_back({"[" + title + "]", [&d, button] { return d.tap(button); }, nullptr, row});
            return;
        }
        if (auto table = std::dynamic_pointer_cast<ui::TableView>(shared)) {
            // A row is reached through its controls: tapping one itself only marks it
            // (a method's row chooses what its radio button chooses), and an amount or
            // a text does nothing. A row under a sheet or a page laid over the screen
            // is out of reach.
            for (int sec = 0; sec < table->numberOfSections(); ++sec)
                for (int r = 0; r < table->numberOfRows(sec); ++r) {
                    auto cell = table->cellForRow({sec, r});
                    if (!cell || !ui::isShown(*cell) || d.refusalFor(*cell)) continue;
                    // A row is told apart by its first words (a card's last digits, an address's name).
                    auto texts = ui::shownTexts(*cell);
                    row = texts.empty() ? "" : texts.front();
                    walk(*cell);
                    row.clear();
                }
            return;
        }
        if (auto collection = std::dynamic_pointer_cast<ui::CollectionView>(shared)) {
            // Tiles (a bank's installment plans): each item is tapped whole.
            for (int sec = 0; sec < collection->numberOfSections(); ++sec)
                for (int i = 0; i < collection->numberOfItems(sec); ++i) {
                    auto cell = collection->cellForItem({sec, i});
                    if (!cell || !ui::isShown(*cell) || d.refusalFor(*cell)) continue;
                    std::string texts = joinedTexts(*cell);
                    // The tile already chosen (its radio on) chooses nothing again.
                    if (texts.empty() || holdsChosenRadio(*cell)) continue;
                    out.push_back({"item: " + texts,
                                   [&d, collection, sec, i] {
                                       return d.tapItem(*collection, {sec, i});
                                   },
                                   nullptr,
                                   {}});
                }
            return;
        }
        for (auto& child : ui::readingChildren(v)) walk(*child);
    };
    walk(*top->viewIfLoaded());
    // Like controls in several rows (a Remove on each saved card) say which row they are in.
    std::map<std::string, size_t> alike;
    for (auto& choice : out) ++alike[choice.label];
    for (auto& choice : out)
        if (!choice.row.empty() && alike[choice.label] > 1) choice.label += " in the row \"" + choice.row + "\"";
    return out;
}

// The sandbox's test values (examples/sandbox/README.md) for the fields they
// are typed into, named by the fields' English words.
struct TestValues {
    std::vector<const char*> fields;
    const char* values;  // what works, and what each leads to
};

const std::vector<TestValues>& sandboxValues() {
    static const std::vector<TestValues> all{
        {{"Card number", "Card Number"},
         "5123450000000016  asks for 3-D Secure on the bank's scripted pages (always when a card is saved)\n"
         "5123450000000008  asks for 3-D Secure on the bank's plain form\n"
         "4111111111111111  approved without 3-D Secure\n"
         "4000000000000002  declined by the issuer\n"},
        {{"MM/YY"}, "1230  any month 01 to 12 and a two-digit year to come (or 12, then 30)\n"},
        {{"CVV", "Confirm CVV"}, "123  any three digits\n"},
        {{"One-time code"}, "123456  passes the check (the sandbox's bank sends no message); any other code fails it\n"},
        {{"Wallet mobile number"},
         "01001234567  the sandbox's customer's wallet (any 11 digits starting with 01 are taken): the request\n"
         "             is sent there; once the receipt shows, the customer approves it from this prompt\n"},
        {{"Voucher code"}, "SAVE10     10 off, from an order of 50\nWELCOME15  15 % off\n"},
    };
    return all;
}

std::string indentedLines(const std::string& text, const std::string& indent) {
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) out += indent + line + "\n";
    return out;
}

// The test values for the field called `field` on the screens (in the session's language); empty for none.
std::string valuesFor(const HostSession& s, const std::string& field) {
    for (const auto& values : sandboxValues())
        for (const char* english : values.fields)
            if (field == english || field == s.words(english)) return values.values;
    return "";
}

void printCommands(std::ostream& out) {
    out << "Commands (first a scenario to open, by its number or name; then on its screens):\n"
           "  NUMBER   choose the numbered choice (a button, a field to type into, a wheel's row,\n"
           "           an alert's field or answer, what the customer does)\n"
           "  TEXT     type TEXT into the field chosen last (digits too: while a field is typed into,\n"
           "           what you type goes into it)\n"
           "  #NUMBER  choose the numbered choice, also while a field is typed into\n"
           "  =TEXT    type TEXT as it stands (b, q, help or #1 into a field)\n"
           "  !TEXT    retype the field: what it holds is replaced by TEXT (select all, then type);\n"
           "           ! alone clears it. Plain TEXT is added to what the field holds.\n"
           "  b        go back (the screen's back or close button)\n"
           "  (empty)  wait for the screen to change\n"
           "  help, ?  these commands\n"
           "  q        quit (Ctrl-D too): a scenario still open is closed first, and its outcome shown\n"
           "After each choice the screen you are on is printed: whole when it is another one, else the lines\n"
           "that changed (~ changed, + new, - gone). When a scenario ends, its outcome is shown and the\n"
           "scenarios are offered again.\n"
           "What to type (the sandbox's test values; each is also named when you choose its field):\n";
    for (const auto& values : sandboxValues()) {
        std::string names;
        for (const char* field : values.fields) names += std::string(names.empty() ? "" : ", ") + "\"" + field + "\"";
        out << "  " << names << (values.fields.front() == std::string("CVV") ? " (and a saved card's CVV prompt)" : "")
            << ":\n"
            << indentedLines(values.values, "    ");
    }
}

bool isHelp(const std::string& line) { return line == "help" || line == "?"; }

// The number a line picks a choice by: a few digits and nothing else.
std::optional<size_t> choiceNumber(const std::string& line) {
    if (line.empty() || line.size() >= 6 || line.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoul(line);
}

enum class Picked { scenario, quit };

// Offers the scenarios until one is picked, by its number or name (its index
// in `pick`), or the person quits.
Picked pickScenario(std::istream& in, std::ostream& out, size_t& pick) {
    const auto& all = scenarios();
    std::string line;
    while (true) {
        out << "What would you like to open? (a number; help for the commands, q to quit)\n";
        for (size_t i = 0; i < all.size(); ++i)
            out << "  " << i + 1 << ") " << all[i].name << ": " << all[i].summary << "\n";
        out << "> " << std::flush;
        if (!std::getline(in, line)) {
            // Ctrl-D ends as q does, on a line of its own.
            out << "\n";
            return Picked::quit;
        }
        if (line == "q") return Picked::quit;
        if (isHelp(line)) {
            printCommands(out);
            continue;
        }
        if (!line.empty() && line[0] == '#') line.erase(0, 1);
        pick = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (line == all[i].name) pick = i + 1;
        if (auto number = choiceNumber(line); !pick && number) pick = *number;
        if (pick >= 1 && pick <= all.size()) {
            --pick;
            return Picked::scenario;
        }
        out << "No such choice.\n";
    }
}

// What the host heard in the scenario, as its outcome; a request the host was
// last told still waits for the customer is then asked about, as a host does
// before handing over the goods.
void showOutcome(HostSession& s, std::ostream& out, const std::string& name) {
    bool toldWaiting = false;
    for (const auto& line : s.received())
        if (line.rfind("onSuccess: ", 0) == 0) toldWaiting = line.find("not paid yet") != std::string::npos;
    if (requestWaits() && toldWaiting) {
        s.restartClock();
        try {
            hostChecksStatus(s);
        } catch (const std::exception& e) {
            out << "The order's status is not known: " << redacted(e.what()) << "\n";
        }
    }
    out << "── " << name << " has ended. The host heard:\n";
    if (s.received().empty()) out << "  nothing\n";
    for (const auto& line : s.received()) out << "  " << redacted(line) << "\n";
}

bool launchEnded(const Scenario& scenario, const std::vector<std::string>& heard) {
    return !scenario.ended || scenario.ended(heard);
}

// How long the host waits for a launch's end once its screens have closed:
// the component asks the platform within its status-check bound, and the
// host allows one scenario's bound besides.
double endBound(const HostSession& s) {
    return RazuzSDKConfigurationManager::shared().statusCheckBound() + s.settings().scenarioSeconds;
}

// A launch whose screens closed without its end within endBound: what the
// host later hears of it is printed as that launch's.
struct OpenLaunch {
    const Scenario* scenario = nullptr;
    int launch = 0;
};

// The launch begun last has closed its screens: waits for its end (a checkout
// closed while its payment is being confirmed tells it later), then shows it.
// A launch that tells no end within the bound is left open.
void finishScenario(HostSession& s, std::ostream& out, const Scenario& scenario, std::optional<OpenLaunch>& open) {
    // An end told at once still comes on a turn of its own (106 after Back).
    auto& queue = dispatch::MainQueue::main();
    queue.runUntil([&] { return launchEnded(scenario, s.received()); }, 1.0);
    if (!launchEnded(scenario, s.received())) {
        const std::string bound = generalNumber(endBound(s));
        out << "The screens of " << scenario.name
            << " have closed, but its payment is still being confirmed with the platform: the host waits for "
               "its outcome (at most "
            << bound << " s) before it opens anything else.\n"
            << std::flush;
        const bool ended = queue.runUntil([&] { return launchEnded(scenario, s.received()); }, endBound(s));
        if (!ended) {
            out << "No outcome has come within " << bound << " s. The host goes on; the component opens nothing "
                << "else until it comes, and what the host then hears is printed as " << scenario.name << "'s.\n";
            open = OpenLaunch{&scenario, s.launch()};
            s.end();
            return;
        }
    }
    showOutcome(s, out, scenario.name);
    s.end();
}

// A launch refused with 120: the earlier launch (a checkout whose payment is
// being confirmed) has not told its end. The host says so, waits for that
// end and launches again.
bool refusedAsOpen(const HostSession& s) {
    for (const auto& line : s.received())
        if (line.find(": error 120 ") != std::string::npos) return true;
    return false;
}

// Opens the scenario's screens: false when the host could not.
bool launchScenario(HostSession& s, std::ostream& out, const Scenario& scenario, std::optional<OpenLaunch>& open) {
    for (int attempt = 0;; ++attempt) {
        s.begin(scenario.name);
        try {
            scenario.launch(s);
        } catch (const std::exception& e) {
            out << "The host could not open " << scenario.name << ": " << redacted(e.what()) << "\n";
            return false;
        }
        if (!refusedAsOpen(s) || attempt > 0) return true;
        const std::string earlier = open ? open->scenario->name : "an earlier scenario";
        out << "The component opens nothing else yet: the payment of " << earlier
            << " is still being confirmed with the platform. The host waits for its outcome, then opens "
            << scenario.name << ".\n"
            << std::flush;
        if (open) {
            const auto& waited = *open;
            if (!dispatch::MainQueue::main().runUntil(
                    [&] { return launchEnded(*waited.scenario, s.heardFrom(waited.launch)); }, endBound(s))) {
                out << "No outcome has come within " << generalNumber(endBound(s)) << " s: try " << scenario.name
                    << " again later.\n";
                return true;
            }
            out << "── " << earlier << " has ended. The host heard:\n";
            for (const auto& line : s.heardFrom(waited.launch)) out << "  " << redacted(line) << "\n";
            open.reset();
        }
        s.end();
    }
}

enum class Ended { scenario, quit };

// One scenario driven from the prompt until its screens close (or the person
// quits, which closes them), then its end.
Ended playScenario(HostSession& s, std::istream& in, std::ostream& out, const Scenario& scenario,
                   std::optional<OpenLaunch>& open) {
    forgetHostOrder();
    const bool launched = launchScenario(s, out, scenario, open);

    std::shared_ptr<ui::TextField> focused;
    std::shared_ptr<ui::WebView> webField;
    std::string webFieldName;
    std::string valuesNamed;  // the field whose test values were named last
    bool opened = false;
    // The screens printed before the person's last action, while it is to be told whether that changed the screen.
    bool acted = false;
    size_t shownBefore = 0;
    std::string line;
    while (true) {
        dispatch::MainQueue::main().runUntil([] { return false; }, 0.5);
        // The scenario's screens have closed (or never opened, and the host heard why).
        const bool up = s.hostScreen()->presentedViewController() != nullptr;
        opened = opened || up;
        if (!up && (opened || !s.received().empty() || !launched)) {
            finishScenario(s, out, scenario, open);
            return Ended::scenario;
        }
        // A field that has gone (or is covered) is no longer typed into.
        if (webField && s.driver().webView() != webField) webField.reset();
        if (focused && s.driver().refusalFor(*focused)) focused.reset();
        // The screen the person is on, or what changed on it since it was printed.
        s.showScreen();
        if (acted && s.screensShown() == shownBefore) out << "  (the screen has not changed)\n";
        acted = false;
        auto options = choices(s, focused, webField, webFieldName);
        // The customer's part, when a request waits for them.
        const auto customer = customerStep(s.settings());
        if (customer)
            options.push_back({customer->what,
                               [&s, play = customer->play] {
                                   try {
                                       play();
                                   } catch (const std::exception& e) {
                                       return ui::ActResult::refused(e.what());
                                   }
                                   s.say("  (the customer has paid: the platform's status of the order says so now)");
                                   return ui::ActResult::accepted();
                               },
                               nullptr,
                               {}});
        const std::string head = screenHead(screenOnTop(s.driver()));
        if (!head.empty()) out << "On " << redacted(head) << ", you can:\n";
        for (size_t i = 0; i < options.size(); ++i) out << "  " << i + 1 << ") " << redacted(options[i].label) << "\n";
        const bool typing = focused || webField;
        const std::string typedInto = focused ? nameOf(*focused) : webField ? webFieldName : "";
        if (focused)
            out << "Typing into \"" << redacted(typedInto)
                << "\": what you type is added to what it holds; !TEXT retypes it, #NUMBER chooses.\n";
        if (webField)
            out << "Typing into the page's \"" << redacted(typedInto)
                << "\": what you type is added to what it holds; !TEXT retypes it, #NUMBER chooses.\n";
        // What works in the field, named once as typing into it begins. A saved card's
        // CVV prompt calls its field only "Type here".
        std::string values = valuesFor(s, typedInto);
        if (values.empty() && focused && s.driver().alert()) values = valuesFor(s, "CVV");
        if (typedInto != valuesNamed && !values.empty()) out << "What works here (the sandbox's test values):\n" << indentedLines(values, "  ");
        valuesNamed = typedInto;
        out << (typing ? "text = type, !text = retype, #number = choose, =text types it as it stands, b = back, "
                         "empty = wait, help, q = quit\n> "
                       : "number = choose, text = type, b = back, empty = wait, help, q = quit\n> ")
            << std::flush;
        const bool endOfInput = !std::getline(in, line);
        if (endOfInput || line == "q") {
            // Ctrl-D ends as q does, on a line of its own.
            if (endOfInput) out << "\n";
            // The host leaves: the component's screens close, and the launch tells its end.
            s.closeScreens();
            finishScenario(s, out, scenario, open);
            return Ended::quit;
        }
        shownBefore = s.screensShown();
        if (line.empty()) {
            acted = true;
            continue;
        }
        if (isHelp(line)) {
            printCommands(out);
            continue;
        }
        ui::ActResult result = ui::ActResult::accepted();
        bool startsTyping = false;  // a field chosen: the screen need not change
        // "=123" types 123, "=b" types b; "#3" chooses 3, and so does "3" while nothing is typed into;
        // "!123" retypes the field with 123.
        const bool asItStands = line[0] == '=';
        if (asItStands) line.erase(0, 1);
        const bool retype = !asItStands && line[0] == '!';
        if (retype) line.erase(0, 1);
        std::optional<size_t> number;
        bool choosing = false;
        if (!asItStands && !retype && line[0] == '#') {
            choosing = true;
            number = choiceNumber(line.substr(1));
        } else if (!asItStands && !retype && !typing) {
            number = choiceNumber(line);
            choosing = number.has_value();
        }
        if (choosing) {
            if (!number || *number < 1 || *number > options.size()) {
                out << "No such choice.\n";
                continue;
            }
            auto& chosen = options[*number - 1];
            // Choosing something else ends the typing; a field chosen is typed into next.
            if (!chosen.field) focused.reset();
            startsTyping = chosen.field || chosen.label.rfind("page field ", 0) == 0;
            if (!startsTyping) webField.reset();
            result = chosen.act();
        } else if (line == "b" && !asItStands && !retype) {
            result = ui::ActResult::refused("there is no way back on this screen");
            for (const char* english : {shown::kBack, shown::kClose}) {
                const std::string back = s.words(english);
                if (!s.driver().findAll<ui::Button>(back).empty()) {
                    result = s.driver().tap(s.driver().findAll<ui::Button>(back).front());
                    break;
                }
            }
        } else if (webField) {
            // A page's field is filled whole: what it holds first, unless retyped.
            result = s.driver().fillWebForm(webField, {{webFieldName, (retype ? "" : webValue(*webField, webFieldName)) + line}});
        } else if (focused) {
            result = retype ? s.driver().replaceText(focused, line) : s.driver().type(focused, line);
        } else {
            result = ui::ActResult::refused("no field is being typed into: choose one first");
        }
        acted = result && !startsTyping;
        if (!result) out << "Refused: " << redacted(result.reason()) << "\n";
    }
}

}  // namespace

int runInteractive(HostSession& s, std::istream& in) {
    auto& out = std::cout;
    std::optional<OpenLaunch> open;
    size_t pick = 0;
    while (true) {
        const Picked picked = pickScenario(in, out, pick);
        if (picked == Picked::quit) break;
        if (playScenario(s, in, out, scenarios()[pick], open) == Ended::quit) break;
    }
    if (open)
        out << "The payment of " << open->scenario->name
            << " has told no outcome yet: ask the platform for its order's status before charging that order "
               "again.\n";
    return 0;
}

}  // namespace zidedova::host
