#include "core/LaunchMerchantModel.h"

#include "platform/json/Codec.h"

namespace zidedova {

namespace {
using M = LaunchMerchantModel;
auto leadingFields() {
    return std::tuple{json::field("merchantCode", &M::merchantCode), json::field("merchantRefNum", &M::merchantRefNum)};
}
auto trailingFields() {
    return std::tuple{json::field("secureKey", &M::secureKey), json::field("branch", &M::branch),
                      json::field("branchCode", &M::branchCode), json::field("serviceType", &M::serviceType)};
}
}  // namespace

std::optional<LaunchMerchantModel> LaunchMerchantModel::fromJson(const json::Json& j, json::DecodeContext& c) {
    if (!j.is_object()) {
        c.fail("an object");
        return std::nullopt;
    }
    LaunchMerchantModel m;
    auto decodeAll = [&](const auto& fields) {
        return std::apply([&](const auto&... f) { return (json::decodeField(j, m, f, c) && ...); }, fields);
    };
    if (!decodeAll(leadingFields()) || !decodeAll(trailingFields())) return std::nullopt;
    auto it = j.find("paymentMethod");
    if (it != j.end() && !it->is_null()) {
        json::DecodeContext::Scope scope(c, "paymentMethod");
        if (!it->is_string()) {
            c.fail("a string");
            return std::nullopt;
        }
        m.paymentMethod = fromRawValue<PaymentMethod>(it->get<std::string>());
        if (!m.paymentMethod) {
            c.fail("a payment method");
            return std::nullopt;
        }
    }
    return m;
}

json::Json LaunchMerchantModel::toJson() const {
    json::Json o = json::Json::object();
    auto encodeAll = [&](const auto& fields) {
        std::apply([&](const auto&... f) { (json::encodeField(o, *this, f), ...); }, fields);
    };
    encodeAll(leadingFields());
    if (paymentMethod) o["paymentMethod"] = std::string(rawValue(*paymentMethod));
    encodeAll(trailingFields());
    return o;
}

}  // namespace zidedova
