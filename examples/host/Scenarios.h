#pragma once
// The example host's scenarios: each one is what a person does through the
// component's screens for one job, as one small function. A scenario returns
// its outcome in a few words, or throws ScenarioFailed.

#include <functional>
#include <string>
#include <vector>

#include "examples/host/HostSession.h"

namespace zidedova::host {

// The sandbox's test values (examples/sandbox/README.md).
// Its bank serves scripted 3-D Secure pages; the plain-form card's bank one plain form.
inline constexpr const char* kThreeDSCard = "5123450000000016";
inline constexpr const char* kPlainFormThreeDSCard = "5123450000000008";
inline constexpr const char* kExpiry = "1230";
inline constexpr const char* kCVV = "123";
inline constexpr const char* kOneTimeCode = "123456";

struct Scenario {
    std::string name;
    std::string summary;
    // What the host does to open the screens (a launch, or the route for the
    // screens a host presents itself).
    std::function<void(HostSession&)> launch;
    // What the person then does on them; returns the outcome.
    std::function<std::string(HostSession&)> play;
    // Whether the launch has told its end, from what the host heard of it, once
    // its screens have closed; none: it has ended when they have closed.
    std::function<bool(const std::vector<std::string>& heard)> ended;
};

const std::vector<Scenario>& scenarios();
const Scenario* findScenario(const std::string& name);

}  // namespace zidedova::host
