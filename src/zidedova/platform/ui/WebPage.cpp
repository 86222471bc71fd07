#include "zidedova/platform/ui/WebPage.h"

#include <utility>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/Session.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/web/WebDOM.h"
#include "zidedova/platform/web/WebPageContent.h"
#include "zidedova/platform/web/WebRequestSettings.h"

namespace zidedova::ui {

namespace {

constexpr size_t maximumNotes = 200;

double timeoutOf(const WebView& web) {
    return web.loadedRequests().empty() ? 60 : web.loadedRequests().back().timeoutInterval;
}

uint64_t nextPageId() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace

WebPage::WebPage(std::weak_ptr<View> webView, std::string url, bool scripting, WebScriptLimits limits,
                 ScriptFetcher fetcher)
    : webView_(std::move(webView)),
      id_(nextPageId()),
      budget_(std::make_shared<WebPageProcess::Budget>(
          WebPageProcess::Budget{limits.secondsPerPage, limits.secondsPerPage})),
      url_(std::move(url)),
      scripting_(scripting),
      limits_(limits),
      fetcher_(std::move(fetcher)) {}

WebPage::~WebPage() {
    // A page nobody shows any more has nothing left to wait for.
    if (calls_ > 0) WebPageProcess::shared().abandon(id_);
    WebPageCall close;
    close.kind = WebPageCall::Kind::close;
    close.page = id_;
    WebPageProcess::shared().call(close, nullptr, {});
}

std::shared_ptr<WebPage> WebPage::make(std::weak_ptr<View> webView, std::string url, const std::string& html,
                                       bool scripting, WebScriptLimits limits, ScriptFetcher fetcher) {
    std::shared_ptr<WebPage> page(new WebPage(std::move(webView), url, scripting, limits, std::move(fetcher)));
    // Read with its start, as one call into the page process.
    page->open_.kind = WebPageCall::Kind::open;
    page->open_.text = std::move(url);
    page->open_.html = html;
    page->open_.flag = scripting;
    page->open_.limits = limits;
    return page;
}

void WebPage::start(std::function<void()> loaded, std::function<void(const std::string&)> failed) {
    loaded_ = std::move(loaded);
    failed_ = std::move(failed);
    // A process that ends while the page is shown ends the page, whether or not a call is under way.
    WebPageProcess::shared().watch(id_, [weak = weak_from_this()](const std::string& why) {
        if (auto self = weak.lock()) self->end(why);
    });
    send(std::exchange(open_, {}));
}

void WebPage::send(WebPageCall call, std::function<void(const WebPageReport*)> then) {
    if (stopped_) {
        if (then) then(nullptr);
        return;
    }
    call.page = id_;
    ++calls_;
    std::weak_ptr<WebPage> weak = weak_from_this();
    WebPageProcess::shared().call(
        call, budget_, [weak, then = std::move(then)](std::optional<WebPageReport> report, std::string why) {
            auto self = weak.lock();
            if (!self) return;
            --self->calls_;
            if (!report) {
                self->end(why);
                if (then) then(nullptr);
                return;
            }
            self->apply(*report);
            if (then) then(&*report);
        });
}

void WebPage::apply(const WebPageReport& report) {
    auto keepAlive = shared_from_this();
    if (report.document) document_ = *report.document;
    read_ = true;
    runsScripts_ = report.runsScripts;
    error_ = report.error;
    for (const auto& note : report.notes)
        if (console_.size() < maximumNotes) console_.push_back(note);
    if (report.stopped) {
        end(*report.stopped);
        return;
    }
    for (const auto& [id, seconds] : report.timers) setTimer(id, seconds);
    for (const auto& request : report.requests) this->request(request);
    if (report.navigation) schedule({*report.navigation, report.form});
    if (report.fetch) {
        auto answer = [weak = weak_from_this()](std::optional<std::string> body, std::string failure) {
            auto self = weak.lock();
            if (!self) return;
            WebPageCall call;
            call.kind = WebPageCall::Kind::fetched;
            call.flag = body.has_value();
            call.text = body ? std::move(*body) : std::move(failure);
            self->send(std::move(call));
        };
        if (fetcher_)
            fetcher_(*report.fetch, std::move(answer));
        else
            answer(std::nullopt, "no way to fetch it");
    }
    if (report.loaded && loaded_) {
        auto loaded = std::move(loaded_);
        loaded_ = nullptr;
        loaded();
    }
}

void WebPage::end(const std::string& why) {
    if (!stopped_) stopped_ = why;
    // What the page asked for last may be half done: it goes nowhere.
    pending_.reset();
    loaded_ = nullptr;
    if (auto failed = std::move(failed_)) {
        failed_ = nullptr;
        failed(*stopped_);
    }
}

bool WebPage::holds() const { return read_ && !runsScripts_ && calls_ == 0 && !stopped_; }

bool WebPage::hold(WebPageCall& call) {
    call.page = id_;
    return WebPageProcess::shared().hold(call);
}

void WebPage::type(int element, std::vector<std::string> values, bool last) {
    WebPageCall call;
    call.kind = WebPageCall::Kind::type;
    call.element = element;
    call.keystrokes = std::move(values);
    call.flag = last;
    if (holds() && !call.keystrokes.empty()) {
        // No script hears a keystroke here: the field shows the text at once,
        // and the page has it before anything else happens in it.
        for (auto& form : document_.forms)
            for (auto& input : form.inputs)
                if (input.element == element) input.value = call.keystrokes.back();
        if (hold(call)) return;
    }
    send(std::move(call));
}

void WebPage::press(int element) {
    WebPageCall call;
    call.kind = WebPageCall::Kind::press;
    call.element = element;
    send(std::move(call));
}

void WebPage::evaluate(const std::string& script,
                       std::function<void(std::optional<std::string>, std::optional<std::string>)> done) {
    WebPageCall call;
    call.kind = WebPageCall::Kind::evaluate;
    call.text = script;
    // A style nobody reads (it hides nothing) and nobody waits on changes nothing until the page's next call.
    if (!done && holds()) {
        auto assignment = bodyStyleAssignment(script);
        if (assignment && WebDOM::cssPropertyName(assignment->first) != "display" && hold(call)) return;
    }
    send(std::move(call), [weak = weak_from_this(), done = std::move(done)](const WebPageReport* report) {
        if (!done) return;
        if (report) return done(report->result, report->evaluationError);
        auto self = weak.lock();
        done(std::nullopt, self && self->stopped_ ? self->stopped_ : std::optional<std::string>("the page is gone"));
    });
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
        if (!web || web->page() != self || self->stopped_) return;
        navigation.request.timeoutInterval = timeoutOf(*web);
        // Whatever the page process reports, a page sets no header a browser sets itself.
        std::erase_if(navigation.request.httpHeaderFields,
                      [](const auto& header) { return !isPageRequestHeader(header.first, header.second); });
        if (!web->navigateForPage(navigation.request, navigation.form))
            self->end("the page kept sending itself elsewhere without the person acting and was stopped");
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
        if (self->stopped_ || !self->runsScripts_) return;
        WebPageCall call;
        call.kind = WebPageCall::Kind::timer;
        call.element = id;
        self->send(std::move(call));
    });
}

