#include "zidedova/platform/ui/WebPage.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/WebRequestSettings.h"
#include "zidedova/platform/ui/WebView.h"

namespace zidedova::ui {

namespace {

constexpr size_t maximumConsoleMessages = 200;

std::string pageLower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool isScriptType(const std::optional<std::string>& type) {
    if (!type) return true;
    auto t = pageLower(*type);
    return t.empty() || t == "text/javascript" || t == "application/javascript" || t == "application/x-javascript" ||
           t == "text/ecmascript" || t == "application/ecmascript";
}

// `document.body.style.<name> = '<value>'`: the one script a host runs on
// every page it shows (the name and the value, or nothing for any other script).
std::optional<std::pair<std::string, std::string>> bodyStyleAssignment(std::string_view script) {
    auto skipSpace = [&] {
        while (!script.empty() && std::isspace(static_cast<unsigned char>(script.front()))) script.remove_prefix(1);
    };
    auto isNameChar = [](char c, bool first) {
        return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$' ||
               (!first && std::isdigit(static_cast<unsigned char>(c)));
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

double timeoutOf(const WebView& web) {
    return web.loadedRequests().empty() ? 60 : web.loadedRequests().back().timeoutInterval;
}

// A run of twelve or more digits (a card number, with or without spaces) keeps its last four.
std::string maskedDigits(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t end = i, digits = 0;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                     ((text[end] == ' ' || text[end] == '-') && end + 1 < text.size() &&
                                      std::isdigit(static_cast<unsigned char>(text[end + 1]))))) {
            if (std::isdigit(static_cast<unsigned char>(text[end]))) ++digits;
            ++end;
        }
        std::string run = text.substr(i, end - i);
        if (digits >= 12) {
            std::string last;
            for (size_t k = run.size(); k-- > 0 && last.size() < 4;)
                if (std::isdigit(static_cast<unsigned char>(run[k]))) last.insert(last.begin(), run[k]);
            out += "••••" + last;
        } else {
            out += run;
        }
        i = end;
    }
    return out;
}

}  // namespace

WebPage::WebPage(std::weak_ptr<View> webView, std::string url, WebDOM dom, ScriptFetcher fetcher)
    : webView_(std::move(webView)), url_(std::move(url)), dom_(std::move(dom)), fetcher_(std::move(fetcher)) {}

WebPage::~WebPage() = default;

std::shared_ptr<WebPage> WebPage::make(std::weak_ptr<View> webView, std::string url, const std::string& html,
                                       bool scripting, WebScriptLimits limits, ScriptFetcher fetcher) {
    std::shared_ptr<WebPage> page(
        new WebPage(std::move(webView), std::move(url), WebDOM::parse(html, scripting), std::move(fetcher)));
    page->scripting_ = scripting;
    page->limits_ = limits;
    if (scripting) {
        for (int script : page->dom_.byTag("script")) {
            if (!isScriptType(page->dom_.attribute(script, "type"))) continue;
            bool external = page->dom_.hasAttribute(script, "src");
            bool later =
                external && (page->dom_.hasAttribute(script, "defer") || page->dom_.hasAttribute(script, "async"));
            (later ? page->deferred_ : page->parsing_).push_back(script);
        }
        // A page with nothing to run starts no engine unless the host evaluates something on it.
        if (!page->parsing_.empty() || !page->deferred_.empty() || !page->dom_.handlerTypes().empty())
            page->startScripts();
    }
    page->refresh();
    return page;
}

void WebPage::start(std::function<void()> loaded) {
    loaded_ = std::move(loaded);
    position_ = 0;
    next();
}

