/*
 * Keeps one page's element tree, an optional script engine and a pending report for the web view's
 * side. The constructor parses the markup and sorts content scripts into a parsing list and a
 * deferred list (external scripts marked defer or async). It creates the engine only when there is
 * something to run. start() walks both lists through next(), which pauses at each `src` script
 * until fetched() delivers its body. What the engine asks for through the private Host calls, and
 * each fetch or note, goes into out_, which report() hands over and clears.
 */
#include "zidedova/platform/web/WebPageContent.h"

#include <string_view>
#include <utility>

#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/web/WebRequest.h"

namespace zidedova::ui {

namespace {

// A missing or empty `type` counts as script, and case is ignored, so `TEXT/JavaScript` runs.
// `module`, or a type with parameters such as `text/javascript; charset=utf-8`, does not match,
// and such elements go into neither list.
bool isContentScriptType(const std::optional<std::string>& type) {
    if (!type) return true;
    auto t = foundation::asciiLowercased(*type);
    return t.empty() || t == "text/javascript" || t == "application/javascript" || t == "application/x-javascript" ||
           t == "text/ecmascript" || t == "application/ecmascript";
}

}  // namespace

// Accepts one statement and nothing else: optional ASCII space around it, at most one `;`, and a
// quoted value with no backslash or line break. `  document.body.style.backgroundColor = "red";`
// gives ("backgroundColor", "red"). `document.body.style.color = 'a\'b'`, or any code after the
// statement, gives nothing, so evaluate() hands such scripts to the engine.
std::optional<std::pair<std::string, std::string>> bodyStyleAssignment(std::string_view script) {
    auto skipSpace = [&] {
        while (!script.empty() && foundation::isAsciiSpace(script.front())) script.remove_prefix(1);
    };
    auto isNameChar = [](char c, bool first) {
        return foundation::isAsciiAlpha(c) || c == '_' || c == '$' || (!first && foundation::isAsciiDigit(c));
    };
    skipSpace();
    constexpr std::string_view prefix = "document.body.style.";
    if (!script.starts_with(prefix)) return std::nullopt;
    script.remove_prefix(prefix.size());
    size_t length = 0;
    while (length < script.size() && isNameChar(script[length], length == 0)) ++length;
    if (length == 0) return std::nullopt;
    std::string name(script.substr(0, length));
    script.remove_prefix(length);
    skipSpace();
    if (script.empty() || script.front() != '=') return std::nullopt;
    script.remove_prefix(1);
    skipSpace();
    if (script.empty() || (script.front() != '\'' && script.front() != '"')) return std::nullopt;
    char quote = script.front();
    // The search looks for the closing quote, a backslash and both line breaks at once, starting
    // after the opening quote, so the first hit decides. Only the quote is accepted, so escapes
    // and multi-line strings are refused rather than misread. An empty `''` finds the quote at 1
    // and yields "".
    auto end = script.find_first_of(std::string{quote, '\\', '\n', '\r'}, 1);
    if (end == std::string_view::npos || script[end] != quote) return std::nullopt;
    std::string value(script.substr(1, end - 1));
    script.remove_prefix(end + 1);
    skipSpace();
    if (!script.empty() && script.front() == ';') script.remove_prefix(1);
    skipSpace();
    if (!script.empty()) return std::nullopt;
    return std::pair{std::move(name), std::move(value)};
}

WebPageContent::WebPageContent(std::string url, const std::string& html, bool scripting, WebScriptLimits limits)
    : url_(std::move(url)), dom_(WebDOM::parse(html, scripting)), scripting_(scripting), limits_(limits) {
    // A page cut at the node bound has lost what came after (its form, perhaps):
    // it cannot be trusted to work, and its scripts never start.
    cut_ = dom_.size() >= WebDOM::maximumNodes;
    // With cut_ set, no engine is created, so start() marks the page loaded at once and evaluate()
    // returns nothing.
    if (cut_) return;
    if (scripting) {
        for (int script : dom_.byTag("script")) {
            if (!isContentScriptType(dom_.attribute(script, "type"))) continue;
            bool external = dom_.hasAttribute(script, "src");
            // Only external scripts are put off; an inline script with `defer` still runs in
            // parsing order.
            bool later = external && (dom_.hasAttribute(script, "defer") || dom_.hasAttribute(script, "async"));
            (later ? deferred_ : parsing_).push_back(script);
        }
        // A page with nothing to run starts no engine unless the host evaluates something on it.
        if (!parsing_.empty() || !deferred_.empty() || !dom_.handlerTypes().empty()) startScripts();
    }
}

WebPageContent::~WebPageContent() = default;

void WebPageContent::start() {
    position_ = 0;
    next();
}

// Runs the scripts in order from position_; a `src` script waits for its fetch.
void WebPageContent::next() {
    size_t total = parsing_.size() + deferred_.size();
    while (scripts_ && position_ < total) {
        // Positions below parsing_.size() index parsing_ and the rest index deferred_. With two
        // parsing scripts and one deferred, position 2 picks deferred_[0].
        bool parsing = position_ < parsing_.size();
        int script = parsing ? parsing_[position_] : deferred_[position_ - parsing_.size()];
        if (parsing) {
            // What a script read during parsing sees: itself and what came before it.
            const auto& children = dom_.node(script).children;
            // Hides nodes numbered after the script's last child, or after the script itself when
            // it has none. A script numbered 12 whose text is node 13 gets a limit of 14.
            dom_.setReadLimit(static_cast<size_t>(children.empty() ? script : children.back()) + 1);
        } else {
            dom_.setReadLimit(static_cast<size_t>(-1));
        }
        if (position_ == parsing_.size()) scripts_->setReadyState("interactive");
        // Advanced before a possible pause, so the next() called from fetched() resumes with the
        // following script instead of fetching this one again.
        ++position_;
        if (auto src = dom_.attribute(script, "src")) {
            waitingFor_ = script;
            out_.fetch = resolveWebAddress(url_, *src);
            return;
        }
        runScript(script, dom_.textContent(script));
    }
    dom_.setReadLimit(static_cast<size_t>(-1));
    if (scripts_) {
        // Needed for pages with no deferred scripts, where the check inside the loop can never
        // match, so the document still passes through interactive before DOMContentLoaded.
        if (parsing_.size() == total) scripts_->setReadyState("interactive");
        scripts_->documentEvent("DOMContentLoaded");
        scripts_->setReadyState("complete");
        scripts_->documentEvent("load");
    }
    loaded_ = true;
}

void WebPageContent::fetched(const std::optional<std::string>& body, const std::string& failure) {
    // Nothing is awaited, so a second or late delivery cannot run a script twice or advance the
    // walk.
    if (waitingFor_ < 0) return;
    int script = waitingFor_;
    waitingFor_ = -1;
    // A failed fetch only adds a note; the scripts after it still run.
    if (body)
        runScript(script, *body);
    else
        out_.notes.push_back("error: a script of the page could not be loaded: " + failure);
    next();
}

void WebPageContent::runScript(int element, const std::string& source) {
    if (!scripts_) return;
    scripts_->run(source, "script " + std::to_string(element));
}

void WebPageContent::type(int element, const std::vector<std::string>& values, bool last) {
    // The first value is always written. From the second on, a field taken out of the document or
    // a stopped engine ends the typing, and then no change is flagged. For {"a", "ab"} with last
    // set, "a" gets input only and "ab" gets input and change.
    for (size_t i = 0; i < values.size(); ++i) {
        // The page's scripts may take the field away between keystrokes.
        if (i > 0 && (!dom_.isConnected(element) || (scripts_ && scripts_->stopped()))) break;
        dom_.setValue(element, values[i]);
        if (scripts_) scripts_->typed(element, last && i + 1 == values.size());
    }
}

void WebPageContent::press(int element) {
    if (scripts_) {
        scripts_->press(element);
    } else if (auto form = dom_.formOf(element)) {
        // Without scripts, only a form's submit control does anything. A <button> with no type
        // counts as submit; an <input> with no type does not.
        auto type = foundation::asciiLowercased(
            dom_.attribute(element, "type").value_or(dom_.node(element).tag == "button" ? "submit" : ""));
        if (type == "submit" || type == "image") submitForm(*form, element);
    }
}

void WebPageContent::startScripts() {
    scripts_ = std::make_unique<WebPageScripts>(dom_, static_cast<WebPageScripts::Host&>(*this), limits_);
}

void WebPageContent::evaluate(const std::string& script) {
    out_.result.reset();
    out_.evaluationError.reset();
    if (cut_) return;
    // An engine is missing here only when the page had nothing to run. The body style assignment
    // is then applied directly. Anything else, or a page without a body, starts the engine with
    // the document already complete.
    if (!scripts_ && scripting_) {
        // Done as the engine would do it, without starting a heap and its
        // prelude for one declaration.
        auto body = dom_.firstElement("body");
        if (auto assignment = bodyStyleAssignment(script); assignment && body) {
            dom_.setStyleProperty(*body, WebDOM::cssPropertyName(assignment->first), assignment->second);
            out_.result = assignment->second;
            return;
        }
        startScripts();
        scripts_->setReadyState("complete");
    }
    if (!scripts_) return;
    out_.result = scripts_->evaluate(script);
    out_.evaluationError = scripts_->evaluationError();
}

void WebPageContent::reply(int id, const WebPageScripts::Reply& reply) {
    if (scripts_) scripts_->reply(id, reply);
}

void WebPageContent::request(int id, const std::string& method, const std::string& url,
                             const std::vector<std::pair<std::string, std::string>>& headers,
                             const std::string& body) {
    out_.requests.push_back({id, method, url, headers, body});
}

void WebPageContent::fireTimer(int id) {
    if (scripts_) scripts_->fireTimer(id);
}

WebPageReport WebPageContent::report() {
    WebPageReport report = std::move(out_);
    out_ = {};
    // reported_ starts empty, so the first report always carries the document; later reports carry
    // it only when the change count moved.
    if (reported_ != dom_.changes()) {
        report.document = dom_.viewDocument();
        reported_ = dom_.changes();
    }
    report.runsScripts = scripts_ != nullptr;
    report.loaded = loaded_;
    if (cut_) report.stopped = "the page is larger than this web view reads";
    if (scripts_) {
        if (scripts_->stopped()) report.stopped = scripts_->stopped();
        report.error = scripts_->error();
    }
    return report;
}

void WebPageContent::navigate(const std::string& url, bool) {
    // A later navigation before the web view's side sends this one replaces it, as in a browser.
    URLRequest request;
    request.url = resolveWebAddress(url_, url);
    out_.navigation = std::move(request);
    out_.form = false;
}

void WebPageContent::submitForm(int form, std::optional<int> submitter) {
    // Any method other than a case-insensitive `post`, including none, submits as get.
    auto method = foundation::asciiLowercased(dom_.attribute(form, "method").value_or(""));
    out_.navigation = webFormRequest(url_, dom_.attribute(form, "action").value_or(""),
                                           method == "post" ? "post" : "get", dom_.formData(form, submitter), 60);
    out_.form = true;
}

void WebPageContent::setTimer(int id, double seconds) { out_.timers.emplace_back(id, seconds); }

}  // namespace zidedova::ui
