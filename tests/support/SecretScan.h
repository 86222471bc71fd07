#pragma once
// Watches what a scenario shows outside the wire: every console line printed
// while the scan lives, and the errors handed to it. A scenario lists the
// secrets it used (card numbers, CVVs, one-time codes, the secure key, bearer
// tokens, signatures) and asserts that none of them turned up:
//
//     test::SecretScan scan({"4111111111111111", "123", "tok-abc"});
//     … run the scenario, scan.record(error) for each error it received …
//     scan.addSecret(signatureTheServerSaw);
//     EXPECT_EQ(scan.findings(), "");

#include <memory>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/foundation/Console.h"

namespace zidedova::test {

class SecretScan {
public:
    explicit SecretScan(std::vector<std::string> secrets = {});

    void addSecret(std::string secret);
    // Keeps the error's text as a host would show or log it.
    void record(const std::shared_ptr<RazuzError>& error);
    void record(const RazuzError& error);
    void recordText(std::string text);

    // One line per secret found, naming where it was; empty when clean. A
    // secret counts where it stands on its own, not inside a longer run of
    // letters and digits.
    std::string findings() const;
    const std::vector<std::string>& consoleLines() const { return capture_.lines(); }

    // The text of an error as a host would log it: code, message and kind.
    static std::string describe(const RazuzError& error);

private:
    console::Capture capture_;
    std::vector<std::string> secrets_;
    std::vector<std::string> texts_;
};

}  // namespace zidedova::test