// Runs the scripts in order from position_; a `src` script waits for its fetch.
void WebPage::next() {
    auto keepAlive = shared_from_this();
    size_t total = parsing_.size() + deferred_.size();
    while (scripts_ && position_ < total) {
        bool parsing = position_ < parsing_.size();
        int script = parsing ? parsing_[position_] : deferred_[position_ - parsing_.size()];
        if (parsing) {
            // What a script read during parsing sees: itself and what came before it.
            const auto& children = dom_.node(script).children;
            dom_.setReadLimit(static_cast<size_t>(children.empty() ? script : children.back()) + 1);
        } else {
            dom_.setReadLimit(static_cast<size_t>(-1));
        }
        if (position_ == parsing_.size()) scripts_->setReadyState("interactive");
        ++position_;
        if (auto src = dom_.attribute(script, "src")) {
            std::string address = HTTPWebEngine::resolve(url_, *src);
            if (!fetcher_) continue;
            waiting_ = true;
            std::weak_ptr<WebPage> weak = weak_from_this();
            fetcher_(address, [weak, script](std::optional<std::string> body, std::string failure) {
                auto self = weak.lock();
                if (!self || !self->waiting_) return;
                self->waiting_ = false;
                if (body)
                    self->runScript(script, *body);
                else
                    self->consoleMessage("error", "a script of the page could not be loaded: " + failure);
                self->next();
            });
            return;
        }
        runScript(script, dom_.textContent(script));
    }
    dom_.setReadLimit(static_cast<size_t>(-1));
    if (scripts_) {
        if (parsing_.size() == total) scripts_->setReadyState("interactive");
        scripts_->documentEvent("DOMContentLoaded");
        scripts_->setReadyState("complete");
        scripts_->documentEvent("load");
    }
    refresh();
    if (auto loaded = std::move(loaded_)) {
        loaded_ = nullptr;
        loaded();
    }
}

void WebPage::runScript(int element, const std::string& source) {
    if (!scripts_) return;
    scripts_->run(source, "script " + std::to_string(element));
    refresh();
}

void WebPage::refresh() { document_ = dom_.viewDocument(); }

void WebPage::type(int element, const std::string& value, bool last) {
    dom_.setValue(element, value);
    if (scripts_) {
        scripts_->typed(element, last);
        refresh();
        return;
    }
    // Nothing but the field's value changed: a keystroke does not read the whole page again.
    for (auto& form : document_.forms)
        for (auto& input : form.inputs)
            if (input.element == element) input.value = dom_.value(element);
}

void WebPage::press(int element) {
    auto keepAlive = shared_from_this();
    if (scripts_) {
        scripts_->press(element);
    } else if (auto form = dom_.formOf(element)) {
        auto type =
            pageLower(dom_.attribute(element, "type").value_or(dom_.node(element).tag == "button" ? "submit" : ""));
        if (type == "submit" || type == "image") submitForm(*form, element);
    }
    refresh();
}

void WebPage::startScripts() {
    scripts_ = std::make_unique<WebPageScripts>(dom_, static_cast<WebPageScripts::Host&>(*this), limits_);
}

std::optional<std::string> WebPage::evaluate(const std::string& script, std::optional<std::string>* error) {
    if (!scripts_ && scripting_) {
        // Done as the engine would do it, without starting a heap and its
        // prelude for one declaration.
        auto body = dom_.firstElement("body");
        if (auto assignment = bodyStyleAssignment(script); assignment && body) {
            dom_.setStyleProperty(*body, WebDOM::cssPropertyName(assignment->first), assignment->second);
            if (error) error->reset();
            refresh();
            return assignment->second;
        }
        startScripts();
        scripts_->setReadyState("complete");
    }
    if (!scripts_) return std::nullopt;
    auto result = scripts_->evaluate(script);
    if (error) *error = scripts_->evaluationError();
    refresh();
    return result;
}

std::optional<std::string> WebPage::scriptsStopped() const { return scripts_ ? scripts_->stopped() : std::nullopt; }

std::optional<std::string> WebPage::scriptError() const { return scripts_ ? scripts_->error() : std::nullopt; }

void WebPage::navigate(const std::string& url, bool) {
    auto web = std::static_pointer_cast<WebView>(webView_.lock());
    if (!web || web->page().get() != this) return;
    URLRequest request;
    request.url = HTTPWebEngine::resolve(url_, url);
    request.timeoutInterval = timeoutOf(*web);
    schedule({request, false});
}

void WebPage::submitForm(int form, std::optional<int> submitter) {
    auto web = std::static_pointer_cast<WebView>(webView_.lock());
    if (!web || web->page().get() != this) return;
    auto method = pageLower(dom_.attribute(form, "method").value_or(""));
    schedule({WebView::formRequest(url_, dom_.attribute(form, "action").value_or(""), method == "post" ? "post" : "get",
                                   dom_.formData(form, submitter), timeoutOf(*web)),
              true});
}

