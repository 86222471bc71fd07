#pragma once
// --interactive: a person drives the same screens from the terminal. The
// screen is printed with a number beside everything that can be touched; a
// number taps it (a field, an alert's too, becomes the one typed into; a
// wheel's row turns the wheel to it), other text is typed into that field,
// "b" goes back, an empty line waits for the platform, "q" ends.

#include <istream>

#include "examples/host/HostSession.h"

namespace zidedova::host {

int runInteractive(HostSession& session, std::istream& in);

}  // namespace zidedova::host
