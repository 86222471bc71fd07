#pragma once
// A web view on screen, fed by the fake server, with every navigation it
// reports logged: what the page tests of the toolkit stand on.

#include <memory>
#include <string>

#include "tests/support/FakePlatformServer.h"
#include "tests/support/NavigationLog.h"
#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/WebView.h"

namespace zidedova::test {

struct WebPageFixture {
    UIDriver ui;
    FakePlatformServer server;
    std::shared_ptr<ui::WebView> web = std::make_shared<ui::WebView>(ui::Rect(0, 0, 390, 600));
    std::shared_ptr<NavigationLog> log = std::make_shared<NavigationLog>();

    WebPageFixture() {
        log->base = server.baseURL();
        web->setNavigationDelegate(log);
        ui.showOnScreen(web);
    }

    // Serves `html` at `path` and opens it; the events so far are forgotten.
    // A page's bounds are CPU time: on a busy machine it may take many times as long.
    bool open(const std::string& path, const std::string& html) {
        server.route("GET", path, FakeReply::text(200, html));
        web->load(ui::URLRequest{server.baseURL() + path.substr(1)});
        bool done = ui.pump().runUntil([&] { return !web->isLoading(); }, 120);
        log->events.clear();
        return done;
    }
};

}  // namespace zidedova::test
