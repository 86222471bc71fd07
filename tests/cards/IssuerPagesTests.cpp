// The 3-D Secure overlay over pages as issuers serve them: scripts post the
// first page, check the code and send the browser back; the person only types
// the code and presses the button.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "tests/cards/CardsFixture.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/ui-kit/CardScreens.h"

using namespace zidedova;
using namespace zidedova::test;

namespace {

// The first issuer page: body onload submits three hidden fields to /acs/challenge. A noscript
// button offers the same post without scripts, and a page that runs scripts must keep it hidden.
const char* const autoPostPage = R"html(<html><head><title>3-D Secure</title></head>
<body onload="document.forms['downloadForm'].submit()"><p>Connecting to your bank…</p>
<form name="downloadForm" method="post" action="/acs/challenge">
<input type="hidden" name="PaReq" value="eJzL+SQ="><input type="hidden" name="MD" value="md-7">
<input type="hidden" name="TermUrl" value="https://shop.example/term">
<noscript><button type="submit">Continue</button></noscript></form></body></html>)html";

// The page validates the code in onsubmit. Anything but six digits shows the hidden #problem
// paragraph, and returning false keeps the form from posting to /acs/verify.
const char* const challengePage = R"html(<html><head><title>3-D Secure</title></head><body>
<p>Enter the one-time code sent to your phone.</p><p id="problem" style="display:none">The code has six digits.</p>
<form id="otpForm" method="post" action="/acs/verify" onsubmit="return check(this)">
<input type="hidden" name="MD" value="md-7">
<label>One-time code <input type="text" name="otp" autocomplete="one-time-code"></label>
<button type="submit">Submit</button></form>
<script>function check(form) {
  var ok = /^[0-9]{6}$/.test(form.otp.value);
  document.getElementById('problem').style.display = ok ? 'none' : 'block';
  return ok;
}</script></body></html>)html";

// A challenge as issuers build it today: the page asks its server to send
// the code, builds the form once the answer is in, counts the code's life
// down, lets the button go only for six digits, checks the code with its
// server and sends the result to the shop in a form it makes for that.
const char* const builtChallengePage = R"html(<html><head><title>3-D Secure</title></head><body>
<div id="root"><p>Loading…</p></div>
<script>
(function () {
  var root = document.getElementById('root'), seconds = 300, timer;
  function make(tag, attributes, text) {
    var e = document.createElement(tag);
    for (var name in attributes) e.setAttribute(name, attributes[name]);
    if (text) e.appendChild(document.createTextNode(text));
    return e;
  }
  var ask = new XMLHttpRequest();
  ask.open('POST', '/acs/send-code');
  ask.setRequestHeader('Content-Type', 'application/json');
  ask.onload = function () {
    var sent = JSON.parse(ask.responseText);
    root.innerHTML = '<p class="sent">A code was sent to <b>' + sent.phone + '</b>.</p>';
    var form = make('form', {id: 'otpForm'});
    var field = make('input', {name: 'otp', autocomplete: 'one-time-code', inputmode: 'numeric', maxlength: '6'});
    var label = make('label', {}, 'One-time code ');
    label.appendChild(field);
    var button = make('button', {type: 'submit'}, 'Submit');
    button.disabled = true;
    var expiry = make('p', {id: 'expiry'});
    form.appendChild(label);
    form.appendChild(button);
    root.appendChild(form);
    root.appendChild(expiry);
    field.addEventListener('input', function () { button.disabled = !/^[0-9]{6}$/.test(field.value); });
    timer = setInterval(function () {
      seconds -= 1;
      expiry.textContent = 'The code expires in ' + Math.floor(seconds / 60) + ':' + ('0' + seconds % 60).slice(-2);
      if (seconds <= 0) { clearInterval(timer); button.disabled = true; }
    }, 1000);
    form.addEventListener('submit', function (event) {
      event.preventDefault();
      clearInterval(timer);
      button.disabled = true;
      expiry.textContent = 'Checking the code…';
      fetch('/acs/verify', {method: 'POST', headers: {'Content-Type': 'application/json'},
                            body: JSON.stringify({md: sent.md, otp: field.value})})
        .then(function (reply) { return reply.json(); })
        .then(function (result) {
          var back = make('form', {method: 'post', action: result.termUrl});
          back.appendChild(make('input', {type: 'hidden', name: 'PaRes', value: result.pares}));
          document.body.appendChild(back);
          back.submit();
        });
    });
  };
  ask.send(JSON.stringify({md: 'md-7'}));
})();
</script></body></html>)html";

