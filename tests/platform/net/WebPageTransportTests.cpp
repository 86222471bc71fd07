// The web view's pages and their scripts travel with the host's connection
// settings, as the API client's requests do: the CA file, the reply limit and
// the request timeout.

#include <gtest/gtest.h>

#include "tests/support/TestCertificates.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/ui/WebPage.h"
#include "zidedova/platform/ui/WebView.h"

namespace zidedova {
namespace {

using test::FakeReply;

// Records each navigation outcome as one string, "finished" or "failed: " plus the error's
// message, so a load can be judged by the first outcome the delegate heard.
class PageLoadRecorder : public ui::WebNavigationDelegate {
public:
    std::vector<std::string> outcomes;
    void didFinish(ui::WebView&, const ui::WebNavigation&) override { outcomes.push_back("finished"); }
    void didFailProvisionalNavigation(ui::WebView&, const ui::WebNavigation&, const ui::WebError& e) override {
        outcomes.push_back("failed: " + e.message);
    }
};

class WebPageTransport : public ::testing::Test {
protected:
    test::MainQueuePump pump;
    // One recorder serves every load: load clears it before navigating, so only the latest load's
    // outcomes remain.
    std::shared_ptr<PageLoadRecorder> recorder = std::make_shared<PageLoadRecorder>();

    // The timeout, reply limit and CA file live in process-wide settings, so they are put back
    // after each test: a 300 timeout, a limit of 8 * 1024 * 1024 = 8388608 bytes and no CA file.
    // Without this, the 1000-byte limit and the 0.3 timeout would leak into later tests.
    void TearDown() override {
        BaseApiManager::setRequestTimeout(300);
        auto& configuration = RazuzSDKConfigurationManager::shared();
        configuration.maximumReplySize = 8 * 1024 * 1024;
        configuration.certificateAuthorityFile.reset();
    }

    // Loads `url` in a new web view; the outcome the delegate heard.
    std::string load(const std::string& url, std::shared_ptr<ui::WebView>* kept = nullptr) {
        auto web = std::make_shared<ui::WebView>();
        web->setNavigationDelegate(recorder);
        recorder->outcomes.clear();
        web->load(ui::URLRequest{url});
        // Pumps the main queue until the delegate hears an outcome or the limit of 10 runs out. A
        // missed deadline is a non-fatal failure, and load then returns an empty string.
        EXPECT_TRUE(pump.runUntil([&] { return !recorder->outcomes.empty(); }, 10));
        // The view is handed back only when asked for, so a caller can inspect the page's document
        // and console afterwards; otherwise it is dropped on return.
        if (kept) *kept = web;
        return recorder->outcomes.empty() ? "" : recorder->outcomes.front();
    }
};

TEST_F(WebPageTransport, PagesAndScriptsUseTheHostsCAFileReplyLimitAndTimeout) {
    auto identity = test::makeSelfSignedIdentity("IP:127.0.0.1");
    test::FakePlatformServer server(identity);
    // The /acs page holds three scripts: one external script that rewrites #out, a second external
    // one of 4002 bytes ("//" plus 4000 x's), and an inline fetch of /big.json whose rejection
    // message is written into #asked.
    server.route("GET", "/acs",
                 FakeReply::text(200,
                                 "<p id=out>waiting</p><script src=\"/acs.js\"></script>"
                                 "<script src=\"/big.js\"></script><p id=asked></p><script>"
                                 "fetch('/big.json').then(function () {}, function (e) {"
                                 " document.getElementById('asked').textContent = e.message; });</script>"));
    // The body is 4000 x's inside ["…"], 4004 bytes, well over the 1000-byte limit set before the
    // second load.
    server.route("GET", "/big.json", FakeReply::json(200, "[\"" + std::string(4000, 'x') + "\"]"));
    server.route("GET", "/acs.js",
                 FakeReply::text(200, "document.getElementById('out').textContent = 'scripted';", "text/javascript"));
    server.route("GET", "/big.js", FakeReply::text(200, "//" + std::string(4000, 'x'), "text/javascript"));
    server.route("GET", "/slow", FakeReply{200, {{"Content-Type", "text/html"}}, "<p>late</p>", 3});

    // With no CA file set, the TLS handshake fails, so the server records no request at all: the
    // refusal happens before any HTTP is exchanged.
    EXPECT_NE(load(server.baseURL() + "acs").find("failed: "), std::string::npos) << "an unknown CA is refused";
    EXPECT_EQ(server.requests().size(), 0u);

    test::TemporaryFile authority(identity.certificatePEM);
    auto& configuration = RazuzSDKConfigurationManager::shared();
    configuration.certificateAuthorityFile = authority.path();
    configuration.maximumReplySize = 1000;
    std::shared_ptr<ui::WebView> web;
    EXPECT_EQ(load(server.baseURL() + "acs", &web), "finished");
    ASSERT_TRUE(web->document());
    // The first text is #out's, rewritten by /acs.js. The second is #asked's, filled only once the
    // fetch has been rejected, which is why the test waits for both.
    ASSERT_TRUE(pump.runUntil([&] { return web->document()->texts.size() == 2; }, 10));
    EXPECT_EQ(web->document()->texts.at(0), "scripted") << "its script came over the same TLS";
    EXPECT_NE(web->document()->texts.at(1).find("larger than the limit of 1000 bytes"), std::string::npos)
        << "so did its request, held to the same limit: " << web->document()->texts.at(1);
    // /big.js, at 4002 bytes, is also over the limit. Exactly one console message is expected, and
    // it must carry the limit error.
    ASSERT_EQ(web->page()->consoleMessages().size(), 1u);
    EXPECT_NE(web->page()->consoleMessages()[0].find("larger than the limit of 1000 bytes"), std::string::npos)
        << web->page()->consoleMessages()[0];

    // The timeout is lowered only after the page loads have succeeded, so it binds just the /slow
    // load.
    BaseApiManager::setRequestTimeout(0.3);
    EXPECT_NE(load(server.baseURL() + "slow").find("failed: "), std::string::npos) << "the host's timeout holds";
}

}  // namespace
}  // namespace zidedova
