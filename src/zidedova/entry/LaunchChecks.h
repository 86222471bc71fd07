#pragma once
// What every launch and the host-screen route check before anything is shown
// or sent: a screen in a window to present from, the component's resources,
// a server address the component can talk to, and no other launch still open.

#include <functional>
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
// launch's address, else the "serverAddress" of the "Configuration" property
// list that loadConfigurations read, else none ("").
std::string serverAddressAfterLaunch(const std::optional<std::string>& baseURL);

// 203: `address` is not one the component sends to, or there is none.
std::shared_ptr<RazuzError> unusableServerAddressError(const std::string& address);
// The same for a payment's status check, which has no launch to take an address from.
std::shared_ptr<RazuzError> statusCheckServerAddressError(const std::string& address);

// 120 while a screen of an earlier launch or presentation is still presented,
// or a closed checkout's charge still waits for its reply: a launch, or a
// status check, would change the order, the customer and the callbacks that
// checkout runs on. Null otherwise.
std::shared_ptr<RazuzError> anotherLaunchOpenError();

// 121: a launch or presentation called from another thread than the main
// queue's, where it would race with the screens and requests it shares state
// with. Refused before anything is touched, the error told on the main queue.
std::shared_ptr<RazuzError> notOnMainThreadError();

// Off the main queue's thread: posts `refused`'s call with
// notOnMainThreadError() to the main queue (through callHost) and answers
// true; the caller then returns at once. On it: false, nothing posted.
bool refusedOffMainThread(std::function<void(std::shared_ptr<RazuzError>)> refused);

// Whether what a launch opens may show a card issuer's page (3-D Secure):
// the checkout and card launches may; the host's other screens never do.
enum class IssuerPages { mayShow, never };

// Null when the launch can go ahead; else the error the host hears: 204 when
// there is no screen to present from, it is not in a window, or it already
// presents a screen (nothing would show), 202 when the component's resources
// were not found or, for a launch that may show an issuer's page, the program
// that shows them (or a program in its place that is not this component's;
// the path tried is named), 203 when the server address is unusable or none
// is set, anotherLaunchOpenError's 120.
std::shared_ptr<RazuzError> launchInputError(const std::shared_ptr<ui::ViewController>& on,
                                             const std::optional<std::string>& baseURL,
                                             IssuerPages issuerPages = IssuerPages::mayShow);

}  // namespace zidedova
