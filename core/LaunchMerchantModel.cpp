/*
 * Maps a LaunchMerchantModel to and from a JSON object through one shared table of key and member
 * pairs, so decoding and encoding use the same keys in the same order.
 */
#include "core/LaunchMerchantModel.h"

#include "core/RawValueCoder.h"

namespace zidedova {

namespace {
using M = LaunchMerchantModel;
auto fields() {
    return std::tuple{json::field("merchantCode", &M::merchantCode), json::field("merchantRefNum", &M::merchantRefNum),
                      json::field("paymentMethod", &M::paymentMethod), json::field("secureKey", &M::secureKey),
                      json::field("branch", &M::branch),               json::field("branchCode", &M::branchCode),
                      json::field("serviceType", &M::serviceType)};
}
}  // namespace

std::optional<LaunchMerchantModel> LaunchMerchantModel::fromJson(const json::Json& j, json::DecodeContext& c) {
    if (!j.is_object()) {
        c.fail("an object");
        return std::nullopt;
    }
    LaunchMerchantModel m;
    // The && fold stops at the first field that decodeField rejects, so later fields are not tried
    // and the whole model comes back empty.
    bool decoded = std::apply([&](const auto&... f) { return (json::decodeField(j, m, f, c) && ...); }, fields());
    if (!decoded) return std::nullopt;
    return m;
}

json::Json LaunchMerchantModel::toJson() const {
    json::Json o = json::Json::object();
    std::apply([&](const auto&... f) { (json::encodeField(o, *this, f), ...); }, fields());
    return o;
}

}  // namespace zidedova
