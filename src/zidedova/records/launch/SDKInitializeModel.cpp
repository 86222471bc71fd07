/*
 * Holds the process-wide launch state, fills it from a host's launch model and codes it to and
 * from JSON. shared() creates the single instance on its first call. It registers a reset that
 * replaces the instance with a default state and gives the request headers a token provider that
 * reads the current customer's token. configure copies the launch model and its shared records, so
 * later changes on either side stay apart. fields() lists the JSON keys, including isMock and
 * style, which the launch model does not write.
 */
#include "zidedova/records/launch/SDKInitializeModel.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ReferenceDateCoding.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"

namespace zidedova {

SDKInitializeModel& SDKInitializeModel::shared() {
    // The lambda runs once, under the language's thread-safe initialisation of function-local
    // statics, so the reset and the token provider are registered a single time.
    static SDKInitializeModel& instance = []() -> SDKInitializeModel& {
        static SDKInitializeModel state;
        // The reset assigns a default state in place, so references already returned by shared()
        // stay valid and see the reset.
        SharedStateRegistry::add("SDKInitializeModel", [] { state = SDKInitializeModel(); });
        // The request headers carry the launch customer's bearer token.
        APIHeader::setTokenProvider([]() -> std::optional<std::string> {
            // Read on each call, so the token follows whichever customer the latest configure or
            // screen wrote.
            const auto& customer = SDKInitializeModel::shared().customer;
            // No customer gives no token; a customer gives its token field as it stands, absent or
            // not.
            return customer ? customer->token : std::nullopt;
        });
        return state;
    }();
    return instance;
}

namespace {

template <class Record>
std::shared_ptr<Record> launchCopyOf(const std::shared_ptr<Record>& record) {
    // Copies the pointee through its copy constructor, so the new pointer shares nothing at the
    // top level; null stays null.
    return record ? std::make_shared<Record>(*record) : nullptr;
}

// Each item and each of its add-ons copied, however deep.
std::shared_ptr<ChargeItemsParamsModel> launchCopyOfItem(const std::shared_ptr<ChargeItemsParamsModel>& item) {
    auto copy = launchCopyOf(item);
    // The fresh copy still points at the original add-ons, so each is replaced by its own copy,
    // recursing through every level of add-ons.
    if (copy && copy->addons)
        for (auto& addon : *copy->addons) addon = launchCopyOfItem(addon);
    return copy;
}

std::optional<ChargeItemList> launchCopyOfItems(const std::optional<ChargeItemList>& items) {
    // An absent list stays absent rather than becoming empty.
    if (!items) return std::nullopt;
    ChargeItemList copy;
    copy.reserve(items->size());
    // A null item copies to a null entry, so the list keeps its length and order.
    for (const auto& item : *items) copy.push_back(launchCopyOfItem(item));
    return copy;
}

}  // namespace

void SDKInitializeModel::configure(const std::shared_ptr<RazuzLaunchModel>& launchModel, bool isMock) {
    // The launch runs on what the host passed as it stood at the call: a host
    // that reuses its objects for the next order changes nothing of this one,
    // and what the screens write here never reaches the host's objects. The
    // style is read from a copy too, which keeps it.
    std::optional<RazuzLaunchModel> given;
    // given is a value copy; the top-level records are then copied again below, since the value
    // copy still shares them with the host.
    if (launchModel) given = *launchModel;
    const RazuzLaunchModel* m = given ? &*given : nullptr;
    if (m && m->customer()) {
        customer = launchCopyOf(m->customer());
    } else {
        // After configure, customer is never null, so the token provider and screens always find a
        // customer, here one with empty texts.
        customer = std::make_shared<LaunchCustomerModel>(std::string(), std::string(), std::string());
    }
    merchant = m ? launchCopyOf(m->merchant()) : nullptr;
    chargeItems = m ? launchCopyOfItems(m->chargeItems()) : std::nullopt;
    this->isMock = isMock;
    shippingAddress = m ? launchCopyOf(m->shippingAddress()) : nullptr;
    scheduledTime = m ? m->scheduledTime() : std::nullopt;
    beId = m ? m->beId() : std::nullopt;
    // Uses given, not m, because style() is non-const and m points to const; the call fills the
    // copy's cache.
    style = given ? given->style() : std::nullopt;
    // Without a launch model these defaults match the launch model's own: both skip flags true,
    // allowVoucher false.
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

// Writes the same sixteen keys that fromJson reads.
json::Json SDKInitializeModel::toJson() const { return json::encodeFields(*this, fields()); }

}  // namespace zidedova
