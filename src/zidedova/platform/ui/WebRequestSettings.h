#pragma once
// What every request of the web view (its pages and their scripts) takes from
// the host's connection settings: the CA file, the reply limit and the
// timeout. The component's core installs it, so that pages travel as its API
// calls do; a request's own timeout stays when it is the shorter.

#include <functional>
#include <optional>
#include <string>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::ui {

using WebRequestSettings = std::function<void(net::Request&)>;

void setWebRequestSettings(WebRequestSettings settings);
void applyWebRequestSettings(net::Request& request);

// A GET sent with those settings: `done` gets the body of a 2xx reply (none
// when it had none), or no body and why the fetch failed.
using WebFetchDone = std::function<void(std::optional<std::string> body, std::string failure)>;
void fetchWithWebSettings(const std::string& url, WebFetchDone done);

}  // namespace zidedova::ui