// A request of the page's scripts, sent as the view's pages are (the host's
// CA file, reply limit and timeout); the answer goes back to the scripts.
void WebPage::request(const WebPageReport::Request& request) {
    // A page no longer shown asks nothing more of its server.
    auto web = std::static_pointer_cast<WebView>(webView_.lock());
    if (!web || web->page().get() != this) return;
    if (!isPageRequestAllowed(url_, request.method, request.url, request.headers)) {
        // The page process checked it already: one that reports it anyway is not to be trusted with the session.
        WebPageCall call;
        call.kind = WebPageCall::Kind::reply;
        call.element = request.id;
        call.reply.failure = "the page's request to another server was refused";
        std::weak_ptr<WebPage> weak = weak_from_this();
        runOnMainQueue([weak, call = std::move(call)]() mutable {
            if (auto self = weak.lock(); self && !self->stopped_) self->send(std::move(call));
        });
        return;
    }
    net::Request http;
    http.url = request.url;
    // The scripts asked for one of the methods a page may use.
    http.method = *net::methodNamed(request.method);
    for (const auto& [name, value] : request.headers) http.headers.append(name, value);
    if (http.method != net::HTTPMethod::get && http.method != net::HTTPMethod::head) http.body = request.body;
    http.timeoutInterval = timeoutOf(*web);
    applyWebRequestSettings(http);
    std::weak_ptr<WebPage> weak = weak_from_this();
    net::Session::shared()
        .start(std::move(http),
               [weak, id = request.id](net::Response response) {
                   auto self = weak.lock();
                   if (!self || self->stopped_) return;
                   WebPageCall call;
                   call.kind = WebPageCall::Kind::reply;
                   call.element = id;
                   auto& reply = call.reply;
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
                   self->send(std::move(call));
               })
        .detach();
}

}  // namespace zidedova::ui
