/*
 * Collects the secrets to look for and the texts to look in, and reports each secret that shows in
 * a console line captured during the scan's life or in a recorded text. Errors become text at once
 * through describe.
 */
#include "tests/support/SecretScan.h"

#include "examples/host/Redaction.h"

namespace zidedova::test {

using host::showsSecret;

SecretScan::SecretScan(std::vector<std::string> secrets) {
    // Each secret goes through addSecret, so empty ones given here are dropped too.
    for (auto& s : secrets) addSecret(std::move(s));
}

void SecretScan::addSecret(std::string secret) {
    // An empty text is found everywhere and says nothing.
    if (!secret.empty()) secrets_.push_back(std::move(secret));
}

void SecretScan::record(const std::shared_ptr<RazuzError>& error) {
    // A null error records nothing.
    if (error) record(*error);
}

void SecretScan::record(const RazuzError& error) { texts_.push_back(describe(error)); }

void SecretScan::recordText(std::string text) { texts_.push_back(std::move(text)); }

std::string SecretScan::describe(const RazuzError& error) {
    // Example: errorCode 42 with no message and no network error gives "code 42, message none".
    std::string text = "code " + (error.errorCode ? std::to_string(*error.errorCode) : std::string("none"));
    text += ", message " + error.message.value_or("none");
    if (error.networkError) text += ", " + description(*error.networkError);
    return text;
}

std::string SecretScan::findings() const {
    std::string found;
    // Findings come grouped by secret, console lines before error texts, with one line for each
    // matching text.
    for (const auto& secret : secrets_) {
        for (const auto& line : capture_.lines())
            if (showsSecret(line, secret)) found += "console line shows \"" + secret + "\": " + line + "\n";
        for (const auto& text : texts_)
            if (showsSecret(text, secret)) found += "error shows \"" + secret + "\": " + text + "\n";
    }
    return found;
}

}  // namespace zidedova::test
