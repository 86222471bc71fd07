#pragma once
// Request signatures. A signed request carries the host's launch signature
// when it gave one (not empty), else the SHA-256 digest of a fixed
// concatenation of request fields that ends with the merchant's secure key:
// no separators, an absent part as the empty text.
//
// Every signed body builds its parts with these helpers and signs through
// signRequest (or signChargeRequest for the charge layout), so the rule, the
// number forms and the digit case live here only.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova {

// "%.2f" of the amount, independent of the locale; an absent amount is 0.00.
std::string signatureAmount(std::optional<double> amount);
// The id's digits when it is 1 or more; else nothing at all.
std::string signatureInstallmentPlanId(int64_t installmentPlanId);

// The host's launch signature when present and not empty.
std::optional<std::string> launchSignature();
// The digest of `text` in the signature's digit case.
std::string signatureDigest(std::string_view text);

// The signing rule: the launch signature, else the digest of the parts
// followed by the launch merchant's secure key.
std::string signRequest(std::initializer_list<std::string_view> parts);

// The charge layout: merchant code, merchant reference, customer profile id,
// the payment method text, the amount, `extraParts`, the secure key.
std::string signChargeRequest(std::string_view paymentMethod, std::optional<double> amount,
                              std::initializer_list<std::string_view> extraParts = {});

// Signatures of the saved-cards list and delete queries.
std::string makeSavedCardsSignature();
std::string makeDeleteCardSignature(std::string_view cardToken);

// Public hashing: lower-case hex SHA-256 of the bytes.
std::string sha256(std::string_view text);
std::string sha256(const std::vector<uint8_t>& data);

}  // namespace zidedova
