#include "zidedova/platform/ui/WebRequestSettings.h"

namespace zidedova::ui {

namespace {
WebRequestSettings& installedSettings() {
    static WebRequestSettings settings;
    return settings;
}
}  // namespace

void setWebRequestSettings(WebRequestSettings settings) { installedSettings() = std::move(settings); }

void applyWebRequestSettings(net::Request& request) {
    if (!installedSettings()) return;
    double own = request.timeoutInterval;
    installedSettings()(request);
    if (own > 0 && own < request.timeoutInterval) request.timeoutInterval = own;
}

}  // namespace zidedova::ui
