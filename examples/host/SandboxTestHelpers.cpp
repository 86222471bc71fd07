/*
 * Plays the customer's side of sandbox payments through the sandbox's test-helper endpoints. Each
 * public call goes through post. post builds a JSON body with the merchant code and one key and
 * value, signs it, and sends it with libcurl. Any failure becomes a ScenarioFailed that names what
 * was being attempted.
 */
#include "examples/host/SandboxTestHelpers.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <memory>

namespace zidedova::host {

namespace {

// SHA-256 in upper-case hex digits: the sandbox's signature.
std::string signatureOf(const std::string& text) {
    // EVP_MAX_MD_SIZE bounds any digest; SHA-256 fills 32 bytes of it, which gives 64 hex digits.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw ScenarioFailed("SHA-256 is not available");
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // The high nibble comes first: byte 0x3A becomes "3A".
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 0xF];
    }
    return hex;
}

// This is libcurl's write callback. It appends each chunk to the reply string and returns the full
// size, since returning less would make curl abort.
size_t keep(char* data, size_t size, size_t count, void* into) {
    static_cast<std::string*>(into)->append(data, size * count);
    return size * count;
}

}  // namespace

void SandboxTestHelpers::approveWalletRequest(const std::string& referenceNumber) const {
    post("wallet-requests/approve", "approve the wallet request", "referenceNumber", referenceNumber);
}

void SandboxTestHelpers::payWalletQRCode(const std::string& referenceNumber) const {
    post("wallet-qr/pay", "pay the wallet's code", "referenceNumber", referenceNumber);
}

void SandboxTestHelpers::payAtOutlet(const std::string& referenceNumber) const {
    post("outlet-references/pay", "pay the reference at an outlet", "referenceNumber", referenceNumber);
}

void SandboxTestHelpers::resetCustomer() const {
    post("customers/reset", "make the customer afresh", "customerProfileId", settings_.customerProfileId);
}

void SandboxTestHelpers::post(const std::string& helper, const std::string& what, const std::string& key,
                              const std::string& value) const {
    nlohmann::json body{{"merchantCode", settings_.merchantCode}, {key, value}};
    // The signature covers the merchant code, the value and the secure key, concatenated in that
    // order; the key itself never goes into the body.
    body["signature"] = signatureOf(settings_.merchantCode + value + settings_.secureKey);
    const std::string text = body.dump();

    std::string address = settings_.server;
    // A server with or without a trailing slash gives the same address.
    if (!address.empty() && address.back() != '/') address += '/';
    address += "zidedova-api/api/test-helpers/" + helper;

    // The deleters free the handle and the header list on every path, including the throws below.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw ScenarioFailed("could not " + what + ": no HTTP client");
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Content-Type: application/json"), &curl_slist_free_all);
    std::string reply;
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, text.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
    // Ten seconds at most, so a stalled sandbox fails the scenario rather than hanging it.
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 10L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &reply);
    if (!settings_.caFile.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, settings_.caFile.c_str());
    if (auto failed = curl_easy_perform(curl.get()); failed != CURLE_OK)
        throw ScenarioFailed("could not " + what + ": " + curl_easy_strerror(failed));
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    // Only 200 counts as done; any other status, even another 2xx, is a refusal.
    if (status == 200) return;
    // The sandbox says why in its error body; nothing secret is in it.
    auto answer = nlohmann::json::parse(reply, nullptr, false);
    std::string why = answer.is_object() && answer.contains("statusDescription") && answer["statusDescription"].is_string()
                          ? answer["statusDescription"].get<std::string>()
                          : "status " + std::to_string(status);
    throw ScenarioFailed("the sandbox did not let the customer " + what + ": " + why);
}

}  // namespace zidedova::host
