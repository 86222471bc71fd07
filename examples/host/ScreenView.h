#pragma once
// The screen a person is on, as the host prints it: rendered from the UI
// driver's text of what is shown (ui::screenText), keeping the top screen and
// what lies over it (an alert, a toast, the progress overlay) but not the
// screens left in view below it, which the person cannot touch and has read
// before. A view laid over the whole top screen (the issuer's 3-D Secure
// page) is all that shows of it. The driver's words for how a screen is built
// ("Table", a "Section" without a heading, "Progress overlay") read as a
// person says them.

#include <ZidedOvaSDKDriver.h>
#include <string>

namespace zidedova::host {

std::string screenOnTop(ui::UIDriver& driver);
// The screen left in view below the top one (the checkout under a sheet), as
// rendered; empty when the top screen covers what it was presented over.
std::string screenBelow(ui::UIDriver& driver);

// What the person is on, named from a rendering: the alert over the screen
// when there is one ("the alert "Enter CVV""), else the screen by its title
// or, without one, its first words ("the screen "Payment"", "the page
// "3-D Secure"").
std::string screenHead(const std::string& rendered);

}  // namespace zidedova::host
