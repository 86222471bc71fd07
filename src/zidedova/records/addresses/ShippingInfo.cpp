/*
 * ShippingInfo is a process-wide cache of delivery lookups, filled by server requests and read by
 * name queries. Each request goes through BaseApiManager, decodes its reply with
 * ApiManager::decodeReply and, on success, writes into ShippingInfo::shared() before calling the
 * completion; a failure leaves the cache as it was. The governorate tree is walked by name: the
 * name queries resolve each parent by its primary or secondary name and then list the children's
 * display names, while the find methods re-find typed parents taken from std::any. Messages for
 * the customer go through a presenter kept outside the object, so resetCustomerState leaves it in
 * place.
 */
#include "zidedova/records/addresses/ShippingInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/FindCourierParams.h"
#include "zidedova/records/requests/ShippingFeeRequestParamsModel.h"

namespace zidedova {

namespace {

// A function-local static, so it exists before any caller, starts empty and lives outside
// ShippingInfo, which lets it outlast resetCustomerState.
ShippingInfo::MessagePresenter& presenter() {
    static ShippingInfo::MessagePresenter p;
    return p;
}

void presentMessage(const std::shared_ptr<RazuzError>& error) {
    // With no presenter installed the failure is dropped silently; failureText turns the error
    // into the string that is shown.
    if (presenter()) presenter()(failureText(error));
}

// Read on each request, so a changed server address applies from the next call.
std::string serverAddress() { return RazuzSDKConfigurationManager::shared().getServerAddress(); }

// Two absent names are equal; an absent name never equals a present one.
bool sameName(const std::optional<std::string>& a, const std::optional<std::string>& b) { return a == b; }

// The names a person reads in the pickers: each entry's display name, the
// same name the chosen row then shows.
template <class Node>
ShippingInfo::Names shownNames(const std::optional<std::vector<std::shared_ptr<Node>>>& nodes) {
    // Positions line up with the source list: the name of entry i is names[i].
    ShippingInfo::Names names;
    if (!nodes) return names;
    // The language is read once, so every name in one list is in the same language.
    const auto& language = RazuzSDKConfigurationManager::shared().appLanguage;
    for (const auto& node : *nodes) {
        // A null entry still takes a slot, as an absent name, so indices stay aligned with the
        // list a picker chooses from.
        if (!node) {
            names.push_back(std::nullopt);
            continue;
        }
        names.push_back(node->nameToDisplay(language));
    }
    return names;
}

// The first entry a row's name stands for, whichever of its two names the row
// shows. Two absent names are equal; an absent name never equals a present one.
template <class Node>
std::shared_ptr<Node> firstNamed(const std::optional<std::vector<std::shared_ptr<Node>>>& nodes,
                                 const std::optional<std::string>& name) {
    // A list that was never fetched gives no match, not an error.
    if (!nodes) return nullptr;
    for (const auto& node : *nodes) {
        // The primary name matches even when both names are absent, but the secondary name is
        // tried only for a present name; for example, a row name of nullopt picks the first entry
        // that has no primary name.
        if (node && (sameName(node->namePrimaryLang, name) || (name && node->nameSecondaryLang == name))) return node;
    }
    return nullptr;
}

// The cached node that stands for `given`: the first whose primary or
// secondary name equals the given one's.
template <class Node>
std::shared_ptr<Node> matchingNode(const std::optional<std::vector<std::shared_ptr<Node>>>& nodes, const Node& given) {
    if (!nodes) return nullptr;
    for (const auto& node : *nodes) {
        // Null entries are skipped here, unlike in shownNames, because a null cannot stand for a
        // given node.
        if (!node) continue;
        // Either name may match, and each comparison goes through sameName, where two absent names
        // count as equal.
        if (sameName(node->namePrimaryLang, given.namePrimaryLang) ||
            sameName(node->nameSecondaryLang, given.nameSecondaryLang)) {
            return node;
        }
    }
    return nullptr;
}

// The child named `name` exactly; a missing name never matches.
template <class Node>
std::shared_ptr<Node> childNamed(const std::optional<std::vector<std::shared_ptr<Node>>>& nodes,
                                 const std::optional<std::string>& name) {
    // An absent name returns nullptr at once, so a child whose name is absent is never picked.
    if (!nodes || !name) return nullptr;
    for (const auto& node : *nodes) {
        if (node && (node->namePrimaryLang == name || node->nameSecondaryLang == name)) return node;
    }
    return nullptr;
}

template <class Record>
ShippingInfo::Names displayNames(const std::optional<std::vector<Record>>& records) {
    ShippingInfo::Names names;
    if (!records) return names;
    const auto& language = RazuzSDKConfigurationManager::shared().appLanguage;
    // Records are held by value, so unlike shownNames there is no null entry to keep a slot for.
    for (const auto& record : *records) names.push_back(record.nameToDisplay(language));
    return names;
}

}  // namespace

ShippingInfo& ShippingInfo::shared() {
    static ShippingInfo instance;
    // The static bool makes the registration run once, on the first call; the registered reset
    // assigns a fresh ShippingInfo to the same instance, so references handed out earlier stay
    // valid.
    static const bool registered = SharedStateRegistry::add("ShippingInfo", [] { instance = ShippingInfo(); });
    (void)registered;
    return instance;
}

// Assigns a default-constructed object, so every cached field, selectedCourier included, returns
// to empty; the message presenter is file-static and is kept.
void ShippingInfo::resetCustomerState() { *this = ShippingInfo(); }

void ShippingInfo::setMessagePresenter(MessagePresenter p) { presenter() = std::move(p); }

// Delegates with a null address, which FindCourierParams then receives.
void ShippingInfo::getCouriers(CouriersCompletion completion) { searchCouriers(nullptr, std::move(completion)); }

void ShippingInfo::getCouriers(const std::shared_ptr<AddressList>& address, CouriersCompletion completion) {
    searchCouriers(address, std::move(completion));
}

void ShippingInfo::searchCouriers(const std::shared_ptr<AddressList>& address, CouriersCompletion completion) {
    FindCourierParams params(address);
    BaseApiManager::request(
        serverAddress() + "zidedova-api/api/couriers/", net::HTTPMethod::post, params.toDictionary(),
        APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<Couriers>(dictionary, data, std::move(error), true);
            // A failed or undecodable reply leaves addressCourier untouched and hands the error to
            // the completion.
            if (!reply.record) {
                completion(std::nullopt, std::move(reply.error));
                return;
            }
            // Set before the completion runs, so code inside the completion already sees the new
            // list.
            ShippingInfo::shared().addressCourier = reply.record;
            completion(std::move(reply.record), nullptr);
        });
}

