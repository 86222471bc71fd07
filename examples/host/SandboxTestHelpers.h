#pragma once
// The sandbox's test helpers (examples/sandbox/README.md): the parties of a
// payment that are not the host, played on the sandbox platform. The customer
// approves a request sent to their wallet, scans and pays a wallet's code, or
// pays a reference at an outlet; and the sandbox's customer can be made
// afresh from its data files. Each call is signed with the merchant's secure
// key, as every call to the sandbox is, and goes straight to the sandbox (the
// customer's phone is not the host's app).

#include <string>

#include "examples/host/HostSession.h"

namespace zidedova::host {

class SandboxTestHelpers {
public:
    explicit SandboxTestHelpers(const HostSettings& settings) : settings_(settings) {}

    // Each throws ScenarioFailed with the sandbox's words when it refuses.
    void approveWalletRequest(const std::string& referenceNumber) const;
    void payWalletQRCode(const std::string& referenceNumber) const;
    void payAtOutlet(const std::string& referenceNumber) const;
    // The customer as the sandbox's data files have them: cards, addresses, points.
    void resetCustomer() const;

private:
    // Posts {merchantCode, key: value, signature} to the helper; `what` says what for a failure.
    void post(const std::string& helper, const std::string& what, const std::string& key,
              const std::string& value) const;

    const HostSettings& settings_;
};

}  // namespace zidedova::host