// Wraps a script in a minimal page whose only job is to move the browser on, as an issuer's final
// page does.
std::string lastPage(const std::string& script) {
    return "<html><body><p>Returning to the shop…</p><script>" + script + "</script></body></html>";
}

// Each test opens the 3-D Secure overlay straight on the fixture's host view, with the issuer's
// pages served by the fake server.
class IssuerPages : public CardsTest {
protected:
    // order names each callback the overlay fired, as "error", "charge" or "cancel", in the order
    // they fired. charge and error keep the last value reported. The tests expect exactly one
    // entry in order.
    struct Outcome {
        std::vector<std::string> order;
        std::shared_ptr<PaymentChargeResponse> charge;
        std::shared_ptr<RazuzError> error;
    };

    // setScriptLimits is called on the engine class, not on one page. Resetting it here keeps one
    // test's bounds from reaching later tests.
    void TearDown() override {
        ui::HTTPWebEngine::setScriptLimits({});
        CardsTest::TearDown();
    }

    // path starts with "/" while baseURL() ends with one, as "merchant/term" appended elsewhere
    // shows. substr(1) therefore turns "/acs/start" into a single-slash address.
    std::weak_ptr<ThreeDSecureView> open(const std::string& path, Outcome& outcome) {
        // If no overlay loads, the expectation fails and the caller gets an empty weak pointer.
        auto overlay = loadThreeDSecureView();
        EXPECT_TRUE(overlay);
        if (!overlay) return {};
        overlay->setFrame(host->view()->bounds());
        host->view()->addSubview(overlay);
        // The three callbacks capture outcome by reference, so outcome must outlive the overlay.
        // Each test keeps it on the stack until the overlay has expired.
        overlay->load(
            server.baseURL() + path.substr(1),
            [&outcome](std::shared_ptr<RazuzError> e) {
                outcome.order.push_back("error");
                outcome.error = std::move(e);
            },
            [&outcome](std::shared_ptr<PaymentChargeResponse> r) {
                outcome.order.push_back("charge");
                outcome.charge = std::move(r);
            },
            [&outcome] { outcome.order.push_back("cancel"); });
        return overlay;
    }

    // The page that asks for the code, once the first page has posted itself there.
    std::shared_ptr<ui::WebView> challengeShown() {
        std::shared_ptr<ui::WebView> web;
        // Ready means a web view has finished loading a document whose address holds
        // /acs/challenge, that is, the first page's auto-post has landed. waitUntil fails the test
        // on time-out.
        waitUntil([&] {
            web = ui.webView();
            return web && !web->isLoading() && web->document() && web->url() &&
                   web->url()->find("/acs/challenge") != std::string::npos;
        });
        // The assertion inside waitUntil returns only from waitUntil, so the code still reaches
        // this line on time-out. web may then be null, and the failure adds the screen text, the
        // address and any page failure, to show where loading stopped.
        if (!web) ADD_FAILURE() << ui.screenText() << (ui.webView() ? ui.webView()->url().value_or("-") : "no view")
                                << " " << (ui.webView() && ui.webView()->pageFailure() ? *ui.webView()->pageFailure() : "");
        return web;
    }
};

}  // namespace

