#pragma once
// What every launch and the host-screen route check before anything is shown
// or sent: a screen to present from, and a server address the component can
// talk to.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zidedova/core/RazuzError.h"

namespace zidedova::ui {
class ViewController;
}

namespace zidedova {

// An absolute http or https address with a host, and nothing a URL could be
// bent by (spaces, control characters, user information).
bool isUsableServerAddress(std::string_view address);

// The address the component would use after a launch given `baseURL`: the
// launch's address, else the "Configuration" property list's.
std::string serverAddressAfterLaunch(const std::optional<std::string>& baseURL);

// 203: the server address is not one the component sends to.
std::shared_ptr<RazuzError> unusableServerAddressError();

// Null when the launch can go ahead; else the error the host hears: 204 when
// there is no screen to present from, 203 when the server address is unusable.
std::shared_ptr<RazuzError> launchInputError(const std::shared_ptr<ui::ViewController>& on,
                                             const std::optional<std::string>& baseURL);

}  // namespace zidedova
