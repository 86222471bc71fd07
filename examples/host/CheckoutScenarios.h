#pragma once
// The checkout scenarios of the example host: a launch of the checkout, then
// what a person does on it for one way of paying, to the host's callbacks.

#include <vector>

#include "examples/host/Scenarios.h"

namespace zidedova::host {

std::vector<Scenario> checkoutScenarios();

}  // namespace zidedova::host
