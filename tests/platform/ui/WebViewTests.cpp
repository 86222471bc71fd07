/*
 * Exercises WebView against a FakePlatformServer through its default engine, and against a
 * ManualWebEngine that the test drives by hand, by comparing the delegate calls that NavigationLog
 * records as text. Each test creates a UIDriver first and then pumps or drains it, because the
 * delegate hears nothing until load has returned and the UI loop runs. When the log's base is set,
 * events show addresses with that base cut off, so "policy /a" stands for the server's "/a". It
 * also checks resolveWebAddress on its own and ImageView loading images from the same fake server.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/HostLocale.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/NavigationLog.h"
#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/HTTPWebEngine.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/WebView.h"

using namespace zidedova;
using namespace zidedova::ui;

namespace {

using test::NavigationLog;

}  // namespace

TEST(WebView, EngineFollowsARedirectChainReportingEveryHopInOrder) {
    test::UIDriver ui;
    test::FakePlatformServer server;
    std::string base = server.baseURL();
    // The relative Location "step?x=1" resolves against /issuer/start to /issuer/step?x=1, keeping
    // its query.
    server.route("GET", "/issuer/start", test::FakeReply{302, {{"Location", "step?x=1"}}, ""});
    // This Location is absolute, so the chain leaves the /issuer paths for /return.
    server.route("GET", "/issuer/step", test::FakeReply{301, {{"Location", base + "return/done?statusCode=200"}}, ""});
    server.route("GET", "/return/done", test::FakeReply::text(200, "<html>done</html>"));

    auto web = std::make_shared<WebView>(Rect(0, 0, 390, 600));
    auto log = std::make_shared<NavigationLog>();
    log->base = base;
    web->setNavigationDelegate(log);
    web->load(URLRequest{base + "issuer/start"});
    EXPECT_TRUE(log->events.empty()) << "the delegate hears nothing before load returns";
    // ASSERT ends the test if the loop stops before loading does, so nothing below reads a
    // half-finished load.
    ASSERT_TRUE(ui.pump().runUntil([&] { return !web->isLoading(); }));

    // Each hop gets a "policy redirect" and then a "start"; only the last page commits and
    // finishes.
    EXPECT_EQ(log->events, (std::vector<std::string>{
                               "policy /issuer/start",
                               "start /issuer/start",
                               "policy redirect /issuer/step?x=1",
                               "start /issuer/step?x=1",
                               "policy redirect /return/done?statusCode=200",
                               "start /return/done?statusCode=200",
                               "commit /return/done?statusCode=200",
                               "finish /return/done?statusCode=200",
                           }));
    EXPECT_EQ(web->url(), base + "return/done?statusCode=200");
    // Asking the delegate's policy adds no fetch: the final page is requested once.
    EXPECT_EQ(server.requestCount("GET", "/return/done"), 1u);
    // The second request the server saw is the first hop, carrying the query from the relative
    // Location.
    EXPECT_EQ(server.requests().at(1).query, "x=1");
}

// Header names ignore case whatever the host's locale: under tr_TR the
// <cctype> lowers "LOCATION" to "locatIon".
TEST(WebView, ARedirectInCapitalsIsFollowedUnderTheHostsTurkishLocale) {
    test::UIDriver ui;
    test::FakePlatformServer server;
    std::string base = server.baseURL();
    server.route("GET", "/issuer/start", test::FakeReply{302, {{"LOCATION", "/return/done?statusCode=200"}}, ""});
    server.route("GET", "/return/done", test::FakeReply::text(200, "<html>done</html>"));
    // Switches the host locale for the rest of the test; the ASSERT makes the test fail rather
    // than pass without the Turkish casing in effect.
    test::TurkishCaseLocale turkish;
    ASSERT_TRUE(turkish.active());

    auto web = std::make_shared<WebView>(Rect(0, 0, 390, 600));
    auto log = std::make_shared<NavigationLog>();
    log->base = base;
    web->setNavigationDelegate(log);
    web->load(URLRequest{base + "issuer/start"});
    ASSERT_TRUE(ui.pump().runUntil([&] { return !web->isLoading(); }));
    EXPECT_EQ(log->events, (std::vector<std::string>{
                               "policy /issuer/start", "start /issuer/start",
                               "policy redirect /return/done?statusCode=200", "start /return/done?statusCode=200",
                               "commit /return/done?statusCode=200", "finish /return/done?statusCode=200"}));
    // The capitalised header was read as the Location, so the target was fetched exactly once.
    EXPECT_EQ(server.requestCount("GET", "/return/done"), 1u);
}

// A load replaces the one under way from the moment it is asked for: the
// page that was loading, even one already answered, neither finishes nor
// fails it, and the view is loading until the new page is shown.
TEST(WebView, ALoadReplacesTheOneUnderWayAtOnce) {
    // A delegate that starts a second load from inside the first page's didCommit; std::exchange
    // empties next, so the second commit does not load again.
    struct LoadsAnotherOnCommit : NavigationLog {
        std::string next;
        void didCommit(WebView& web, const WebNavigation& navigation) override {
            NavigationLog::didCommit(web, navigation);
            // Called while the first navigation is still being reported, which is the case the
            // test is about.
            if (!next.empty()) web.load(URLRequest{std::exchange(next, {})});
        }
    };
    test::UIDriver ui;
    test::FakePlatformServer server;
    server.route("GET", "/a", test::FakeReply::text(200, "<p>A</p>"));
    server.route("GET", "/b", test::FakeReply::text(200, "<p>B</p>"));
    auto web = std::make_shared<WebView>(Rect(0, 0, 390, 600));
    auto log = std::make_shared<LoadsAnotherOnCommit>();
    log->base = server.baseURL();
    log->next = server.baseURL() + "b";
    web->setNavigationDelegate(log);
    ui.showOnScreen(web);
    web->load(URLRequest{server.baseURL() + "a"});
    ASSERT_TRUE(ui.pump().runUntil([&] { return !web->isLoading(); }, 120));
    // The view ends on the replacing page, not on /a.
    EXPECT_EQ(web->url(), server.baseURL() + "b");
    ASSERT_TRUE(web->document());
    EXPECT_EQ(web->document()->texts, std::vector<std::string>{"B"});
    // /a commits but gets neither finish nor fail once /b is asked for.
    EXPECT_EQ(log->events, (std::vector<std::string>{"policy /a", "start /a", "commit /a", "policy /b", "start /b",
                                                     "commit /b", "finish /b"}));
}

TEST(WebView, ARefusedHopIsNeverFetchedAndFailuresEndTheLoad) {
    test::UIDriver ui;
    test::FakePlatformServer server;
    std::string base = server.baseURL();
    server.route("GET", "/a", test::FakeReply{302, {{"Location", "/return?statusCode=200"}}, ""});
    auto web = std::make_shared<WebView>();
    auto log = std::make_shared<NavigationLog>();
    log->base = base;
    // Makes the log refuse the policy for any path starting with "/return".
    log->cancelPrefix = "/return";
    web->setNavigationDelegate(log);
    web->load(URLRequest{base + "a"});
    ASSERT_TRUE(ui.pump().runUntil([&] { return !web->isLoading(); }));
    ui.drain();
    // The refused hop gets no "start" event, and the load ends with a fail event carrying the
    // engine's code.
    EXPECT_EQ(log->events, (std::vector<std::string>{"policy /a", "start /a", "policy redirect /return?statusCode=200",
                                                     "fail 102"}));
    // The refused address is never fetched from the server.
    EXPECT_EQ(server.requestCount("GET", "/return"), 0u);

    // A scheme the engine does not fetch fails before it commits.
    log->events.clear();
    log->cancelPrefix.clear();
    // An ftp address, which this engine does not fetch.
    web->load(URLRequest{"ftp://example.invalid/x"});
    ui.drain();
    // The failure is the last event and ends the load; no start or commit follows it.
    EXPECT_EQ(log->events.back(), "fail -1002");
    EXPECT_FALSE(web->isLoading());
}

TEST(WebView, AddressesResolveAgainstThePageAsInABrowser) {
    const std::pair<const char*, const char*> cases[] = {
        {"c", "https://h/a/c"},
        {"//Other/x", "https://other/x"},
        {"/x", "https://h/x"},
        {"?r=2", "https://h/a/b?r=2"},
        {"#top", "https://h/a/b?q#top"},
        {"", "https://h/a/b?q"},
        {"../../../x/./y", "https://h/x/y"},
        {" c\n ", "https://h/a/c"},
        {"HTTPS://Shop.Example:8443/Return?A=1", "https://shop.example:8443/Return?A=1"},
        {"Http://u:P@H/", "http://u:P@h/"},
        {"about:blank", "about:blank"},
    };
    // Scheme and host are lowered but path, query, user name and password keep their case, and
    // blanks around the location are trimmed first.
    for (const auto& [location, expected] : cases)
        EXPECT_EQ(resolveWebAddress("https://H/a/b?q#frag", location), expected) << location;
}

TEST(WebView, ATestCanDriveNavigationsByHand) {
    test::UIDriver ui;
    // ManualWebEngine fetches nothing; the test calls redirect and finish itself to move the
    // navigation on.
    auto engine = std::make_shared<test::ManualWebEngine>();
    auto web = std::make_shared<WebView>();
    web->setEngine(engine);
    auto log = std::make_shared<NavigationLog>();
    web->setNavigationDelegate(log);
    web->load(URLRequest{"https://issuer/page"});
    EXPECT_TRUE(log->events.empty()) << "the delegate hears nothing before load returns";
    EXPECT_TRUE(web->isLoading());
    ui.drain();
    // redirect returns true when the redirect is taken, which here runs through policy and start
    // for the new address.
    EXPECT_TRUE(engine->redirect("https://shop/return?statusCode=200"));
    // finish both commits and finishes the navigation.
    engine->finish();
    EXPECT_EQ(log->events,
              (std::vector<std::string>{
                  "policy https://issuer/page", "start https://issuer/page",
                  "policy redirect https://shop/return?statusCode=200", "start https://shop/return?statusCode=200",
                  "commit https://shop/return?statusCode=200", "finish https://shop/return?statusCode=200"}));
    web->evaluateJavaScript("document.title");
    // The engine records each script it is asked to evaluate.
    EXPECT_EQ(web->evaluatedScripts(), std::vector<std::string>{"document.title"});
    // The redirect did not add a request; the engine saw only the first load.
    EXPECT_EQ(engine->requests().size(), 1u);

    // Stopped before it started: the engine never sees it.
    web->load(URLRequest{"https://issuer/other"});
    // Stopped before the UI loop ran, so the load is dropped before the engine hears of it.
    web->stopLoading();
    ui.drain();
    EXPECT_EQ(engine->requests().size(), 1u);
    EXPECT_FALSE(web->isLoading());
}

TEST(ImageView, ImagesByAddressComeOverTheHTTPSession) {
    test::UIDriver ui;
    test::FakePlatformServer server;
    server.route("GET", "/p.png", test::FakeReply::text(200, "PNGDATA", "image/png"));
    server.route("GET", "/gone.png", test::FakeReply::empty(404));
    auto view = std::make_shared<ImageView>();
    auto missing = std::make_shared<ImageView>();
    int done = 0;
    // Each completion bumps done whether or not an image arrived, so the wait below also ends for
    // the 404.
    view->setImage(server.baseURL() + "p.png", nullptr, [&](std::shared_ptr<Image>) { ++done; });
    missing->setImage(server.baseURL() + "gone.png", nullptr, [&](std::shared_ptr<Image>) { ++done; });
    ASSERT_TRUE(ui.pump().runUntil([&] { return done == 2; }));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->data(), "PNGDATA");
    // A 404 leaves the view without an image.
    EXPECT_FALSE(missing->image());
}
