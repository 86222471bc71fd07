/*
 * Tests how the web view runs a page's scripts: a page is served from a local test server, the
 * main queue is pumped, and the test checks the page's document model, the delegate's event log,
 * the server's recorded requests and the screen text. Each test builds a ScriptPageFixture, which
 * turns on method logging and sets script limits of 0.3 s and 8 MB; its destructor resets them, so
 * a looser bound set inside one test does not reach the next. Timers follow the UI clock, moved by
 * `advance` and run by `drain`, not by real waiting. Form filling and submission go through the UI
 * driver, which either accepts an action or refuses it with a reason that the tests match as text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/platform/ui/WebPageFixture.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/web/WebPageProcess.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// Fixture for script tests; the limits it sets are the source of the "0.3 s" and "8 MB" phrases
// the refusal messages are matched against.
struct ScriptPageFixture : test::WebPageFixture {
    ScriptPageFixture() {
        // Makes each logged event carry the HTTP method, which is why expected events read like
        // "policy GET /done?step=2".
        log->withMethods = true;
        HTTPWebEngine::setScriptLimits({0.3, 8 * 1024 * 1024});
    }
    // Passes default-constructed limits, so the 2.0 s or 30 s bounds some tests set stay within
    // that test.
    ~ScriptPageFixture() { HTTPWebEngine::setScriptLimits({}); }

    // Pumps the main queue until the view stops loading, with a bound of 10; returns false if the
    // bound is reached first.
    bool settled() {
        return ui.pump().runUntil([&] { return !web->isLoading(); }, 10);
    }
    // Gives an empty list while the view has no document, so comparisons need no null check.
    std::vector<std::string> texts() const {
        return web->document() ? web->document()->texts : std::vector<std::string>{};
    }
};

}  // namespace

// One page exercises the DOM queries a payment page uses; each step is appended to `steps` and
// written to #out by onload, so the first expected text traces the whole run.
TEST(WebScripts, ScriptsReadAndChangeThePageThroughItsDocumentModel) {
    ScriptPageFixture f;
    ASSERT_TRUE(f.open("/model", R"html(<html><head><title>Bank</title>
<script>var early = document.forms.length + ',' + (document.getElementById('code') === null);</script></head>
<body onload="loaded()"><p id="out"></p><p id="gone" style="display: none">hidden at first</p>
<form name="pay" id="payForm" method="post" action="/next">
  <input type="hidden" name="MD" value="m-1"><input type="text" id="code" name="otp" class="big code" value="12">
  <input type="checkbox" name="keep" checked><button type="submit" name="go">Send</button>
</form>
<script>
var steps = [];
function add(x) { steps.push(x); }
add(early);
var form = document.forms[0];
add(form === document.forms.pay && form === document.pay && form === document.getElementById('payForm'));
add(form.elements.length + ' ' + form.elements.MD.value + ' ' + form.otp.value + ' ' + form.method);
add(document.getElementsByName('otp')[0].type + ' ' + document.getElementsByTagName('INPUT').length);
add(document.querySelector('form#payForm input[type=hidden]').name + ' ' + document.querySelectorAll('.code, button').length);
add(document.querySelector('input.big.code') === form.otp);
form.otp.value = '654321';
form.otp.setAttribute('maxlength', '6');
document.getElementById('gone').style.display = 'block';
document.title = 'Bank: confirm';
add(document.readyState + ' ' + typeof setTimeout + ' ' + location.pathname);
function loaded() { add(document.readyState); document.getElementById('out').textContent = steps.join(' | '); }
</script></body></html>)html"));

    // Traced: "0,true" because the head script runs before the form is parsed. "4 m-1 12 post"
    // counts hidden, text, checkbox and button. "text 3" shows the tag-name lookup ignoring case.
    // "MD 2" comes from the text input and the button matching ".code, button". "loading" is read
    // inside the inline script and "complete" inside onload. The second text is present only
    // because the script set display to block.
    EXPECT_EQ(f.texts(),
              (std::vector<std::string>{
                  "0,true | true | 4 m-1 12 post | text 3 | MD 2 | true | loading function /model | complete",
                  "hidden at first"}));
    EXPECT_EQ(f.web->document()->title, "Bank: confirm");
    // The button is one of the form's four inputs, so index 1 is the text field named otp.
    const auto& inputs = f.web->document()->forms.at(0).inputs;
    ASSERT_EQ(inputs.size(), 4u);
    EXPECT_EQ(inputs[1].value, "654321");
    // The maxlength set as an attribute string "6" is read back as the number 6.
    EXPECT_EQ(inputs[1].maxLength, 6u);
}

// Models a page that posts itself from onload; the delegate must see a form policy decision naming
// the other origin before the load starts.
TEST(WebScripts, APageThatPostsItselfOnLoadReachesTheDelegateAsAFormToAnotherOrigin) {
    ScriptPageFixture f;
    // The same server under another name: another origin.
    std::string other = "http://localhost:" + std::to_string(f.server.port()) + "/merchant/term";
    f.server.route("POST", "/merchant/term", test::FakeReply::text(200, "<p>Returned</p>"));
    ASSERT_TRUE(f.open("/acs", R"html(<body onload="document.forms['downloadForm'].submit()">
<form name="downloadForm" method="post" action=")html" +
                                   other + R"html(">
<input type="hidden" name="PaRes" value="eJz+/="><input type="hidden" name="MD" value="m 1">
<noscript><input type="submit" value="Continue"></noscript></form></body>)html"));

    ASSERT_TRUE(f.settled());
    // "policy form POST" marks the navigation as a form submission, which a plain link would not
    // be.
    EXPECT_EQ(f.log->events, (std::vector<std::string>{"policy form POST " + other, "start " + other, "commit " + other,
                                                       "finish " + other}));
    auto sent = f.server.requests().back();
    EXPECT_EQ(sent.path, "/merchant/term");
    // Worked example of form encoding: '+' becomes %2B, '/' becomes %2F, '=' becomes %3D and the
    // space in "m 1" becomes '+'.
    EXPECT_EQ(sent.body, "PaRes=eJz%2B%2F%3D&MD=m+1");
    EXPECT_EQ(f.texts(), std::vector<std::string>{"Returned"});

    // Without scripts the page waits for a person, who sees the <noscript> button.
    auto still = std::make_shared<WebView>(Rect(0, 0, 390, 600), WebViewConfiguration{false});
    f.ui.showOnScreen(still);
    still->load(URLRequest{f.server.baseURL() + "acs"});
    // Waits for a document as well, because a view that has not started loading also reports not
    // loading.
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return still->document() && !still->isLoading(); }, 10));
    // The button exists only inside <noscript>, so acceptance shows that its content was shown.
    EXPECT_ACCEPTED(f.ui.submitWebForm(still, "Continue"));
}

// Timers count on the UI clock: the 3000 ms timer is cancelled by the 2000 ms one, which sets
// location twice in a row.
TEST(WebScripts, TimersRunOnTheMainQueueClockAndLocationNavigates) {
    ScriptPageFixture f;
    f.server.route("GET", "/done", test::FakeReply::text(200, "<p>done</p>"));
    ASSERT_TRUE(f.open("/wait", R"html(<p id="s">Please wait</p><script>
var cancelled = setTimeout(function () { location.href = '/never'; }, 3000);
setTimeout(function (where) {
  clearTimeout(cancelled);
  document.getElementById('s').textContent = 'Redirecting';
  location.href = '/never';  // replaced by the next before it goes, as in a browser
  location.replace(where + '?step=2');
}, 2000, '/done');
</script>)html"));

    // At 1.9 s the 2000 ms timer is still due, so draining the queue must run nothing.
    f.ui.advance(1.9);
    f.ui.drain();
    EXPECT_TRUE(f.log->events.empty()) << "nothing before its time";
    EXPECT_EQ(f.texts(), std::vector<std::string>{"Please wait"});
    // 1.9 + 0.2 = 2.1 s passes the 2000 ms timer; the 3000 ms one has been cleared by then.
    f.ui.advance(0.2);
    ASSERT_TRUE(f.settled());
    // Only the replaced address is loaded: the href set just before it never reaches the policy
    // step.
    EXPECT_EQ(f.log->events, (std::vector<std::string>{"policy GET /done?step=2", "start /done?step=2",
                                                       "commit /done?step=2", "finish /done?step=2"}));
    // Neither the cancelled timer nor the overridden href reached the server.
    EXPECT_EQ(f.server.requestCount("GET", "/never"), 0u);
}

// Each case runs a failing script on a page that also holds a form, and checks both the driver's
// refusal reason and whether the screen states it.
TEST(WebScripts, APageOutsideItsBoundsOrTheModelFailsClearlyAndTheDriverSaysWhy) {
    struct Case {
        const char* name;
        const char* script;
        const char* refusal;
        bool stopped;  // the scripts are stopped for good: the screen says so too
    };
    // Only the time and memory cases stop the scripts for good; a thrown error or a missing
    // feature is reported to the driver only.
    const Case cases[] = {
        {"loop", "while (true) {}", "ran longer than 0.3 s and was stopped", true},
        {"loop that catches", "for (;;) { try { for (;;) {} } catch (e) {} }", "ran longer than 0.3 s", true},
        {"memory", "var s = 'x'; for (;;) s += s;", "needed more than 8 MB of memory", true},
        {"writes into the page",
         "var s = 'x'; while (s.length < (1 << 20)) s += s; for (;;) document.forms[0].setAttribute('data-x', s);",
         "needed more than 8 MB of memory", true},
        {"throws", "throw new Error('issuer down');", "the page's script failed: Error: issuer down", false},
        {"missing member", "var r = document.createRange();",
         "the page needs document.createRange, which this web view does not offer", false},
        {"missing global", "var x = new WebSocket('wss://issuer.example/');", "the page needs WebSocket", false},
        {"storage", "localStorage.setItem('otp', '1');", "the page needs localStorage", false},
        {"a synchronous request", "var x = new XMLHttpRequest(); x.open('GET', '/x', false);",
         "the page needs a synchronous XMLHttpRequest", false},
        {"unsupported selector", "document.querySelector('input:first-child').value = 1;",
         "the page needs querySelector(\"input:first-child\")", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptPageFixture f;
        // Running out of memory is what the memory cases show, however loaded the machine.
        bool memory = std::string(c.refusal).find("memory") != std::string::npos;
        HTTPWebEngine::setScriptLimits({memory ? 30.0 : 0.3, 8 * 1024 * 1024});
        // The form sits before the failing script and "after" sits past it, so the test sees both
        // the form the driver acts on and whether parsing went on.
        ASSERT_TRUE(f.open("/acs", std::string("<form method=post action=/x><input type=hidden name=MD value=1>"
                                               "<noscript><input type=submit></noscript></form><script>") +
                                       c.script + "</script><p>after</p>"));
        // No button is named, yet the driver refuses with the script's failure as its reason, and
        // the form is never posted.
        EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web), c.refusal);
        auto screen = f.ui.screenText();
        // The screen shows the reason exactly when the case marks its scripts as stopped for good.
        EXPECT_EQ(screen.find(c.refusal) != std::string::npos, c.stopped) << screen;
        // Markup after a failing script is still shown.
        EXPECT_NE(screen.find("after"), std::string::npos) << "the page itself is shown\n" << screen;
        // Even with a refused script, the form must never have been posted.
        EXPECT_EQ(f.server.requestCount("POST", "/x"), 0u);
    }

    // A stopped page runs nothing more: not its timers, not its handlers.
    ScriptPageFixture f;
    // A timer armed before the loop must not fire once the loop has stopped the scripts.
    ASSERT_TRUE(f.open("/late", R"html(<script>
setTimeout(function () { location.href = '/later'; }, 100);
while (true) {}
</script>)html"));
    // One second is ten times the timer's 100 ms delay, so it would have fired on a live page.
    f.ui.advance(1);
    f.ui.drain();
    EXPECT_TRUE(f.log->events.empty());

    // What a reply sets off is held to the same bound.
    f.server.route("GET", "/answer", test::FakeReply::json(200, "{}"));
    // The loop runs in a promise callback after the reply arrives, not during parsing, yet the
    // same 0.3 s bound still stops it.
    ASSERT_TRUE(f.open("/asks", "<script>fetch('/answer').then(function () { for (;;) {} });</script>"));
    // `scriptsStopped` holds the reason once scripts are stopped and stays empty before that.
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return f.web->page()->scriptsStopped().has_value(); }, 10));
    EXPECT_NE(f.web->page()->scriptsStopped()->find("ran longer than 0.3 s"), std::string::npos);
}

// The page probes globals the host must not expose, then logs the typed code and a card number
// from its submit handler.
TEST(WebScripts, ScriptsReachNothingButThePageAndLogNoSecrets) {
    ScriptPageFixture f;
    ASSERT_TRUE(f.open(
        "/probe", R"html(<form onsubmit="console.log('code', this.otp.value, 'card 5123456789012346'); return false">
<label>Code <input name="otp" autocomplete="one-time-code"></label><input type="submit" value="Go"></form>
<p id="out"></p><script>
var names = ['require', 'WebSocket', 'EventSource', 'Duktape', 'process', 'H', 'localStorage', 'sessionStorage',
             'indexedDB', 'importScripts'];
var seen = [];
for (var i = 0; i < names.length; i++) if (typeof this[names[i]] !== 'undefined') seen.push(names[i]);
document.getElementById('out').textContent = 'reachable: ' + seen.join(',');
</script>)html"));
    // An empty `seen` list leaves only "reachable:", so none of the listed names exist in the
    // page; the trailing space written by the script does not appear in texts.
    EXPECT_EQ(f.texts(), std::vector<std::string>{"reachable:"});

    // The field is found by its label text "Code", not by its name.
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"Code", "482913"}}));
    // The submit handler returns false, so submission runs the handler and the page stays put.
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Go"));
    // What a page logs may carry the code in any form it chose: none of it is kept.
    EXPECT_TRUE(f.web->page()->consoleMessages().empty());
}

// Checks that external scripts run in document order, that a deferred one runs after the inline
// ones and before load, and that a 404 script does not block the rest.
TEST(WebScripts, ScriptsFromTheirAddressRunInOrderBeforeTheLoadFinishes) {
    ScriptPageFixture f;
    // This route's reply carries an extra 0.2 that the others lack; the order must hold
    // regardless.
    f.server.route(
        "GET", "/js/a.js",
        test::FakeReply{200, {{"Content-Type", "text/javascript"}}, "order.push('a:' + typeof later);", 0.2});
    f.server.route("GET", "/js/late.js", test::FakeReply::text(200, "order.push('deferred');", "text/javascript"));
    f.server.route("GET", "/js/missing.js", test::FakeReply::empty(404));
    ASSERT_TRUE(f.open("/page", R"html(<script>var order = [];</script>
<script src="/js/late.js" defer></script><script src="js/a.js"></script><script src="/js/missing.js"></script>
<script>order.push('inline'); var later = 1;</script><p id="out"></p>
<script>window.addEventListener('load', function () { document.getElementById('out').textContent = order.join(' '); });</script>)html"));

    // "a:undefined" shows a.js ran before the inline script defined `later`; "deferred" comes last
    // although late.js appears first in the markup.
    EXPECT_EQ(f.texts(), std::vector<std::string>{"a:undefined inline deferred"});
    // The one console message is the loader's own report of the 404 script, not anything the page
    // logged.
    ASSERT_EQ(f.web->page()->consoleMessages().size(), 1u);
    EXPECT_NE(f.web->page()->consoleMessages()[0].find("could not be loaded: HTTP status 404"), std::string::npos);
}

// Event handlers are set in every way a page can: attribute, property, setAttribute, innerHTML,
// outside any form, on an element that removes itself, and on document for bubbling.
TEST(WebScripts, HandlersHearAPersonHoweverThePageSetsThemAndAPlainPageStillAnswersTheHost) {
    ScriptPageFixture f;
    ASSERT_TRUE(f.open("/handlers", R"html(<form onsubmit="return false">
<input name="a" oninput="log('attribute:' + this.value)"><input name="b"><input name="c"><span id="more"></span>
<input type="submit" value="Go"></form><p id="out"></p>
<input name="e" oninput="log('loose:' + this.value)">
<input name="f" oninput="log('gone:' + this.value); if (this.value.length === 2) this.remove()">
<script>
var seen = [];
function log(x) { seen.push(x); document.getElementById('out').textContent = seen.join(' '); }
document.getElementsByName('b')[0].oninput = function () { if (this.value.length === 2) log('property:' + this.value); };
document.getElementsByName('c')[0].setAttribute('onchange', "log('set attribute:' + this.value)");
window.onload = function () { log('loaded'); };
document.getElementById('more').innerHTML = '<input name="d" onchange="log(\'markup:\' + this.value)">';
document.onclick = function (e) { log('document hears ' + e.target.type); };
</script>)html"));
    // The driver clears a field before it types, as a person replacing its text. A field outside
    // every form takes each keystroke too; one the page takes away takes none after that.
    EXPECT_ACCEPTED(
        f.ui.fillWebForm(f.web, {{"a", "12"}, {"b", "34"}, {"c", "5"}, {"d", "6"}, {"e", "78"}, {"f", "123"}}));
    // Traced expected text: "loaded" comes from window.onload before any typing. Each field first
    // gets an empty input event from being cleared, then one per keystroke ("attribute:",
    // "attribute:1", "attribute:12"). b logs only at length 2, and c and d fire change once. f
    // removes itself at "12", so the third keystroke is not heard. The submit click bubbles to
    // document as "document hears submit".
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Go"));
    EXPECT_EQ(f.texts(), std::vector<std::string>{"loaded attribute: attribute:1 attribute:12 property:34 set "
                                                  "attribute:5 markup:6 loose: loose:7 loose:78 gone: gone:1 gone:12 "
                                                  "document hears submit"});

    // A page without scripts starts no engine until the host evaluates something on it.
    ASSERT_TRUE(f.open("/plain", "<title>Plain</title><p>Nothing to run</p>"));
    // A page without scripts has started no engine.
    EXPECT_FALSE(f.web->page()->runsScripts());
    // Runs a host script, pumps up to 5 until its callback arrives, and returns the value, which
    // stays empty on failure or timeout.
    auto evaluate = [&](const std::string& script) {
        std::optional<std::string> value;
        bool answered = false;
        f.web->evaluateJavaScript(script, [&](std::optional<std::string> v, std::optional<WebError>) {
            value = v;
            answered = true;
        });
        EXPECT_TRUE(f.ui.pump().runUntil([&] { return answered; }, 5));
        return value;
    };
    // A style of the body needs no engine; the engine, once started, reads it where the page keeps it.
    EXPECT_EQ(evaluate(" document.body.style.webkitTouchCallout = 'none' ; "), "none");
    EXPECT_FALSE(f.web->page()->runsScripts());
    // Any further expression needs a real engine, and the earlier style is already applied when it
    // starts.
    EXPECT_EQ(evaluate("document.body.style.webkitTouchCallout = 'none'; 'and more'"), "and more");
    EXPECT_TRUE(f.web->page()->runsScripts());
    // The style set without an engine appears in the serialized style attribute.
    EXPECT_EQ(evaluate("document.title + ' ' + document.readyState + ' ' + document.body.getAttribute('style')"),
              "Plain complete -webkit-touch-callout: none");
    // A second property joins the first in declaration order; the style object converted to a
    // string gives "[object Object]".
    EXPECT_EQ(evaluate("document.body.style.color = 'red'; document.body.style.webkitTouchCallout + ' ' + "
                       "document.body.getAttribute('style') + ' ' + String(document.body.style)"),
              "none -webkit-touch-callout: none; color: red [object Object]");

    // What a host's script hides or shows is what the person reads next, with or without an engine.
    ASSERT_TRUE(f.open("/quiet", "<body><p>Shown</p></body>"));
    // Hiding the body without an engine already removes its text from what the person reads.
    EXPECT_EQ(evaluate("document.body.style.display = 'none'"), "none");
    EXPECT_FALSE(f.web->page()->runsScripts());
    EXPECT_TRUE(f.texts().empty());
    // The added expression makes this more than a lone style assignment; its value is not checked,
    // only that the body shows again.
    evaluate("document.body.style.display = ''; document.title");
    EXPECT_EQ(f.texts(), std::vector<std::string>{"Shown"});
    // Hiding again after the engine may have started must still hide the text.
    evaluate("document.body.style.display = 'none'");
    EXPECT_TRUE(f.texts().empty());

    // A page without scripts sees nothing until it is asked again: what nobody
    // waits on goes to it with its next call, and a field shows its text at once.
    ASSERT_TRUE(f.open("/held", "<body><form><input name='code'><input type='submit' value='Go'></form></body>"));
    // No callback is given, so nothing waits on the answer and the page does not become busy.
    f.web->evaluateJavaScript("document.body.style.webkitTouchCallout = 'none'");
    EXPECT_FALSE(f.web->page()->busy());
    // Filling goes straight into the document without waking the page.
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"code", "4321"}}));
    EXPECT_FALSE(f.web->page()->busy());
    EXPECT_EQ(f.web->document()->forms.at(0).inputs.at(0).value, "4321");
    // The style held since the earlier call is applied by this call, together with the filled
    // value.
    EXPECT_EQ(evaluate("document.body.getAttribute('style') + ' ' + document.querySelector('input').value"),
              "-webkit-touch-callout: none 4321");
}

// What a page without scripts holds for its next call must not reach a page
// process that no longer has it as a call to answer: the next page's call
// would then be answered with another's report.
TEST(WebScripts, WhatAPageHeldIsNotAnsweredByAProcessThatLostIt) {
    // Two views share one page process; the first loses its page when the process is stopped, so a
    // call held for it must not be answered by the second page.
    ScriptPageFixture f;
    const std::string form = "<body><form action='/sent'><input name='code'><input type='submit' value='Go'></form></body>";
    f.server.route("GET", "/sent", test::FakeReply::text(200, "<body><p>Sent</p></body>"));
    ASSERT_TRUE(f.open("/first", form));
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"code", "1111"}}));  // held for the first page
    // The process ends (another page's doing) and the first page with it; the next page starts a new one.
    WebPageProcess::shared().stop();
    // A second view below the first, loaded only after the stop, starts a new process.
    auto other = std::make_shared<WebView>(Rect(0, 600, 390, 200));
    f.web->superview()->addSubview(other);
    f.server.route("GET", "/second", test::FakeReply::text(200, form));
    other->load(URLRequest{f.server.baseURL() + "second"});
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !other->isLoading() && other->document(); }, 10));

    // The first view refuses instead of passing its held work to the new process.
    EXPECT_REFUSED_BECAUSE(f.ui.fillWebForm(f.web, {{"code", "1111"}}), "the page was stopped");
    EXPECT_ACCEPTED(f.ui.fillWebForm(other, {{"code", "2222"}}));
    EXPECT_ACCEPTED(f.ui.submitWebForm(other, "Go"));
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !other->isLoading() && other->document(); }, 10));
    EXPECT_EQ(other->document()->texts, std::vector<std::string>{"Sent"});
    // The form has no method, so the fields are sent in the query; only the second page's value is
    // there.
    EXPECT_EQ(f.server.requests().back().query, "code=2222");
}

// Builds a whole form from script and checks what the screen shows, what the driver may press and
// what is finally posted.
TEST(WebScripts, APageBuiltByScriptIsWhatThePersonReadsFillsAndSends) {
    ScriptPageFixture f;
    // Its script builds 300 levels on purpose: room for that under a sanitizer on a busy machine.
    HTTPWebEngine::setScriptLimits({2.0, 8 * 1024 * 1024});
    f.server.route("POST", "/verify", test::FakeReply::text(200, "<p>Verified</p>"));
    // The script also collects DOM errors into `problems`, so the rules for hierarchy, element
    // names and depth show up in the page's text.
    ASSERT_TRUE(f.open("/built", R"html(<body><div id="app"><p class="old">Loading…</p></div><script>
var app = document.getElementById('app');
app.removeChild(app.firstElementChild);
var form = document.createElement('form');
form.method = 'post';
form.action = '/verify';
form.innerHTML = '<input type="hidden" name="session" value="s&amp;1"><p class="hint">Six digits</p>';
var label = document.createElement('label');
label.appendChild(document.createTextNode('Code '));
var code = document.createElement('input');
code.name = 'otp';
code.autocomplete = 'one-time-code';
code.maxLength = 6;
label.appendChild(code);
form.insertBefore(label, form.querySelector('.hint'));
var send = document.createElement('button');
send.textContent = 'Confirm';
send.disabled = true;
send.classList.add('primary', 'wide');
send.classList.remove('wide');
form.appendChild(send);
var note = document.createElement('p');
note.id = 'note';
note.style.display = 'none';
form.appendChild(note);
app.appendChild(form);
app.insertAdjacentHTML('beforeend', '<button type="button" onclick="this.textContent = \'Pressed\'">Press</button>');
code.addEventListener('input', function () { send.disabled = !/^[0-9]{6}$/.test(code.value); });
form.addEventListener('submit', function () { note.textContent = 'Sending'; note.style.display = ''; });
var problems = [];
document.addEventListener('built', function (e) { problems.push('heard ' + e.detail + ' ' + (e instanceof Event)); });
document.body.dispatchEvent(new CustomEvent('built', {bubbles: true, detail: 7}));
try { form.appendChild(app); } catch (e) { problems.push(e.message.split(':')[0]); }
try { document.createElement('a b'); } catch (e) { problems.push(e.message.split(':')[0]); }
var deep = document.createElement('div'), root = deep;
try { for (var i = 0; i < 300; i++) { var d = document.createElement('div'); deep.appendChild(d); deep = d; } }
catch (e) { problems.push(e.message.split(':')[0]); }
document.body.appendChild(document.createElement('p')).textContent =
    problems.join(', ') + ' | ' + send.className + ' | ' +
    document.forms.length + ' ' + (form.elements.otp === code) + ' ' + code.isConnected + ' ' + root.isConnected + ' | ' + label.outerHTML;
</script></body>)html"));

    auto screen = f.ui.screenText();
    // The "Loading…" paragraph removed by the script must not reach the screen.
    EXPECT_EQ(screen.find("Loading"), std::string::npos) << screen;
    // The field is named by its label text, and it is still empty.
    EXPECT_NE(screen.find("Field \"Code\": \n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[Confirm] (disabled)"), std::string::npos) << screen;
    // Traced: "heard 7 true" comes from the custom event bubbling from body to document. The first
    // HierarchyRequestError is from putting app inside its own child form, InvalidCharacterError
    // is from the name 'a b', and the second HierarchyRequestError is from the 300-level loop.
    // "primary" is left after 'wide' is removed. "1 true true false" means one form, the field is
    // reached by name, and it is connected while the detached div tree is not. maxlength is
    // reflected into the markup.
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"Six digits",
                                                   "heard 7 true, HierarchyRequestError, InvalidCharacterError, "
                                                   "HierarchyRequestError | "
                                                   "primary | 1 true true false | <label>Code <input name=\"otp\" "
                                                   "autocomplete=\"one-time-code\" maxlength=\"6\"></label>"}));
    // Stays disabled until the input handler's six-digit test passes.
    EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web, "Confirm"), "button \"Confirm\" is disabled");
    // The Press button's onclick runs and changes its own label, shown as "[Pressed]" on screen.
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Press"));
    EXPECT_NE(f.ui.screenText().find("[Pressed]"), std::string::npos) << f.ui.screenText();

    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"Code", "123456"}}));
    // Six digits make the input handler enable Confirm; the screen shows the filled code as six
    // bullets, not as the digits.
    EXPECT_NE(f.ui.screenText().find("Field \"Code\": ••••••\n"), std::string::npos) << f.ui.screenText();
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Confirm"));
    ASSERT_TRUE(f.settled());
    // The hidden value "s&amp;1" was decoded to "s&1" and is sent as s%261.
    EXPECT_EQ(f.server.requests().back().body, "session=s%261&otp=123456");
    EXPECT_EQ(f.texts(), std::vector<std::string>{"Verified"});
}

// Each case requests from the page; only same-origin requests to /api/data may reach the server,
// and `reached` counts them.
TEST(WebScripts, RequestsFromScriptReachThePagesOwnServerOnly) {
    struct Case {
        const char* name;
        std::string script;  // ends by calling show(text)
        std::string shown;
        size_t reached;  // requests the server had for /api/data
    };
    ScriptPageFixture f;
    std::string other = "http://localhost:" + std::to_string(f.server.port()) + "/api/data";
    // The POST reply's 201 status and X-Step header let the fetch case check status, ok and a
    // header read in lower case.
    f.server.route("POST", "/api/data",
                   test::FakeReply{201, {{"Content-Type", "application/json"}, {"X-Step", "2"}}, R"({"sent":true})"});
    f.server.route("GET", "/api/data", test::FakeReply::json(200, R"({"digits":6})"));
    const std::vector<Case> cases{
        {"fetch, then its JSON",
         "fetch('data', {method: 'POST', headers: {'Content-Type': 'application/json', 'X-Page': 'acs', Cookie: 'a=1'},"
         " body: JSON.stringify({code: 'x'})}).then(function (r) { return r.json().then(function (j) {"
         " show(r.status + ' ' + r.ok + ' ' + r.headers.get('x-step') + ' ' + j.sent); }); });",
         "201 true 2 true", 1},
        {"XMLHttpRequest",
         "var x = new XMLHttpRequest(); x.open('GET', '/api/data?n=1'); x.responseType = 'json';"
         " x.onreadystatechange = function () { if (x.readyState === 4) show(x.status + ' ' + x.response.digits + ' ' +"
         " x.getResponseHeader('Content-Type')); }; x.send();",
         "200 6 application/json", 1},
        {"fetch to another origin",
         "fetch('" + other +
             "').then(function () { show('reached'); }, function (e) { show(e.name + ': ' + e.message); });",
         "TypeError: Failed to fetch: the page's request to another server was refused", 0},
        {"XMLHttpRequest to another origin",
         "var x = new XMLHttpRequest(); x.open('POST', '" + other +
             "');"
             " x.addEventListener('error', function () { show('error ' + x.status); }); x.send('otp=1');",
         "error 0", 0},
        {"a scheme of its own", "fetch('file:///etc/passwd').catch(function (e) { show(e.message); });",
         "Failed to fetch: the page's request to another server was refused", 0},
        {"a header line in a header",
         "fetch('data', {method: 'POST', headers: {'X-A': 'b\\r\\nHost: evil'}})"
         ".catch(function (e) { show(e.name); });",
         "TypeError", 0},
        {"a form's fields as multipart",
         "var form = document.createElement('form'); form.innerHTML = '<input name=otp value=12><input name=gone "
         "disabled>';"
         " var data = new FormData(form); data.append('note', atob(btoa('a\"b')));"
         " fetch('data', {method: 'POST', body: data}).then(function (r) { show(r.status + ' ' + data.getAll('otp')); "
         "});",
         "201 12", 1},
        {"promises in order",
         "var seen = []; Promise.resolve(1).then(function (v) { seen.push(v); return v + 1; })"
         ".then(function (v) { seen.push(v); show(seen.join(' ')); }); seen.push(0);",
         "0 1 2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts are compared before and after each case, since earlier cases' requests remain in
        // the server's record.
        size_t before = f.server.requestCount("POST", "/api/data") + f.server.requestCount("GET", "/api/data");
        ASSERT_TRUE(f.open("/api/page",
                           "<p id=out>waiting</p><script>function show(t) {"
                           " document.getElementById('out').textContent = t; }\n" +
                               c.script + "</script>"));
        // Waits until show() replaces "waiting", with a bound of 5.
        EXPECT_TRUE(f.ui.pump().runUntil([&] { return f.texts() != std::vector<std::string>{"waiting"}; }, 5));
        EXPECT_EQ(f.texts(), std::vector<std::string>{c.shown});
        size_t after = f.server.requestCount("POST", "/api/data") + f.server.requestCount("GET", "/api/data");
        EXPECT_EQ(after - before, c.reached);
    }
    auto posted = f.server.requests();
    // The first recorded POST comes from the first case's fetch, so its body and headers can be
    // checked here.
    auto sent = std::find_if(posted.begin(), posted.end(), [](auto& r) { return r.method == "POST"; });
    ASSERT_NE(sent, posted.end());
    EXPECT_EQ(sent->body, R"({"code":"x"})");
    EXPECT_EQ(sent->header("X-Page"), "acs");
    EXPECT_EQ(sent->header("Cookie"), std::nullopt) << "a header the browser owns is dropped";
    // The test server reads a multipart body into its parts: what it kept is the type and its boundary.
    EXPECT_TRUE(std::any_of(posted.begin(), posted.end(), [](auto& r) {
        // `rfind` from position 0 tests for a prefix; the boundary after "----" differs from run
        // to run.
        return r.header("Content-Type").value_or("").rfind("multipart/form-data; boundary=----", 0) == 0;
    }));
}

// Each case navigates from /dir/page?q=1; fragment-only changes must load nothing, while the
// others must go through the full policy, start, commit, finish sequence.
TEST(WebScripts, AddressesAScriptGoesToResolveAsInABrowser) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<std::string> events;
        std::string href;  // location.href afterwards, under the server
    };
    ScriptPageFixture f;
    // The same base address with its scheme in upper case, which must resolve as http.
    std::string upper = "HTTP://" + f.server.baseURL().substr(std::string("http://").size());
    f.server.route("GET", "/dir/next", test::FakeReply::text(200, "<p>next</p>"));
    f.server.route("GET", "/up", test::FakeReply::text(200, "<p>up</p>"));
    const std::vector<Case> cases{
        {"a part of the page", "location.href = '#top'", {}, "dir/page?q=1#top"},
        {"the hash", "location.hash = 'end'", {}, "dir/page?q=1#end"},
        {"an empty address reloads",
         "location.href = ''",
         {"policy GET /dir/page?q=1", "start /dir/page?q=1", "commit /dir/page?q=1", "finish /dir/page?q=1"},
         "dir/page?q=1"},
        {"an upper-case scheme",
         "location.href = '" + upper + "dir/next'",
         {"policy GET /dir/next", "start /dir/next", "commit /dir/next", "finish /dir/next"},
         "dir/next"},
        {"dot segments",
         "location.assign(' ../up ')",
         {"policy GET /up", "start /up", "commit /up", "finish /up"},
         "up"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens then reloads with a query, so the cases resolve against an address that has both a
        // directory and a query.
        ASSERT_TRUE(f.open("/dir/page", "<p>page</p>"));
        f.web->load(URLRequest{f.server.baseURL() + "dir/page?q=1"});
        ASSERT_TRUE(f.settled());
        // Clears the log so only events caused by the case's script are compared.
        f.log->events.clear();
        std::optional<std::string> href;
        bool answered = false;
        // Appends "; location.href" so the callback returns the address after the script ran.
        f.web->evaluateJavaScript(c.script + "; location.href", [&](std::optional<std::string> v, auto) {
            href = v;
            answered = true;
        });
        ASSERT_TRUE(f.ui.pump().runUntil([&] { return answered; }, 5));
        ASSERT_TRUE(f.settled());
        // Fragment cases load nothing, so the returned href is the result; for the rest the final
        // address is read from the view once it settles.
        if (c.events.empty()) {
            EXPECT_EQ(href, f.server.baseURL() + c.href);
        } else {
            EXPECT_EQ(f.web->url(), f.server.baseURL() + c.href);
        }
        EXPECT_EQ(f.log->events, c.events);
    }
}