// Server-built pages end to end. The start page auto-posts, the challenge validates in script, and
// the verify reply replaces location with the return address carrying the outcome in its query.
TEST_F(IssuerPages, APersonPassesTheScriptedPagesAndTheReturnReportsTheCharge) {
    server.route("GET", "/acs/start", FakeReply::text(200, autoPostPage));
    server.route("POST", "/acs/challenge", FakeReply::text(200, challengePage));
    server.route("POST", "/acs/verify",
                 FakeReply::text(200, lastPage("location.replace('" + kReturnURL +
                                               "?statusCode=200&statusDescription=Paid&referenceNumber=R-9');")));
    Outcome outcome;
    auto overlay = open("/acs/start", outcome);

    auto web = challengeShown();
    ASSERT_TRUE(web) << (outcome.error ? outcome.error->message.value_or("") : "") << outcome.order.size();
    auto posted = server.requests();
    // Two requests: the GET of /acs/start and the form post. The post body is URL-encoded, so "+"
    // becomes %2B, "=" becomes %3D, ":" becomes %3A and "/" becomes %2F.
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[1].body, "PaReq=eJzL%2BSQ%3D&MD=md-7&TermUrl=https%3A%2F%2Fshop.example%2Fterm");
    auto screen = ui.screenText();
    EXPECT_EQ(screen.find("Continue"), std::string::npos) << "a page with scripts hides its <noscript>\n" << screen;

    // A short code: the page's script keeps the form and says why.
    EXPECT_ACCEPTED(ui.fillWebForm(web, {{"One-time code", "1234"}}));
    // The four-digit code trips the page's own check. Its message shows and nothing reaches
    // /acs/verify.
    EXPECT_ACCEPTED(ui.submitWebForm(web, "Submit"));
    ui.drain();
    EXPECT_NE(ui.screenText().find("The code has six digits."), std::string::npos) << ui.screenText();
    EXPECT_EQ(server.requestCount("POST", "/acs/verify"), 0u);

    EXPECT_ACCEPTED(ui.fillWebForm(web, {{"One-time code", "123456"}}));
    EXPECT_ACCEPTED(ui.submitWebForm(web, "Submit"));
    waitUntil([&] { return !outcome.order.empty(); });
    // The body holds the form's named fields in document order: the hidden MD, then otp.
    EXPECT_EQ(server.requests().back().body, "MD=md-7&otp=123456");

    // Reaching the return address yields one charge, built from the query: statusCode 200 and
    // referenceNumber R-9.
    EXPECT_EQ(outcome.order, std::vector<std::string>{"charge"});
    ASSERT_TRUE(outcome.charge);
    EXPECT_EQ(outcome.charge->statusCode, 200);
    EXPECT_EQ(outcome.charge->referenceNumber, "R-9");
    // The overlay removes itself after reporting. The fade needs the advance before the expiry
    // check.
    ui.advance(0.3);
    ui.drain();
    EXPECT_TRUE(overlay.expired());
}

