/*
 * Computes request signatures. Each signer first returns the host's non-empty launch signature.
 * Otherwise it joins its parts with no separators, appends the secure key and takes the upper-case
 * hex SHA-256. Merchant and customer values are read from the shared launch state on every call.
 */
#include "zidedova/records/requests/RequestSignature.h"

#include "zidedova/platform/crypto/Sha256.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

namespace {
// An absent text reads as empty, so a missing part adds nothing to the concatenation.
std::string_view textOf(const std::optional<std::string>& text) { return text ? std::string_view(*text) : ""; }

struct LaunchParts {
    // These are views into the shared launch state's strings and are used right away by each
    // signer.
    std::string_view merchantCode, merchantRefNum, secureKey, customerProfileId;
};

LaunchParts launchParts() {
    const auto& state = SDKInitializeModel::shared();
    LaunchParts parts;
    // With no merchant, the code, reference and secure key all stay empty.
    if (state.merchant) {
        parts.merchantCode = textOf(state.merchant->merchantCode);
        parts.merchantRefNum = textOf(state.merchant->merchantRefNum);
        parts.secureKey = textOf(state.merchant->secureKey);
    }
    if (state.customer) parts.customerProfileId = textOf(state.customer->customerProfileId);
    return parts;
}

std::string concatenate(std::initializer_list<std::string_view> parts, std::string_view last) {
    std::string text;
    for (auto part : parts) text += part;
    text += last;
    return text;
}
}  // namespace

// For example, 12.5 gives "12.50".
std::string signatureAmount(std::optional<double> amount) { return foundation::format2f(amount.value_or(0)); }

std::string signatureInstallmentPlanId(int64_t installmentPlanId) {
    // For example, 3 gives "3", while 0 or -1 gives "" and adds nothing.
    return installmentPlanId >= 1 ? std::to_string(installmentPlanId) : std::string();
}

std::optional<std::string> launchSignature() {
    const auto& signature = SDKInitializeModel::shared().signature;
    // An empty launch signature counts as absent, so the digest is used instead.
    if (signature && !signature->empty()) return signature;
    return std::nullopt;
}

// Computed digests go out as upper-case hex digits.
std::string signatureDigest(std::string_view text) {
    crypto::Sha256Hasher hasher;
    crypto::sha256Update(hasher, text);
    return crypto::hexStringUppercase(hasher.finalize());
}

std::string signRequest(std::initializer_list<std::string_view> parts) {
    if (auto signature = launchSignature()) return *signature;
    return signatureDigest(concatenate(parts, launchParts().secureKey));
}

std::string signChargeRequest(std::string_view paymentMethod, std::optional<double> amount,
                              std::initializer_list<std::string_view> extraParts) {
    if (auto signature = launchSignature()) return *signature;
    auto launch = launchParts();
    // The fixed prefix passes an empty last part, and the secure key goes only after extraParts.
    // For example, code M, reference R, profile P, method X and amount 10 give "MRPX10.00", then
    // the extras, then the key.
    std::string text = concatenate(
        {launch.merchantCode, launch.merchantRefNum, launch.customerProfileId, paymentMethod, signatureAmount(amount)},
        "");
    text += concatenate(extraParts, launch.secureKey);
    return signatureDigest(text);
}

std::string makeSavedCardsSignature() {
    auto launch = launchParts();
    return signRequest({launch.merchantCode, launch.customerProfileId});
}

std::string makeDeleteCardSignature(std::string_view cardToken) {
    auto launch = launchParts();
    return signRequest({launch.merchantCode, launch.customerProfileId, cardToken});
}

// Unlike the signatures, these return lower-case hex and are never replaced by the launch
// signature.
std::string sha256(std::string_view text) { return crypto::hexString(crypto::sha256Digest(text)); }

std::string sha256(const std::vector<uint8_t>& data) { return crypto::hexString(crypto::sha256Digest(data)); }

}  // namespace zidedova
