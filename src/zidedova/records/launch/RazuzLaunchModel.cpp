/*
 * Builds the host's launch model, loads its style lazily from the app bundle, and codes the model
 * to and from JSON and JSON text. The longer constructor delegates to the four-argument one, then
 * sets the two payment flags. fromJson and toJson share one key table. fromJsonText hands text to
 * the codec's decodeText, and toJsonText dumps the result of toJson.
 */
#include "zidedova/records/launch/RazuzLaunchModel.h"

#include "zidedova/core/ReferenceDateCoding.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/PropertyList.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {

RazuzLaunchModel::RazuzLaunchModel(std::shared_ptr<LaunchCustomerModel> customer,
                                   std::shared_ptr<LaunchMerchantModel> merchant,
                                   std::optional<ChargeItemList> chargeItems, std::optional<std::string> signature)
    : customer_(std::move(customer)),
      merchant_(std::move(merchant)),
      chargeItems_(std::move(chargeItems)),
      signature_(std::move(signature)) {}

RazuzLaunchModel::RazuzLaunchModel(std::shared_ptr<LaunchCustomerModel> customer,
                                   std::shared_ptr<LaunchMerchantModel> merchant,
                                   std::optional<ChargeItemList> chargeItems, std::optional<std::string> signature,
                                   bool allowVoucher, std::optional<bool> paymentWithCardToken)
    : RazuzLaunchModel(std::move(customer), std::move(merchant), std::move(chargeItems), std::move(signature)) {
    // Set in the body because a delegating constructor cannot also initialise members in its list.
    this->allowVoucher = allowVoucher;
    this->paymentWithCardToken = paymentWithCardToken;
}

const std::optional<Style>& RazuzLaunchModel::style() {
    // The flag, not style_, marks the first read, so a failed load is never retried.
    if (!styleLoaded_) {
        styleLoaded_ = true;
        std::optional<Style> decoded;
        // Looks for Style.plist in the main bundle; with no such resource, decoded stays empty.
        if (auto path = foundation::Bundle::main().pathForResource("Style", "plist")) {
            // A list that cannot be read or decoded falls back to the default.
            if (auto plist = foundation::readPropertyList(*path)) decoded = json::decode<Style>(*plist);
        }
        // Falls back to a default-constructed Style, so style_ holds a value after the first call
        // whatever the bundle contains.
        style_ = decoded ? std::move(decoded) : std::optional<Style>(Style());
    }
    return style_;
}

// Being a member, it can name the private fields; style_ and styleLoaded_ have no entry.
auto RazuzLaunchModel::fields() {
    using M = RazuzLaunchModel;
    return std::tuple{json::field("customer", &M::customer_),
                      json::field("merchant", &M::merchant_),
                      json::field("chargeItems", &M::chargeItems_),
                      json::field("shippingAddress", &M::shippingAddress_),
                      json::field("scheduledTime", &M::scheduledTime_),
                      json::field("beId", &M::beId_),
                      json::field("signature", &M::signature_),
                      json::field("skipReceipt", &M::skipReceipt),
                      json::field("skipCustomerInput", &M::skipCustomerInput),
                      json::field("allowVoucher", &M::allowVoucher),
                      json::field("beneficiaryName", &M::beneficiaryName),
                      json::field("beneficiaryWalletNumber", &M::beneficiaryWalletNumber),
                      json::field("avlFees", &M::avlFees),
                      json::field("paymentWithCardToken", &M::paymentWithCardToken)};
}

std::optional<RazuzLaunchModel> RazuzLaunchModel::fromJson(const json::Json& j, json::DecodeContext& c) {
    RazuzLaunchModel m;
    // One field that fails to decode discards the whole model rather than leaving it half filled.
    if (!json::decodeFields(j, m, c, fields())) return std::nullopt;
    return m;
}

json::Json RazuzLaunchModel::toJson() const { return json::encodeFields(*this, fields()); }

std::optional<RazuzLaunchModel> RazuzLaunchModel::fromJsonText(std::string_view text) {
    // Gives nullopt both for text that is not JSON and for JSON that does not fit this model.
    return json::decodeText<RazuzLaunchModel>(text);
}

std::string RazuzLaunchModel::toJsonText() const { return toJson().dump(); }

}  // namespace zidedova
