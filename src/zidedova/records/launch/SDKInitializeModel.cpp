#include "zidedova/records/launch/SDKInitializeModel.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ReferenceDateCoding.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"

namespace zidedova {

SDKInitializeModel& SDKInitializeModel::shared() {
    static SDKInitializeModel& instance = []() -> SDKInitializeModel& {
        static SDKInitializeModel state;
        SharedStateRegistry::add("SDKInitializeModel", [] { state = SDKInitializeModel(); });
        // The request headers carry the launch customer's bearer token.
        APIHeader::setTokenProvider([]() -> std::optional<std::string> {
            const auto& customer = SDKInitializeModel::shared().customer;
            return customer ? customer->token : std::nullopt;
        });
        return state;
    }();
    return instance;
}

void SDKInitializeModel::configure(const std::shared_ptr<RazuzLaunchModel>& m, bool isMock) {
    if (m && m->customer()) {
        customer = m->customer();
    } else {
        customer = std::make_shared<LaunchCustomerModel>(std::string(), std::string(), std::string());
    }
    merchant = m ? m->merchant() : nullptr;
    chargeItems = m ? m->chargeItems() : std::nullopt;
    this->isMock = isMock;
    shippingAddress = m ? m->shippingAddress() : nullptr;
    scheduledTime = m ? m->scheduledTime() : std::nullopt;
    beId = m ? m->beId() : std::nullopt;
    style = m ? m->style() : std::nullopt;
    skipReceipt = m ? m->skipReceipt : true;
    skipCustomerInput = m ? m->skipCustomerInput : true;
    beneficiaryName = m ? m->beneficiaryName : std::nullopt;
    beneficiaryWalletNumber = m ? m->beneficiaryWalletNumber : std::nullopt;
    avlFees = m ? m->avlFees : std::nullopt;
    signature = m ? m->signature() : std::nullopt;
    allowVoucher = m ? m->allowVoucher : false;
    paymentWithCardToken = m ? m->paymentWithCardToken : std::nullopt;
}

auto SDKInitializeModel::fields() {
    using M = SDKInitializeModel;
    return std::tuple{json::field("customer", &M::customer),
                      json::field("merchant", &M::merchant),
                      json::field("chargeItems", &M::chargeItems),
                      json::field("isMock", &M::isMock),
                      json::field("shippingAddress", &M::shippingAddress),
                      json::field("scheduledTime", &M::scheduledTime),
                      json::field("beId", &M::beId),
                      json::field("style", &M::style),
                      json::field("skipReceipt", &M::skipReceipt),
                      json::field("skipCustomerInput", &M::skipCustomerInput),
                      json::field("allowVoucher", &M::allowVoucher),
                      json::field("beneficiaryName", &M::beneficiaryName),
                      json::field("beneficiaryWalletNumber", &M::beneficiaryWalletNumber),
                      json::field("avlFees", &M::avlFees),
                      json::field("signature", &M::signature),
                      json::field("paymentWithCardToken", &M::paymentWithCardToken)};
}

std::optional<SDKInitializeModel> SDKInitializeModel::fromJson(const json::Json& j, json::DecodeContext& c) {
    SDKInitializeModel m;
    if (!json::decodeFields(j, m, c, fields())) return std::nullopt;
    return m;
}

json::Json SDKInitializeModel::toJson() const { return json::encodeFields(*this, fields()); }

}  // namespace zidedova
