/*
 * Fetches the merchant's installment plans and caches the decoded list in the shared instance. The
 * cache is replaced only after a reply decodes, and it is cleared when the shared-state registry
 * resets.
 */
#include "zidedova/services/InstallmentPlansInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/requests/GetInstallmentParams.h"

namespace zidedova {

InstallmentPlansInfo& InstallmentPlansInfo::shared() {
    static InstallmentPlansInfo instance;
    // Registered once, on first access. Before then, the instance has not been made and a registry
    // reset has nothing to clear.
    static const bool registered =
        SharedStateRegistry::add("InstallmentPlansInfo", [] { instance.resetCustomerState(); });
    (void)registered;
    return instance;
}

void InstallmentPlansInfo::resetCustomerState() { plansData.reset(); }

void InstallmentPlansInfo::fetchInstallmentPlans(Completion completion) {
    BaseApiManager::request(
        makeInstallmentPlansURL(), net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<std::vector<InstallmentPlansData>>(dictionary, data, std::move(error));
            if (!reply.record) {
                completion(std::nullopt, std::move(reply.error));
                return;
            }
            // A copy is cached before the record is moved to the completion, so the cache and the
            // caller each hold the list.
            InstallmentPlansInfo::shared().plansData = reply.record;
            completion(std::move(reply.record), nullptr);
        });
}

}  // namespace zidedova
