/*
 * Talks to the customer-addresses endpoint to list addresses, add or update one, and delete one by
 * id. Each call goes through BaseApiManager::request with the shared headers. List and add decode
 * their replies with ApiManager::decodeReply, while delete passes the raw dictionary through. Add
 * first checks its four lookup values and builds the body. If either step fails, it completes
 * through runOnMainQueue with an error and sends nothing.
 */
#include "zidedova/services/AddressInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/net/DataResponse.h"
#include "zidedova/records/addresses/AddAddressParams.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Governorate.h"

namespace zidedova {

namespace {
// Rebuilt on every call, so a changed server address takes effect at the next request.
std::string addressesURL() {
    return RazuzSDKConfigurationManager::shared().getServerAddress() + "zidedova-api/api/customers/addresses";
}

// True only when `value` holds a std::shared_ptr of exactly that Lookup type and the pointer is
// non-null. An empty any, any other stored type or a null pointer all give false.
template <class Lookup>
bool holds(const std::any& value) {
    const auto* lookup = std::any_cast<std::shared_ptr<Lookup>>(&value);
    return lookup && *lookup;
}
}  // namespace

AddressInfo& AddressInfo::shared() {
    static AddressInfo instance;
    return instance;
}

void AddressInfo::getAddresses(ListCompletion completion) {
    BaseApiManager::request(
        addressesURL(), net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            // Unlike add, the record and error are passed on unchecked, so whatever decodeReply
            // produced reaches the caller.
            auto reply = ApiManager::decodeReply<std::vector<std::shared_ptr<AddressList>>>(dictionary, data,
                                                                                            std::move(error), true);
            completion(std::move(reply.record), std::move(reply.error));
        });
}

void AddressInfo::addAddress(const std::any& governorate, const std::any& city, const std::any& area,
                             const std::any& street, const std::optional<std::string>& building,
                             const std::optional<std::string>& floor, const std::optional<std::string>& apartment,
                             const std::optional<std::string>& landmark, std::optional<std::string> receiverName,
                             std::optional<std::string> receiverMobile, bool isDefaultAddress,
                             std::optional<std::string> addressTypeCode, std::optional<std::string> addressTypeId,
                             std::optional<int64_t> addressId, AddressCompletion completion) {
    // Nothing is sent without the four lookup values; the caller still hears once.
    if (!holds<Governorate>(governorate) || !holds<City>(city) || !holds<Area>(area) || !holds<Street>(street)) {
        // Error completions are posted through runOnMainQueue, matching where request replies
        // complete.
        runOnMainQueue([completion = std::move(completion)] {
            completion(nullptr, std::make_shared<RazuzError>(rawValue(ErrorCode::parametersMissing),
                                                             rawValue(ErrorMessages::parametersMissing), std::nullopt));
        });
        return;
    }
    auto params = AddAddressParams::create(governorate, city, area, street, building, floor, apartment, landmark,
                                           std::move(receiverName), std::move(receiverMobile), isDefaultAddress,
                                           std::move(addressTypeCode), std::move(addressTypeId), addressId);
    // A null params and a body that does not convert to a dictionary both end as invalidRequest,
    // before any request is made.
    auto body = params ? asDictionary(*params) : std::nullopt;
    if (!body) {
        runOnMainQueue([completion = std::move(completion)] {
            completion(nullptr, std::make_shared<RazuzError>(rawValue(ErrorCode::invalidRequest),
                                                             rawValue(ErrorMessages::invalidRequest), std::nullopt));
        });
        return;
    }
    // For example, an addressId of 7 or 0 gives PUT, while -1 or none gives POST. The URL is the
    // same collection path either way.
    auto method = (addressId && *addressId >= 0) ? net::HTTPMethod::put : net::HTTPMethod::post;
    BaseApiManager::request(
        addressesURL(), method, std::move(body), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<AddressList>(dictionary, data, std::move(error));
            // A missing record completes with decodeReply's error and a null address. A decoded
            // one is moved into a new shared AddressList with no error.
            if (!reply.record) {
                completion(nullptr, std::move(reply.error));
                return;
            }
            completion(std::make_shared<AddressList>(std::move(*reply.record)), nullptr);
        });
}

void AddressInfo::deleteAddress(int64_t id, DeleteCompletion completion) {
    // The id becomes a path segment, so id 42 gives ".../customers/addresses/42".
    std::string url = addressesURL() + "/" + std::to_string(id);
    // Only the redacted form of the URL is logged.
    console::print("Delete address URL: " + net::redactedURL(url));
    BaseApiManager::request(
        url, net::HTTPMethod::delete_, json::Json::object(), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string>,
                                             std::shared_ptr<RazuzError> error) {
            // Delete skips decoding. An error completes with no value; otherwise the dictionary is
            // passed on as received.
            if (error) {
                completion(std::nullopt, std::move(error));
                return;
            }
            completion(std::move(dictionary), nullptr);
        });
}

}  // namespace zidedova
