/*
 * Drives a web view through a fake HTTP server to check form handling as a person meets it. It
 * covers the page's screen text, filling fields by name or label, pressing a button, and the POST
 * or GET, redirect and navigation events that follow. WebFormFixture puts the view on screen with
 * a log that records each event, policy decisions with their method. open() loads a path, pumps
 * until loading ends, then clears the log so later checks see only what follows. Further tests
 * cover refused actions, which send nothing, and submissions that end in failure rather than
 * hanging.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/NavigationLog.h"
#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/WebView.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

// The page mixes what a person sees with what they cannot. It holds a script, including a "<form>"
// string, whose text must not show, and entities to decode. It also holds a hidden field whose
// value has an escaped ampersand, a one-time-code field with maxlength 6, a read-only field
// labelled by for/id, a disabled field and a named submit button.
const char* otpPage = R"html(<!DOCTYPE html>
<html><head><title>3-D Secure</title>
<script>document.forms[0].submit(); var x = "<form>";</script></head>
<body><h1>Confirm &amp; pay</h1><p>Enter the code we sent to &#8226;&#8226;67.</p>
<form method="post" action="/issuer/confirm">
<input type="hidden" name="session" value="s&amp;1">
<label>One-time code <input type="text" name="otp" autocomplete="one-time-code" maxlength="6"></label>
<label for="note">Note</label><input id="note" name="note" value="x" readonly>
<input name="locked" placeholder="Locked" disabled>
<button type="submit" name="action" value="confirm">Submit</button>
</form></body></html>)html";

struct WebFormFixture {
    test::UIDriver ui;
    test::FakePlatformServer server;
    std::shared_ptr<WebView> web = std::make_shared<WebView>(Rect(0, 0, 390, 600));
    std::shared_ptr<test::NavigationLog> log = std::make_shared<test::NavigationLog>();

    WebFormFixture() {
        // With the server's base set, logged addresses show as paths. withMethods adds each policy
        // decision's method.
        log->base = server.baseURL();
        log->withMethods = true;
        web->setNavigationDelegate(log);
        ui.showOnScreen(web);
    }
    // path is relative and is appended to the base URL. The result says whether loading ended
    // before the pump's bound. The log is then cleared, so the page's own load never shows in
    // later checks.
    bool open(const std::string& path) {
        web->load(URLRequest{server.baseURL() + path});
        bool done = ui.pump().runUntil([&] { return !web->isLoading(); });
        log->events.clear();
        return done;
    }
};

}  // namespace

TEST(WebForm, APersonTypesTheCodeAndSubmitsAndThePostAndItsRedirectReachTheDelegate) {
    WebFormFixture f;
    f.server.route("GET", "/issuer/page", test::FakeReply::text(200, otpPage, "text/html; charset=utf-8"));
    // The POST answers 302 with a relative Location, which the view follows as a GET to /return.
    f.server.route("POST", "/issuer/confirm",
                   test::FakeReply{302, {{"Location", "/return?statusCode=200&signature=abc"}}, ""});
    f.server.route("GET", "/return", test::FakeReply::text(200, "<p>done</p>"));
    ASSERT_TRUE(f.open("issuer/page"));

    // The page as a person reads it: no script text, entities decoded.
    auto screen = f.ui.screenText();
    EXPECT_NE(screen.find("Web page \"3-D Secure\"\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("    Confirm & pay\n    Enter the code we sent to ••67.\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Field \"Note\": x\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("[Submit]"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("document"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("issuer"), std::string::npos) << "the address is never shown\n" << screen;

    // Found by name or by label; the one-time code shows as dots; maxlength holds.
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"otp", "1234567"}}));
    EXPECT_NE(f.ui.screenText().find("Field \"One-time code\": ••••••\n"), std::string::npos) << f.ui.screenText();
    // Filling again, now by label, replaces the six digits with "123456".
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"One-time code", "123456"}}));
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Submit"));
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !f.web->isLoading(); }));

    // First comes a policy decision for the form POST and its start. Then comes a policy decision
    // for the redirect, now a GET, followed by start, commit and finish of the final page.
    EXPECT_EQ(f.log->events, (std::vector<std::string>{
                                 "policy form POST /issuer/confirm",
                                 "start /issuer/confirm",
                                 "policy redirect GET /return?statusCode=200&signature=abc",
                                 "start /return?statusCode=200&signature=abc",
                                 "commit /return?statusCode=200&signature=abc",
                                 "finish /return?statusCode=200&signature=abc",
                             }));
    auto sent = f.server.requests();
    // The page's GET, the form's POST and the redirected GET.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[1].method, "POST");
    // Hidden and typed fields in document order, the pressed button; never a disabled field.
    EXPECT_EQ(sent[1].body, "session=s%261&otp=123456&note=x&action=confirm");
    EXPECT_EQ(sent[1].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(sent[2].method, "GET");
    EXPECT_EQ(sent[2].body, "");
    EXPECT_EQ(f.web->document()->texts, std::vector<std::string>{"done"});
}

TEST(WebForm, WhatAPersonCannotDoIsRefusedAndChangesNothing) {
    WebFormFixture f;
    f.server.route("GET", "/issuer/page", test::FakeReply::text(200, otpPage));
    f.server.route(
        "GET", "/scripted",
        test::FakeReply::text(
            200,
            R"html(<form action="/x"><input name="otp"><button type="button" onclick="go()">Submit</button></form>)html"));
    f.server.route("GET", "/plain", test::FakeReply::text(200, "<p>Nothing to send</p>"));
    f.server.route("GET", "/slow", test::FakeReply{200, {{"Content-Type", "text/html"}}, otpPage, 5});

    // Before any page.
    EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web), "shows no page");

    ASSERT_TRUE(f.open("issuer/page"));
    struct Case {
        std::vector<std::pair<std::string, std::string>> values;
        std::string reason;
    };
    // A fill with one bad field is refused as a whole. The last case names a valid otp beside the
    // unknown "pin".
    for (const auto& c : std::vector<Case>{
             {{{"session", "x"}}, "field \"session\" is hidden"},
             {{{"Locked", "x"}}, "field \"Locked\" is disabled"},
             {{{"note", "y"}}, "read-only"},
             {{{"otp", "1"}, {"pin", "2"}}, "the page has no field \"pin\""},
         }) {
        EXPECT_REFUSED_BECAUSE(f.ui.fillWebForm(f.web, c.values), c.reason);
    }
    // inputs[1] is the otp field, after the hidden session. It stays empty even though the last
    // case also named it.
    EXPECT_EQ(f.web->document()->forms[0].inputs[1].value, "") << "a refused fill types nothing";
    EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web, "Pay"), "no button \"Pay\"");

    // A button whose script needs what the page lacks, or no form at all: a clear refusal, nothing sent.
    ASSERT_TRUE(f.open("scripted"));
    EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web), "the page needs go, which this web view does not offer");
    ASSERT_TRUE(f.open("plain"));
    EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web), "no form");
    // The scripted page's action /x was never requested.
    EXPECT_EQ(f.server.requestCount("GET", "/x"), 0u);

    // Not while a page is loading, nor when the web view is hidden.
    f.web->load(URLRequest{f.server.baseURL() + "slow"});
    // One drain is not enough for /slow's reply, so the view is still loading and fills are
    // refused.
    f.ui.drain();
    EXPECT_REFUSED_BECAUSE(f.ui.fillWebForm(f.web, {{"otp", "1"}}), "still loading");
    f.web->stopLoading();
    // After stopLoading the view no longer loads, so this refusal comes from the hidden view
    // alone.
    f.web->setHidden(true);
    EXPECT_REFUSED_BECAUSE(f.ui.submitWebForm(f.web), "hidden");
}

TEST(WebForm, AFormThatCannotBeSentEndsInAFailureNotAHang) {
    WebFormFixture f;
    f.server.route(
        "GET", "/bad",
        test::FakeReply::text(
            200,
            R"html(<form method="post" action="javascript:void(0)"><input name="otp"><input type="submit"></form>)html"));
    ASSERT_TRUE(f.open("bad"));
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"otp", "1"}}));
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Submit"));
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !f.web->isLoading(); }));
    // A javascript: action still gets a policy decision and a start before it fails. Loading
    // therefore ends and runUntil returns instead of waiting out its bound.
    EXPECT_EQ(f.log->events, (std::vector<std::string>{"policy form POST javascript:void(0)",
                                                       "start javascript:void(0)", "fail -1002"}));

    // A GET form puts its fields in the query, replacing the action's own.
    f.server.route(
        "GET", "/search",
        test::FakeReply::text(
            200,
            R"html(<form action="/find?old=1"><input name="q" placeholder="Search"><input type="submit" value="Go"></form>)html"));
    f.server.route("GET", "/find", test::FakeReply::text(200, "<p>found</p>"));
    ASSERT_TRUE(f.open("search"));
    // The field is found by its placeholder. "a b" goes into the query as a+b, replacing the
    // action's own old=1.
    EXPECT_ACCEPTED(f.ui.fillWebForm(f.web, {{"Search", "a b"}}));
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web, "Go"));
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !f.web->isLoading(); }));
    EXPECT_EQ(f.server.requests().back().query, "q=a+b");
    EXPECT_EQ(f.log->events.front(), "policy form GET /find?q=a+b");

    // The page's server gone: the submission fails provisionally.
    f.server.route(
        "GET", "/gone",
        test::FakeReply::text(
            200, R"html(<form method="post" action="http://127.0.0.1:1/x"><input type="submit"></form>)html"));
    ASSERT_TRUE(f.open("gone"));
    EXPECT_ACCEPTED(f.ui.submitWebForm(f.web));
    // A wait of 10 leaves room for the failed connection to be reported.
    ASSERT_TRUE(f.ui.pump().runUntil([&] { return !f.web->isLoading(); }, 10));
    ASSERT_FALSE(f.log->events.empty());
    // rfind from position 0 checks only that the last event starts with "fail ", whatever code
    // follows.
    EXPECT_EQ(f.log->events.back().rfind("fail ", 0), 0u) << f.log->events.back();
}
