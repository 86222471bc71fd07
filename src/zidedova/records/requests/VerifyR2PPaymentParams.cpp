/*
 * Builds the body that checks a request-to-pay wallet payment. It takes the merchant code from the
 * shared launch model, fixes the language and stores a lower-cased signature.
 */
#include "zidedova/records/requests/VerifyR2PPaymentParams.h"

#include <algorithm>

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

VerifyR2PPaymentParams::VerifyR2PPaymentParams(std::optional<std::string> orderRefNo)
    : orderRefNo(std::move(orderRefNo)) {
    const auto& merchant = SDKInitializeModel::shared().merchant;
    // A missing merchant or merchant code gives the empty text rather than leaving merchantAccount
    // absent.
    merchantAccount = merchant && merchant->merchantCode ? *merchant->merchantCode : "";
    lang = "en-gb";
    // lang is set before signing because, without a launch signature, generateSignature returns
    // the empty text when lang is absent.
    std::string text = generateSignature();
    // Lowers only ASCII A to Z and passes every other byte through, so "AB3F" becomes "ab3f".
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch; });
    signature = std::move(text);
}

std::string VerifyR2PPaymentParams::generateSignature() const {
    if (auto launch = launchSignature()) return *launch;
    if (!orderRefNo || !lang) return "";
    const auto& merchant = SDKInitializeModel::shared().merchant;
    std::string merchantCode = merchant && merchant->merchantCode ? *merchant->merchantCode : "";
    return signRequest({*orderRefNo, merchantCode, *lang});
}

ZIDEDOVA_JSON_DEFINE_RECORD(VerifyR2PPaymentParams)

}  // namespace zidedova