void ShippingInfo::getShippingFees(NamesCompletion completion) {
    // Reads the shared cache when called, not when built, so one lambda serves both the cached and
    // the fetched path; a null courier keeps its slot as an absent name.
    auto courierNames = [] {
        Names names;
        if (const auto& cached = ShippingInfo::shared().courier) {
            for (const auto& c : *cached) names.push_back(c ? c->name : std::nullopt);
        }
        return names;
    };
    // An empty cached list counts as missing and leads to a fetch; only a non-empty list is
    // answered without a request.
    if (courier && !courier->empty()) {
        completion(courierNames());
        return;
    }
    ShippingFeeRequestParamsModel params(ShippingRequestKind::shippingFees);
    BaseApiManager::request(
        serverAddress() + "zidedova-api/api/merchant/info", net::HTTPMethod::post, asDictionary(params),
        APIHeader::getHeaders(), false,
        [completion = std::move(completion), courierNames](
            std::optional<json::Json> dictionary, std::optional<std::string> data, std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<Couriers>(dictionary, data, std::move(error), true);
            if (!reply.record) {
                // Unlike the courier search, the error is shown here rather than passed on, and
                // the completion gets only nullopt.
                presentMessage(reply.error);
                completion(std::nullopt);
                return;
            }
            // Replaces the form's list only; addressCourier from getCouriers is left alone.
            ShippingInfo::shared().courier = std::move(reply.record);
            completion(courierNames());
        });
}

void ShippingInfo::getAreas(int64_t regionId, AreasCompletion completion) {
    BaseApiManager::request(
        serverAddress() + "/be-api/areas/" + std::to_string(regionId), net::HTTPMethod::get, json::Json::object(),
        APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<std::vector<AreaModel>>(dictionary, data, std::move(error));
            // The cache changes only on success, but the completion receives both the record and
            // the error either way.
            if (reply.record) ShippingInfo::shared().areas = reply.record;
            completion(std::move(reply.record), std::move(reply.error));
        });
}

void ShippingInfo::getDistricts(int64_t areaId, DistrictsCompletion completion) {
    BaseApiManager::request(
        serverAddress() + "/be-api/districts/" + std::to_string(areaId), net::HTTPMethod::get, json::Json::object(),
        APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<std::vector<DistrictModel>>(dictionary, data, std::move(error));
            // Same rule as getAreas: districts changes only when a list decodes.
            if (reply.record) ShippingInfo::shared().districts = reply.record;
            completion(std::move(reply.record), std::move(reply.error));
        });
}

// The business entity travels percent-encoded once as a query value, so that
// no text of it can add query items or change the path.
std::string ShippingInfo::governoratesURL() {
    std::string base = serverAddress() + "zidedova-api/api/lookups/govs";
    // Only the base is validated; the query appended below is not checked again.
    if (!net::URL::fromString(base)) return "";
    const auto& beId = SDKInitializeModel::shared().beId;
    // With no business entity the key goes out with no value at all, unlike regionsURL, which
    // sends an empty value.
    if (!beId) return base + "?beId";
    return base + "?beId=" + net::percentEncodeQueryValue(*beId);
}