void WebPage::schedule(PendingNavigation navigation) {
    bool scheduled = pending_.has_value();
    pending_ = std::move(navigation);
    if (scheduled) return;
    std::weak_ptr<WebPage> weak = weak_from_this();
    runOnMainQueue([weak] {
        auto self = weak.lock();
        if (!self || !self->pending_) return;
        auto navigation = std::move(*self->pending_);
        self->pending_.reset();
        auto web = std::static_pointer_cast<WebView>(self->webView_.lock());
        // A page whose scripts were stopped goes nowhere: what they asked for last may be half done.
        if (!web || web->page() != self || self->scriptsStopped()) return;
        if (navigation.form)
            web->submitRequest(navigation.request);
        else
            web->load(navigation.request);
    });
}

void WebPage::setTimer(int id, double seconds) {
    // A page that sets timers without end gets no more than this many at once.
    constexpr size_t maximumTimers = 1000;
    if (timers_ >= maximumTimers) return;
    ++timers_;
    std::weak_ptr<WebPage> weak = weak_from_this();
    dispatch::MainQueue::main().asyncAfter(seconds, [weak, id] {
        auto self = weak.lock();
        if (!self) return;
        --self->timers_;
        if (!self->scripts_) return;
        self->scripts_->fireTimer(id);
        self->refresh();
    });
}

void WebPage::consoleMessage(const std::string& level, const std::string& text) {
    if (console_.size() >= maximumConsoleMessages) return;
    // What a person typed into a secret field (a password, a one-time code) never reaches the log.
    std::string line = text;
    for (const auto& form : document_.forms) {
        for (const auto& input : form.inputs) {
            if (!input.isSecret() || input.value.empty()) continue;
            for (size_t at = line.find(input.value); at != std::string::npos; at = line.find(input.value, at))
                line.replace(at, input.value.size(), "•••");
        }
    }
    console_.push_back(level + ": " + maskedDigits(line));
}

// Sent as the view's pages are (the host's CA file, reply limit and timeout);
// the answer reaches the scripts from the main queue, as the session delivers it.
void WebPage::request(int id, const std::string& method, const std::string& url,
                      const std::vector<std::pair<std::string, std::string>>& headers, const std::string& body) {
    // A page no longer shown asks nothing more of its server.
    auto web = std::static_pointer_cast<WebView>(webView_.lock());
    if (!web || web->page().get() != this) return;
    net::Request http;
    http.url = url;
    static const std::pair<const char*, net::HTTPMethod> methods[] = {
        {"GET", net::HTTPMethod::get}, {"HEAD", net::HTTPMethod::head},   {"POST", net::HTTPMethod::post},
        {"PUT", net::HTTPMethod::put}, {"PATCH", net::HTTPMethod::patch}, {"DELETE", net::HTTPMethod::delete_}};
    for (const auto& [name, value] : methods)
        if (method == name) http.method = value;
    for (const auto& [name, value] : headers) http.headers.append(name, value);
    if (http.method != net::HTTPMethod::get && http.method != net::HTTPMethod::head) http.body = body;
    http.timeoutInterval = timeoutOf(*web);
    applyWebRequestSettings(http);
    std::weak_ptr<WebPage> weak = weak_from_this();
    net::Session::shared()
        .start(std::move(http),
               [weak, id](net::Response response) {
                   auto self = weak.lock();
                   if (!self || !self->scripts_) return;
                   WebPageScripts::Reply reply;
                   if (response.error) {
                       reply.failure = response.error->description.empty() ? std::string("the request failed")
                                                                           : response.error->description;
                   } else {
                       reply.status = response.response ? response.response->statusCode : 0;
                       if (response.response)
                           for (const auto& header : response.response->headers)
                               reply.headers.emplace_back(header.name, header.value);
                       reply.body = std::move(response.data).value_or("");
                   }
                   self->scripts_->reply(id, reply);
                   self->refresh();
               })
        .detach();
}

}  // namespace zidedova::ui
