#pragma once
// --interactive: a person drives the same screens from the terminal. The
// screen the person is on is printed (after an action, what changed on it),
// then a number beside everything on it that does something when touched,
// each once; a number chooses it (a field, an alert's too, becomes the one
// typed into; a wheel's row turns the wheel to it). While a field is typed
// into, what the person types is added to what it holds, digits too, "!TEXT"
// retypes it ("!" clears it) and "#3" chooses; where the sandbox has test
// values for the field (a card, the one-time code, a wallet's number), the
// prompt names them. When a request waits for the customer, what the
// customer does (approve it, scan and pay the code, pay at an outlet) is a
// choice too. "b" goes back, an empty line waits for the platform, "q" (or
// Ctrl-D) ends, closing an open scenario first. When a scenario's launch has
// told its end (a checkout closed while its payment is being confirmed tells
// it later, and the host waits for it), the host's outcome is shown and the
// scenarios are offered again.

#include <istream>

#include "examples/host/HostSession.h"

namespace zidedova::host {

int runInteractive(HostSession& session, std::istream& in);

}  // namespace zidedova::host
