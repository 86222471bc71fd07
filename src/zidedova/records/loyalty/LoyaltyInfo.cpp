/*
 * Implements the loyalty client and its singleton. Each request method builds its URL, sends it
 * through BaseApiManager::request with the shared API headers, and hands the decoded reply to the
 * caller's completion. Most calls go through the local send template. The auth-data call has its
 * own reply step, handleAuthDataResponse, which can also be called on its own. buyVoucher first
 * builds a CreateVoucherModel from the offer, the wallet account and the launch state. The
 * singleton also holds the checkout's loyalty state, which is cleared in two tiers by
 * resetCustomerState and forgetAppliedDiscounts.
 */
#include "zidedova/records/loyalty/LoyaltyInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/CreateVoucherModel.h"
#include "zidedova/records/requests/LoyaltyQueryURLs.h"

namespace zidedova {

namespace {

// Every loyalty reply is handled alike: the error as it came, else the record,
// else 102 (an undecodable body printed first, by its shape only).
template <class Record>
void send(const std::string& url, net::HTTPMethod method, json::Json parameters,
          LoyaltyInfo::Completion<Record> completion) {
    // The completion is moved into the callback, so it stays alive after send returns.
    BaseApiManager::request(
        url, method, std::move(parameters), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            // Both the parsed dictionary and the raw text go to the decoder, unlike the auth-data
            // step, which passes the raw text only.
            auto reply = ApiManager::decodeReply<Record>(dictionary, data, std::move(error), true);
            completion(std::move(reply.record), std::move(reply.error));
        });
}

std::string replacingPlus(std::string text) {
    // The search resumes three characters after each hit, past the inserted "%2B". For example,
    // "a+b+" becomes "a%2Bb%2B".
    for (size_t at = text.find('+'); at != std::string::npos; at = text.find('+', at + 3)) text.replace(at, 1, "%2B");
    return text;
}

}  // namespace

LoyaltyInfo& LoyaltyInfo::shared() {
    static LoyaltyInfo instance;
    // The static bool makes the registration run only on the first call. The registered callback
    // replaces the instance with a freshly constructed LoyaltyInfo, which empties every field.
    static const bool registered = SharedStateRegistry::add("LoyaltyInfo", [] { instance = LoyaltyInfo(); });
    (void)registered;
    return instance;
}

void LoyaltyInfo::resetCustomerState() {
    customerInfo.reset();
    // discountAmount and customerInfo survive forgetAppliedDiscounts; only this method clears
    // them.
    forgetAppliedDiscounts();
    discountAmount.reset();
}

void LoyaltyInfo::forgetAppliedDiscounts() {
    loyaltyPoints.reset();
    loyaltyPointsMonetary.reset();
    voucher.reset();
}

std::string LoyaltyInfo::customerAuthDataURL() {
    // This is plain concatenation, so the server address must already end with a slash for the
    // path to join.
    auto url = net::URL::fromString(RazuzSDKConfigurationManager::shared().getServerAddress() +
                                    "zidedova-api/api/customers/auth-data");
    return url ? replacingPlus(url->absoluteString()) : "";
}

std::string LoyaltyInfo::buyVoucherURL() {
    // Unlike customerAuthDataURL, this URL is neither parsed nor escaped; the concatenation is
    // returned as is.
    return RazuzSDKConfigurationManager::shared().getServerAddress() + "zidedova-api/api/merchant/promo/vouchers/buy";
}

void LoyaltyInfo::getCustomerAuthData(Completion<CustomerLoyaltyInfo> completion) {
    BaseApiManager::request(
        customerAuthDataURL(), net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json>, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            // Only the raw text reaches the reply step; the parsed dictionary is dropped here.
            handleAuthDataResponse(data, std::move(error), completion);
        });
}

void LoyaltyInfo::handleAuthDataResponse(const std::optional<std::string>& data, std::shared_ptr<RazuzError> error,
                                         const Completion<CustomerLoyaltyInfo>& completion) {
    auto reply = ApiManager::decodeReply<CustomerLoyaltyInfo>(data, std::move(error), true);
    completion(std::move(reply.record), std::move(reply.error));
}

void LoyaltyInfo::getCustomerPoints(int64_t page, Completion<CustomerPointsHistoryModel> completion) {
    send(makeCustomerPointsURL(page), net::HTTPMethod::get, json::Json::object(), std::move(completion));
}

void LoyaltyInfo::getCustomerVouchers(int64_t page, Completion<CustomerVouchersHistoryModel> completion) {
    send(makeCustomerVouchersURL(page), net::HTTPMethod::get, json::Json::object(), std::move(completion));
}

void LoyaltyInfo::getProgramVouchers(Completion<std::vector<ProgramVouchersModel>> completion) {
    send(makeProgramVouchersURL(), net::HTTPMethod::get, json::Json::object(), std::move(completion));
}

void LoyaltyInfo::buyVoucher(const ProgramVouchersModel& offer, const WalletAccounts& walletAccount,
                             Completion<VoucherSubmitionResponse> completion) {
    const auto& state = SDKInitializeModel::shared();
    // A missing programme, gift, customer or merchant leaves only that one field unset; it does
    // not stop the purchase.
    CreateVoucherModel body(offer.loyaltyProgram ? offer.loyaltyProgram->id : std::nullopt, offer.id,
                            offer.gift ? offer.gift->customerPrice : std::nullopt,
                            state.customer ? state.customer->customerMobile : std::nullopt,
                            state.merchant ? state.merchant->merchantCode : std::nullopt, walletAccount);
    auto parameters = asDictionary(body);
    if (!parameters) {
        // A balance JSON cannot carry: nothing is sent and the caller still hears back once.
        runOnMainQueue([completion = std::move(completion)] {
            completion(std::nullopt,
                       std::make_shared<RazuzError>(rawValue(ErrorCode::invalidRequest),
                                                    rawValue(ErrorMessages::invalidRequest), std::nullopt));
        });
        return;
    }
    // This is reached only when the body encoded, and the dictionary goes out as the POST
    // parameters.
    send(buyVoucherURL(), net::HTTPMethod::post, std::move(*parameters), std::move(completion));
}

}  // namespace zidedova
