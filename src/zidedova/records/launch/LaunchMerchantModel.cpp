/*
 * Codes the merchant record to and from JSON by hand, through one key table shared by decoding and
 * encoding, so both directions use the same seven keys.
 */
#include "zidedova/records/launch/LaunchMerchantModel.h"

#include "zidedova/core/RawValueCoder.h"

namespace zidedova {

namespace {
using M = LaunchMerchantModel;
// Built afresh on each call; the payment method entry is coded as raw text.
auto fields() {
    return std::tuple{json::field("merchantCode", &M::merchantCode),
                      json::field("merchantRefNum", &M::merchantRefNum),
                      json::field("paymentMethod", &M::paymentMethod),
                      json::field("secureKey", &M::secureKey),
                      json::field("branch", &M::branch),
                      json::field("branchCode", &M::branchCode),
                      json::field("serviceType", &M::serviceType)};
}
}  // namespace

std::optional<LaunchMerchantModel> LaunchMerchantModel::fromJson(const json::Json& j, json::DecodeContext& c) {
    LaunchMerchantModel m;
    // If any listed field fails to decode, for example an unknown payment method text, the whole
    // record is dropped.
    if (!json::decodeFields(j, m, c, fields())) return std::nullopt;
    return m;
}

// Writes the same keys that fromJson reads.
json::Json LaunchMerchantModel::toJson() const { return json::encodeFields(*this, fields()); }

}  // namespace zidedova
