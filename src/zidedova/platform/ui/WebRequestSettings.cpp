/*
 * Keeps one process-wide callback that adjusts outgoing requests, and applies it to the web view's
 * requests and to a GET helper. fetchWithWebSettings gives its request a 60-second timeout, passes
 * it through applyWebRequestSettings and starts it on the shared session. The reply is then
 * reduced to a body or a failure message for `done`.
 */
#include "zidedova/platform/ui/WebRequestSettings.h"

#include "zidedova/platform/net/Error.h"
#include "zidedova/platform/net/Session.h"

namespace zidedova::ui {

namespace {
WebRequestSettings& installedSettings() {
    static WebRequestSettings settings;
    return settings;
}
}  // namespace

void setWebRequestSettings(WebRequestSettings settings) { installedSettings() = std::move(settings); }

void applyWebRequestSettings(net::Request& request) {
    // With no settings installed the request goes out exactly as built.
    if (!installedSettings()) return;
    double own = request.timeoutInterval;
    installedSettings()(request);
    // The settings may lengthen the timeout but never past a shorter one the request set first: an
    // own timeout of 10 against settings giving 60 keeps 10, while an own timeout of 0 takes
    // whatever the settings gave.
    if (own > 0 && own < request.timeoutInterval) request.timeoutInterval = own;
}

void fetchWithWebSettings(const std::string& url, WebFetchDone done) {
    net::Request request;
    request.url = url;
    request.timeoutInterval = 60;
    applyWebRequestSettings(request);
    net::Session::shared()
        .start(std::move(request),
               [done = std::move(done)](net::Response reply) {
                   int status = reply.response ? reply.response->statusCode : 0;
                   if (reply.error)
                       done(std::nullopt, reply.error->description.empty() ? std::string("the request failed")
                                                                           : reply.error->description);
                   else if (status < 200 || status >= 300)
                       done(std::nullopt, "HTTP status " + std::to_string(status));
                   else
                       done(std::move(reply.data), "");
               })
        .detach();
}

}  // namespace zidedova::ui
