#pragma once
// What every request of the web view (its pages and their scripts) takes from
// the host's connection settings: the CA file, the reply limit and the
// timeout. The component's core installs it, so that pages travel as its API
// calls do; a request's own timeout stays when it is the shorter.

#include <functional>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::ui {

using WebRequestSettings = std::function<void(net::Request&)>;

void setWebRequestSettings(WebRequestSettings settings);
void applyWebRequestSettings(net::Request& request);

}  // namespace zidedova::ui
