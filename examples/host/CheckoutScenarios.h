#pragma once
// The checkout scenarios of the example host: a launch of the checkout, then
// what a person does on it for one way of paying, to the host's callbacks.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "examples/host/Scenarios.h"

namespace zidedova::host {

std::vector<Scenario> checkoutScenarios();

// What the customer still does for the request the host was told of (a
// request to their wallet, a wallet's code, a reference to pay at an
// outlet), played by the sandbox's test helper; nothing when no request of
// the checkout last launched waits for the customer.
struct CustomerStep {
    std::string what;  // "the customer approves the request in the wallet (reference …)"
    std::function<void()> play;
};
std::optional<CustomerStep> customerStep(const HostSettings& settings);
// Whether the host was told of a request that waits for the customer.
bool requestWaits();
// The host asks the platform for the status of the order it launched, as it
// does before handing over the goods; returns what it heard, as printed.
std::string hostChecksStatus(HostSession& s);
// Forgets the order of the checkout launched before.
void forgetHostOrder();
// Whether a checkout launch has told its end, from what the host heard of it
// in order, once its screens have closed: its onSuccess or errorBlock, or 106
// (or a refusal, or a failure to load with no load since) on onPreCompletion.
// A checkout closed while its payment is being confirmed ends later.
bool checkoutEnded(const std::vector<std::string>& heard);

}  // namespace zidedova::host