// Here the page builds its form by script. It gets the code by XMLHttpRequest, verifies by a JSON
// fetch, then builds a form that posts PaRes to the merchant, whose 302 points at the return
// address.
TEST_F(IssuerPages, APersonPassesAChallengeThePageBuildsAndSendsByScript) {
    server.route("GET", "/acs/start", FakeReply::text(200, autoPostPage));
    server.route("POST", "/acs/challenge", FakeReply::text(200, builtChallengePage));
    server.route("POST", "/acs/send-code", FakeReply::json(200, R"({"phone":"•••• 4321","md":"md-7"})"));
    server.route(
        "POST", "/acs/verify",
        FakeReply::json(200, R"({"termUrl":")" + server.baseURL() + R"(merchant/term","pares":"eJzz+PaRes"})"));
    server.route(
        "POST", "/merchant/term",
        FakeReply{302, {{"Location", kReturnURL + "?statusCode=200&statusDescription=Paid&referenceNumber=R-7"}}, ""});
    Outcome outcome;
    auto overlay = open("/acs/start", outcome);
    std::shared_ptr<ui::WebView> web;
    // The form exists only once the send-code reply arrives. So the wait is for the field to
    // appear in the screen text, not just for loading to end.
    waitUntil([&] {
        web = ui.webView();
        return web && !web->isLoading() && ui.screenText().find("Field \"One-time code\"") != std::string::npos;
    });
    // The page's first request is its JSON send-code post, with the md it carries.
    EXPECT_EQ(server.requests().back().jsonBody(), nlohmann::ordered_json::parse(R"({"md":"md-7"})"));
    auto screen = ui.screenText();
    // The bolded phone shows on its own indented line in the screen text.
    EXPECT_NE(screen.find("A code was sent to\n    •••• 4321\n"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Loading"), std::string::npos) << screen;
    // The button stays disabled until the field holds six digits, so the driver refuses the submit
    // and says why.
    EXPECT_REFUSED_BECAUSE(ui.submitWebForm(web, "Submit"), "button \"Submit\" is disabled");

    // Two seconds of page clock take the countdown from 300 to 298, and Math.floor(298/60) = 4
    // with 298 % 60 = 58 gives "4:58".
    ui.advance(2);
    ui.drain();
    EXPECT_NE(ui.screenText().find("The code expires in 4:58"), std::string::npos) << ui.screenText();
    EXPECT_ACCEPTED(ui.fillWebForm(web, {{"One-time code", "12345"}}));
    // Five digits fail the page's pattern, so the button stays disabled.
    EXPECT_REFUSED_BECAUSE(ui.submitWebForm(web, "Submit"), "button \"Submit\" is disabled");
    EXPECT_ACCEPTED(ui.fillWebForm(web, {{"One-time code", "123456"}}));
    EXPECT_ACCEPTED(ui.submitWebForm(web, "Submit"));
    waitUntil([&] { return !outcome.order.empty(); });

    // The verify fetch goes out once, with both md and otp as JSON.
    EXPECT_EQ(server.requestCount("POST", "/acs/verify"), 1u);
    for (const auto& r : server.requests()) {
        if (r.path == "/acs/verify") {
            EXPECT_EQ(r.jsonBody(), nlohmann::ordered_json::parse(R"({"md":"md-7","otp":"123456"})"));
        }
        // The built form posts PaRes URL-encoded, with "+" as %2B.
        if (r.path == "/merchant/term") {
            EXPECT_EQ(r.body, "PaRes=eJzz%2BPaRes");
        }
    }
    // The merchant's 302 to the return address yields one charge, carrying R-7 from the query.
    EXPECT_EQ(outcome.order, std::vector<std::string>{"charge"});
    ASSERT_TRUE(outcome.charge);
    EXPECT_EQ(outcome.charge->referenceNumber, "R-7");
    ui.advance(0.3);
    ui.drain();
    EXPECT_TRUE(overlay.expired());
}

// Four ways a page can reach the return address with a decline. Each must produce one error
// carrying code 51 and "Declined", and then the overlay must close.
TEST_F(IssuerPages, EveryWayAPageReachesTheReturnAddressIsReportedOnce) {
    struct Case {
        const char* name;
        std::string page;
    };
    // The same server under another name: a post to another origin.
    std::string otherOrigin = "http://localhost:" + std::to_string(server.port()) + "/merchant/term";
    // The other-origin case posts here. The 302 then sends the browser on to the return address
    // with the decline.
    server.route("POST", "/merchant/term",
                 FakeReply{302, {{"Location", kReturnURL + "?statusCode=51&statusDescription=Declined"}}, ""});
    const std::vector<Case> cases{
        {"form posted to another origin",
         "<body onload=\"document.forms[0].submit()\"><form method=\"post\" action=\"" + otherOrigin +
             "\"><input type=\"hidden\" name=\"PaRes\" value=\"x\"></form></body>"},
        {"location assigned by a timer", lastPage("setTimeout(function () { window.location = '" + kReturnURL +
                                                  "?statusCode=51&statusDescription=Declined'; }, 500);")},
        {"location.href", lastPage("location.href = '" + kReturnURL + "?statusCode=51&statusDescription=Declined';")},
        {"location.assign",
         lastPage("document.location.assign('" + kReturnURL + "?statusCode=51&statusDescription=Declined');")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.route("GET", "/acs/last", FakeReply::text(200, c.page));
        Outcome outcome;
        auto overlay = open("/acs/last", outcome);
        // The page's clock moves on until it gets there, however long a busy machine takes to bring it there.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
             outcome.order.empty() && std::chrono::steady_clock::now() < until;) {
            // Each round moves the page clock 0.1 s, then pumps up to 0.5 s of real time. The 500
            // ms timer case therefore needs at least five rounds.
            ui.advance(0.1);
            ui.pump().runUntil([&] { return !outcome.order.empty(); }, 0.5);
        }
        ui.advance(0.3);
        ui.drain();
        // statusCode 51 in the query becomes the error code and statusDescription becomes the
        // message, reported once as an error rather than a charge.
        EXPECT_EQ(outcome.order, std::vector<std::string>{"error"});
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->errorCode, 51);
        EXPECT_EQ(outcome.error->message, "Declined");
        EXPECT_TRUE(overlay.expired());
    }
}

// The script calls submitt, which forms do not have, so it stops before posting. A manual submit
// is refused and names that method, and the person can still close the overlay.
TEST_F(IssuerPages, AScriptThatThrowsIsRefusedClearlyAndThePersonCanLeave) {
    server.route("GET", "/acs/broken",
                 FakeReply::text(200, "<form method=post action=/acs/challenge><input type=hidden name=MD value=1>"
                                      "</form><script>document.forms[0].submitt();</script>"));
    Outcome outcome;
    auto overlay = open("/acs/broken", outcome);
    std::shared_ptr<ui::WebView> web;
    waitUntil([&] {
        web = ui.webView();
        return web && web->document() && !web->isLoading();
    });
    // No button is named, so the driver submits the page's form itself.
    EXPECT_REFUSED_BECAUSE(ui.submitWebForm(web),
                           "the page needs form.submitt, which this web view does not offer");
    EXPECT_EQ(server.requestCount("POST", "/acs/challenge"), 0u);
    EXPECT_TRUE(outcome.order.empty()) << (outcome.error ? outcome.error->message.value_or("") : "");

    // Drops the test's hold on the web view, so nothing the test holds sits inside the overlay
    // when it closes.
    web.reset();
    EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", overlay.lock())));
    ui.advance(0.3);
    ui.drain();
    // Closing a page that never finished reports a cancel, not an error.
    EXPECT_EQ(outcome.order, std::vector<std::string>{"cancel"});
    EXPECT_TRUE(overlay.expired());
}

// Pages written to misbehave. Each either ends 3-D Secure with one failure
// the host hears (the person reads it where the screen shows failures), or
// stays a page the person can leave; the host's queue goes on meanwhile.
TEST_F(IssuerPages, AHostilePageEndsWithOneFailureOrCanBeLeft) {
    // ends: the overlay must report one error. eitherWay: the page may end or may stay up, and if
    // it stays the test closes it.
    enum Expect { ends, eitherWay };
    struct Case {
        const char* name;
        std::string page;
        Expect expect;
        const char* failure;  // the start of what the host hears, when it ends
        // The page's own bound (CPU time); reading 21,000 nodes in a
        // sanitizer build can take longer than 1.5 s, and that case is about the node bound.
        double pageSeconds = 1.5;
    };
    // Each scripted page carries an otp form, as a challenge page would.
    auto script = [](const std::string& code) { return "<form><input name=otp></form><script>" + code + "</script>"; };
    // A single <p> carrying 200,000 attributes, from a0=1 to a199999=1.
    std::string attributes = "<p";
    for (int i = 0; i < 200000; ++i) attributes += " a" + std::to_string(i) + "=1";
    std::string nodes;
    // 21,000 <b> elements, which the case's failure text says is more than the web view reads.
    for (int i = 0; i < 21000; ++i) nodes += "<b>x</b>";
    std::string selectors;
    // 1,000 copies of a six-part descendant selector, joined by commas into one selector list.
    for (int i = 0; i < 1000; ++i) selectors += (i ? ", " : "") + std::string("div p span a b i");
    const std::vector<Case> cases{
        {"a loop", script("while (true) {}"), ends, "the page's script ran longer than 0.3 s"},
        {"catastrophic backtracking", script("/^(a+)+$/.test('aaaaaaaaaaaaaaaaaaaaaaaaaaaaaab');"), ends,
         "the page"},
        {"allocating at the heap bound", script("var a = []; while (true) a.push('x' + a.length);"), ends,
         "the page"},
        {"a loop inside one engine call", script("Array.prototype.join.call({length: 4294967295}, '');"), ends,
         "the page"},
        {"scripts each within the bound, the page over it",
         script("function f() { var t = Date.now(); while (Date.now() - t < 100) {} setTimeout(f, 0); } f();"), ends,
         "the page ran longer than 1.5 s"},
        {"one element of 200,000 attributes", attributes + "></p>", eitherWay, "the page"},
        {"over the node bound", "<form><input name=otp></form>" + nodes, ends,
         "the page is larger than this web view reads", 30},
        {"about:blank", script("location.href = 'about:blank';"), ends, ""},
        {"a zero timer re-armed for ever", script("function f() { setTimeout(f, 0); } f();"), eitherWay, ""},
        {"1,000 selectors", script("document.querySelectorAll('" + selectors + "');"), eitherWay, ""},
        {"9,000 nested groups", script("new RegExp(Array(9001).join('(') + 'a' + Array(9001).join(')'));"),
         eitherWay, ""},
        {"console of 5 MB, 250 times",
         script("var s = Array(5 * 1024 * 1024 + 1).join('x'); for (var i = 0; i < 250; i++) console.log(s);"),
         eitherWay, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The failure texts show the first value is the per-script CPU bound (0.3 s) and the last
        // is the whole page's (1.5 s by default). The second is 8 MiB. In the re-arming case each
        // script busy-waits 100 ms, under 0.3 s, but together they pass 1.5 s.
        ui::HTTPWebEngine::setScriptLimits({0.3, 8 * 1024 * 1024, c.pageSeconds});
        server.route("GET", "/acs/hostile", FakeReply::text(200, c.page));
        Outcome outcome;
        auto overlay = open("/acs/hostile", outcome);
        auto web = ui.webView();
        ASSERT_TRUE(web);
        // Bounds are CPU time: a busy machine may take many times as long to reach them.
        bool ended = ui.pump().runUntil([&] { return !outcome.order.empty(); }, c.expect == ends ? 120 : 2);
        if (c.expect == ends) {
            EXPECT_TRUE(ended);
            EXPECT_EQ(outcome.order, std::vector<std::string>{"error"});
            ASSERT_TRUE(outcome.error);
            // about:blank has an empty failure text. Its ending is checked only for the single
            // error, not for its code or wording.
            if (*c.failure) {
                // The host hears that the issuer's page failed; the page itself says why.
                EXPECT_EQ(outcome.error->errorCode, rawValue(ErrorCode::issuerPageFailed));
                EXPECT_EQ(outcome.error->message, "The card issuer's page could not be shown.");
                ASSERT_TRUE(web->page() && web->page()->scriptsStopped());
                // rfind(c.failure, 0) == 0 means the page's stop reason starts with the expected
                // text, so a longer explanation after it still passes.
                EXPECT_EQ(web->page()->scriptsStopped()->rfind(c.failure, 0), 0u) << *web->page()->scriptsStopped();
            }
        }
        web.reset();
        // A page that never ended must still be closable. Whichever way it went, the host hears
        // exactly one outcome, an error or a cancel.
        if (!ended) {
            EXPECT_ACCEPTED(ui.tap(ui.find<ui::Button>("Close", overlay.lock())));
        }
        ui.advance(0.3);
        ui.drain();
        // One outcome, whichever way it ended, and the overlay is gone.
        EXPECT_EQ(outcome.order.size(), 1u);
        EXPECT_TRUE(overlay.expired());
    }
}