std::string ShippingInfo::regionsURL() {
    // No URL check here; an absent beId becomes an empty value, so the URL ends in
    // businessEntityId=.
    return serverAddress() + "be-api/regions?businessEntityId=" +
           net::percentEncodeQueryValue(SDKInitializeModel::shared().beId.value_or(""));
}

void ShippingInfo::handleGovernoratesReply(const std::optional<std::string>& data,
                                           const std::shared_ptr<RazuzError>& error) {
    // The error takes precedence even when data came with it.
    if (error) {
        presentMessage(error);
        return;
    }
    if (!data) return;
    // A decode failure keeps the previous governorate list.
    if (auto list = json::decodeText<std::vector<std::shared_ptr<Governorate>>>(*data)) governorate = std::move(list);
}

void ShippingInfo::handleRegionsReply(const std::optional<std::string>& data,
                                      const std::shared_ptr<RazuzError>& error) {
    if (error) {
        presentMessage(error);
        return;
    }
    if (!data) return;
    if (auto list = json::decodeText<std::vector<RegionModel>>(*data)) regions = std::move(list);
}

ShippingInfo::Names ShippingInfo::governorateNames() const { return shownNames(governorate); }

ShippingInfo::Names ShippingInfo::cityNames(const std::optional<std::string>& governorateName) const {
    auto gov = firstNamed(governorate, governorateName);
    // A governorate name that matches nothing gives an empty list, which callers cannot tell apart
    // from a governorate with no cities.
    return gov ? shownNames(gov->cities) : Names{};
}

ShippingInfo::Names ShippingInfo::areaNames(const std::optional<std::string>& governorateName,
                                            const std::optional<std::string>& cityName) const {
    // Each level is resolved by firstNamed in turn, and the first level that fails to match stops
    // the chain with an empty result.
    auto gov = firstNamed(governorate, governorateName);
    auto city = gov ? firstNamed(gov->cities, cityName) : nullptr;
    return city ? shownNames(city->area) : Names{};
}

ShippingInfo::Names ShippingInfo::streetNames(const std::optional<std::string>& governorateName,
                                              const std::optional<std::string>& cityName,
                                              const std::optional<std::string>& areaName) const {
    auto gov = firstNamed(governorate, governorateName);
    auto city = gov ? firstNamed(gov->cities, cityName) : nullptr;
    auto area = city ? firstNamed(city->area, areaName) : nullptr;
    return area ? shownNames(area->street) : Names{};
}

// These lists take no parent; each lists whatever the last regions reply, getAreas or getDistricts
// call cached.
ShippingInfo::Names ShippingInfo::regionNames() const { return displayNames(regions); }
ShippingInfo::Names ShippingInfo::areaModelNames() const { return displayNames(areas); }
ShippingInfo::Names ShippingInfo::districtNames() const { return displayNames(districts); }

std::shared_ptr<City> ShippingInfo::findCity(const std::optional<std::string>& named,
                                             const std::any& governorateValue) const {
    // The form's parent is matched against the cache by name, not by pointer, so a parent from an
    // earlier fetch still finds its current copy.
    auto given = lookupNode<Governorate>(governorateValue);
    if (!given) return nullptr;
    auto gov = matchingNode(governorate, *given);
    return gov ? childNamed(gov->cities, named) : nullptr;
}

std::shared_ptr<Area> ShippingInfo::findArea(const std::optional<std::string>& named, const std::any& governorateValue,
                                             const std::any& cityValue) const {
    auto givenGov = lookupNode<Governorate>(governorateValue);
    auto givenCity = lookupNode<City>(cityValue);
    // Every parent must unwrap; a single wrong type gives nullptr.
    if (!givenGov || !givenCity) return nullptr;
    auto gov = matchingNode(governorate, *givenGov);
    auto city = gov ? matchingNode(gov->cities, *givenCity) : nullptr;
    return city ? childNamed(city->area, named) : nullptr;
}

std::shared_ptr<Street> ShippingInfo::findStreet(const std::optional<std::string>& named,
                                                 const std::any& governorateValue, const std::any& cityValue,
                                                 const std::any& areaValue) const {
    auto givenGov = lookupNode<Governorate>(governorateValue);
    auto givenCity = lookupNode<City>(cityValue);
    auto givenArea = lookupNode<Area>(areaValue);
    // The same chain one level deeper: governorate, city and area are each re-found in the cache
    // before the street is looked up by exact name.
    if (!givenGov || !givenCity || !givenArea) return nullptr;
    auto gov = matchingNode(governorate, *givenGov);
    auto city = gov ? matchingNode(gov->cities, *givenCity) : nullptr;
    auto area = city ? matchingNode(city->area, *givenArea) : nullptr;
    return area ? childNamed(area->street, named) : nullptr;
}

}  // namespace zidedova
