#include "examples/host/ScreenView.h"

#include <locale>
#include <optional>
#include <regex>
#include <sstream>
#include <vector>

namespace zidedova::host {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// A pattern over the driver's text, read in the C locale: a regex takes the
// global locale when made (its classes and case), and the host takes the
// user's.
std::regex driverPattern(const char* pattern) {
    std::regex made;
    made.imbue(std::locale::classic());
    made.assign(pattern);
    return made;
}

// One line of the driver's text as a person reads it; nothing for a line that
// only says how the screen is built.
std::optional<std::string> inPersonWords(const std::string& line) {
    const size_t at = line.find_first_not_of(' ');
    if (at == std::string::npos) return line;
    const std::string indent = line.substr(0, at), text = line.substr(at);
    if (text == "Table") return std::nullopt;
    static const std::regex section = driverPattern(R"(Section \d+(: (.*))?)");
    if (std::smatch m; std::regex_match(text, m, section)) {
        if (!m[1].matched) return std::nullopt;
        // A heading with nothing to read stays as the driver says it, for the checks that look for one.
        if (m[2].str().find_first_not_of(' ') == std::string::npos) return line;
        return indent + m[2].str();
    }
    if (startsWith(text, "Footer: ")) return indent + text.substr(8);
    if (indent.empty() && startsWith(text, "Progress overlay")) {
        // "Progress overlay: Paying… (not over: Back)"
        static const std::regex overlay = driverPattern(R"(Progress overlay(: (.*?))?( \(not over: (.*)\))?)");
        std::smatch m;
        if (!std::regex_match(text, m, overlay)) return line;
        std::string out = "Busy, please wait";
        if (m[2].matched) out += ": " + m[2].str();
        if (m[4].matched) out += " (meanwhile " + m[4].str() + " can still be tapped)";
        return out;
    }
    return line;
}

// A view laid over the top screen's own view that covers it whole (the
// issuer's page over the payment screen), the last one when several do; null
// when none does, or an alert is on top.
std::shared_ptr<ui::View> coveringView(ui::UIDriver& driver) {
    auto top = driver.topViewController();
    if (!top || std::dynamic_pointer_cast<ui::AlertController>(top)) return nullptr;
    auto screen = top->viewIfLoaded();
    if (!screen) return nullptr;
    const auto whole = screen->bounds();
    if (whole.width() <= 0 || whole.height() <= 0) return nullptr;
    const auto& parts = screen->subviews();
    for (size_t k = parts.size(); k-- > 1;) {
        auto& over = *parts[k];
        if (!ui::isShown(over) || !over.isUserInteractionEnabled()) continue;
        const auto f = over.frame();
        if (f.minX() > whole.minX() || f.minY() > whole.minY() || f.maxX() < whole.maxX() || f.maxY() < whole.maxY())
            continue;
        // A backdrop covers nothing: what is laid over the screen shows something, above what the screen shows.
        if (ui::viewText(over).empty()) return nullptr;
        for (size_t below = 0; below < k; ++below)
            if (!ui::viewText(*parts[below]).empty()) return parts[k];
        return nullptr;
    }
    return nullptr;
}

}  // namespace

std::string screenOnTop(ui::UIDriver& driver) {
    std::vector<std::string> lines;
    std::istringstream in(ui::screenText());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The driver lists the screens in view bottom first, each from its head line
    // to the next unindented one; what follows the last one (alerts, toasts, the
    // overlay) lies over it.
    size_t first = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (startsWith(lines[i], "Screen")) first = i;
    size_t body = first + 1;
    while (body < lines.size() && startsWith(lines[body], " ")) ++body;
    std::vector<std::string> shown(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
    if (first < lines.size() && startsWith(lines[first], "Screen")) {
        if (auto over = coveringView(driver)) {
            // The screen's head, then only what is laid over it.
            shown = {lines[first]};
            std::istringstream covering(ui::viewText(*over, 1));
            for (std::string line; std::getline(covering, line);) shown.push_back(line);
            shown.insert(shown.end(), lines.begin() + static_cast<std::ptrdiff_t>(body), lines.end());
        }
    }
    std::string out;
    for (const auto& line : shown)
        if (auto person = inPersonWords(line)) out += *person + "\n";
    return out;
}

std::string screenBelow(ui::UIDriver& driver) {
    std::vector<std::string> lines;
    std::istringstream in(ui::screenText());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The driver's screens in view, bottom first.
    std::vector<size_t> heads;
    for (size_t i = 0; i < lines.size(); ++i)
        if (startsWith(lines[i], "Screen")) heads.push_back(i);
    if (heads.empty()) return "";
    std::vector<std::string> shown;
    if (auto over = coveringView(driver)) {
        // A sheet laid over the top screen's own view: the screen without it.
        shown.push_back(lines[heads.back()]);
        for (const auto& part : driver.topViewController()->viewIfLoaded()->subviews()) {
            if (part == over) break;
            std::istringstream text(ui::viewText(*part, 1));
            for (std::string line; std::getline(text, line);) shown.push_back(line);
        }
    } else if (heads.size() >= 2) {
        // A screen presented over another that stays in view: the one before the last.
        shown.assign(lines.begin() + static_cast<std::ptrdiff_t>(heads[heads.size() - 2]),
                     lines.begin() + static_cast<std::ptrdiff_t>(heads.back()));
    }
    std::string out;
    for (const auto& line : shown)
        if (auto person = inPersonWords(line)) out += *person + "\n";
    return out;
}

std::string screenHead(const std::string& rendered) {
    std::vector<std::string> lines;
    std::istringstream in(rendered);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    static const std::regex titled = driverPattern(R"re((Screen|Alert) "([^"]*)".*)re"),
                            page = driverPattern(R"re( *Web page "([^"]*)".*)re");
    // An alert over the screen is answered first.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (startsWith(*it, "Alert")) {
            std::smatch m;
            return std::regex_match(*it, m, titled) ? "the alert \"" + m[2].str() + "\"" : "an alert";
        }
    size_t at = lines.size();
    for (size_t i = 0; i < lines.size(); ++i)
        if (startsWith(lines[i], "Screen")) at = i;
    if (at == lines.size()) return "";
    if (std::smatch m; std::regex_match(lines[at], m, titled)) return "the screen \"" + m[2].str() + "\"";
    // A screen without a title reads as its first words (its heading, the page laid over it).
    for (size_t i = at + 1; i < lines.size() && startsWith(lines[i], " "); ++i) {
        if (std::smatch m; std::regex_match(lines[i], m, page)) return "the page \"" + m[1].str() + "\"";
        const std::string text = lines[i].substr(lines[i].find_first_not_of(' '));
        bool control = false;
        for (const char* kind : {"[", "Field", "- ", "Picker:", "Segments:", "Switch", "(•)", "( )", "Busy"})
            control = control || startsWith(text, kind);
        if (!control) return "the screen \"" + text + "\"";
    }
    return "the screen";
}

}  // namespace zidedova::host
