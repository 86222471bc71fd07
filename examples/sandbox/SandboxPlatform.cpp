/*
 * Serves a simulated payment, merchant, address, loyalty and maps API from JSON files that
 * SandboxData::load reads once. SandboxPlatform only reads the loaded data. The state that
 * requests change is its own copy of the customers (addresses, wallet balances, voucher histories)
 * and its counters for address ids, references and token seeds. handle holds the mutex for the
 * whole request. route normalises the path, parses the query and the JSON body, and picks a
 * handler by method and path. Handlers answer through jsonReply or errorReply, and any
 * std::exception they throw becomes a 500 reply.
 */
#include "examples/sandbox/SandboxPlatform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string_view>

#include "examples/sandbox/SandboxHelpers.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/Text.h"

namespace zidedova::sandbox {

namespace {

// Errors go to the optional out-text, so a null pointer simply drops the message. The file is
// parsed without exceptions, and a top level that is not an object is refused just like unparsable
// text.
std::optional<Json> readFile(const std::string& path, std::string* error) {
    std::ifstream file(path);
    if (!file) {
        if (error) *error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    auto parsed = Json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (error) *error = path + " is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

std::string lowerCase(const std::string& text) { return foundation::asciiLowercased(text); }

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Searches depth first through the city, area and street children of each node. A node without an
// integer id never matches, because an empty optional never compares equal to a number.
const Json* findPlace(const Json& nodes, int64_t id) {
    if (!nodes.is_array()) return nullptr;
    for (const auto& node : nodes) {
        if (integerOf(node, "id") == id) return &node;
        for (const char* children : {"cityDataModels", "areaDataModels", "streetDataModels"}) {
            if (!node.contains(children)) continue;
            if (const Json* found = findPlace(node[children], id)) return found;
        }
    }
    return nullptr;
}

// The lookup entry of that code, at any level of the tree, else among the
// flat lists of the newer lookups (their English and Arabic names as the
// tree's first and second ones).
std::optional<Json> placeByCode(const Json& lookups, const std::string& code) {
    if (code.empty()) return std::nullopt;
    std::optional<Json> found;
    // The lambda receives itself to recurse. The check of found at every node stops the walk at
    // the first match in document order.
    auto walk = [&](auto&& self, const Json& nodes) -> void {
        if (!nodes.is_array()) return;
        for (const auto& node : nodes) {
            if (found) return;
            if (textOf(node, "code") == code) {
                found = node;
                return;
            }
            for (const char* children : {"cityDataModels", "areaDataModels", "streetDataModels"})
                if (node.contains(children)) self(self, node[children]);
        }
    };
    walk(walk, arrayOf(lookups, "governorates"));
    if (found) return found;
    // The flat lists name their fields nameEn and nameAr, so a match is returned with the tree's
    // field names that keyDetails reads.
    for (const char* list : {"regions", "areas", "districts"}) {
        for (const auto& entry : arrayOf(lookups, list)) {
            if (textOf(entry, "code") != code) continue;
            return Json{{"namePrimaryLang", textOf(entry, "nameEn")}, {"nameSecondaryLang", textOf(entry, "nameAr")}};
        }
    }
    return std::nullopt;
}

// A lookup node of the address form as the saved address carries it, with
// the names of the place its code (else its id) stands for.
Json keyDetails(const Json& node, const Json& lookups = Json()) {
    Json out = Json::object();
    if (!node.is_object()) return out;
    auto id = textOf(node, "id");
    // An id sent as text of at most 18 digits stays below 10^18, so stoll cannot overflow, and
    // "0042" becomes 42. Any other text falls back to an integer id, and with neither no id is
    // kept.
    if (!id.empty() && id.size() <= 18 &&
        std::all_of(id.begin(), id.end(), [](char c) { return foundation::isAsciiDigit(c); }))
        out["id"] = std::stoll(id);
    else if (auto number = integerOf(node, "id"))
        out["id"] = *number;
    for (const char* key : {"code", "namePrimaryLang", "nameSecondaryLang"})
        if (!textOf(node, key).empty()) out[key] = textOf(node, key);
    // Tries the code first and the id second. With the default null lookups both searches see
    // empty lists, so nothing is filled in.
    std::optional<Json> place = placeByCode(lookups, textOf(out, "code"));
    if (!place) {
        if (auto id = integerOf(out, "id")) {
            if (const Json* byId = findPlace(arrayOf(lookups, "governorates"), *id)) place = *byId;
        }
    }
    if (place) {
        // Names the client sent take priority, and only missing names are taken from the lookup
        // data.
        for (const char* key : {"namePrimaryLang", "nameSecondaryLang"})
            if (!out.contains(key) && !textOf(*place, key).empty()) out[key] = textOf(*place, key);
    }
    return out;
}

}  // namespace

std::optional<SandboxData> SandboxData::load(const std::string& directory, std::string* error) {
    SandboxData data;
    const std::pair<const char*, Json*> files[] = {
        {"merchant", &data.merchant}, {"customer", &data.customer},         {"lookups", &data.lookups},
        {"shipping", &data.shipping}, {"installments", &data.installments}, {"loyalty", &data.loyalty},
        {"maps", &data.maps}};
    // Stops at the first file that cannot be read or is not an object, leaving its message in
    // error, so partial data is never returned.
    for (const auto& [name, target] : files) {
        auto parsed = readFile(directory + "/" + name + ".json", error);
        if (!parsed) return std::nullopt;
        *target = std::move(*parsed);
    }
    return data;
}

std::string SandboxData::defaultDirectory() { return ZIDEDOVA_SANDBOX_DATA_DIR; }

// Each platform seeds its tokens from random_device, so two sandboxes started together draw
// different token sequences.
SandboxPlatform::SandboxPlatform(SandboxData data) : data_(std::move(data)), tokenSeed_(std::random_device{}()) {
    // A copy of the loaded customers, so address, balance and voucher changes never touch data_.
    customers_ = arrayOf(data_.customer, "customers");
    for (const auto& customer : customers_)
        for (const auto& address : arrayOf(customer, "addresses"))
            nextAddressId_ = std::max(nextAddressId_, integerOf(address, "id").value_or(0));
    // Taking the maximum over every loaded address before the increment means new ids never reuse
    // a loaded one; with loaded ids 3 and 7 the next id is at least 8.
    ++nextAddressId_;
}

void SandboxPlatform::setBaseURL(std::string baseURL) {
    std::lock_guard lock(mutex_);
    baseURL_ = std::move(baseURL);
}

std::string SandboxPlatform::baseURL() const {
    std::lock_guard lock(mutex_);
    return baseURL_;
}

// The description appears both as statusDescription and as description, and the status appears as
// statusCode in the body.
Json SandboxPlatform::errorBody(int status, const std::string& code, const std::string& description) {
    return Json{{"statusCode", status},
                {"type", "ErrorResponse"},
                {"statusDescription", description},
                {"code", code},
                {"description", description}};
}

SandboxReply SandboxPlatform::handle(const SandboxRequest& request) {
    // The lock covers the whole request, so handlers run one at a time. Pointers they take into
    // customers_ therefore stay valid until they return.
    std::lock_guard lock(mutex_);
    try {
        return route(request);
    } catch (const std::exception&) {
        // A request that trips the handlers is the platform's fault, never a crash.
        return errorReply(500, "INTERNAL_ERROR", "The sandbox could not handle this request");
    }
}

SandboxReply SandboxPlatform::route(const SandboxRequest& request) {
    // The normalised path has neither a leading nor a trailing slash, so
    // "/zidedova-api//api/couriers/" matches the route "zidedova-api/api/couriers".
    const std::string path = normalisedPath(request.path);
    const std::string& method = request.method;
    auto query = parseQuery(request.query);

    // Bodies are JSON objects, except for the 3-D Secure form and requests without one.
    Json body = Json::object();
    // The 3-D Secure pages post an HTML form, so their raw body is left for threeDSSubmit.
    bool isForm = startsWith(path, "sandbox/3ds/");
    if (!isForm && !request.body.empty() && method != "GET") {
        body = Json::parse(request.body, nullptr, false);
        // A bad body is refused before any route is tried, so even an unknown path answers 400
        // rather than 404 in that case.
        if (body.is_discarded() || !body.is_object())
            return errorReply(400, "MALFORMED_REQUEST", "The request body is not a JSON object");
    }

    // Both method and path must match exactly and with the same case.
    auto is = [&](const char* m, std::string_view p) { return method == m && path == p; };
    const std::string api = "zidedova-api/api/";

    if (is("POST", api + "payments/init")) return initPayment(body);
    if (is("POST", api + "payments/charge")) return charge(body);
    if (is("POST", api + "mobile-wallet/check-payment")) return checkPayment(body);
    // Test mode: the customer pays what the platform holds for them.
    if (is("POST", api + "test-helpers/wallet-requests/approve")) return customerPays(body, "walletRequest");
    if (is("POST", api + "test-helpers/wallet-qr/pay")) return customerPays(body, "walletQr");
    if (is("POST", api + "test-helpers/outlet-references/pay")) return customerPays(body, "outlet");
    if (is("POST", api + "test-helpers/cash-on-delivery/collect")) return customerPays(body, "delivery");
    if (is("POST", api + "test-helpers/customers/reset")) return resetCustomer(body);
    if (is("POST", api + "merchant/promo/coupons/validate"))
        return validateCoupon(queryValue(query, "merchantAccNo"), body);
    if (is("GET", api + "merchant/info")) return merchantInfo(queryValue(query, "accountNumber"));
    if (is("POST", api + "merchant/info")) return shippingFees(body);
    if (is("POST", api + "couriers")) return couriers(body);
    if (is("GET", "ECommerceWeb/api/merchant/installment-plans"))
        return installmentPlans(queryValue(query, "accountNumber"));
    // One path serves three methods, which addresses tells apart itself.
    if (path == api + "customers/addresses" && (method == "GET" || method == "POST" || method == "PUT"))
        return addresses(method, request.authorization, body);
    // The rest of the path after the prefix is the address id, passed on as text.
    if (method == "DELETE" && startsWith(path, api + "customers/addresses/"))
        return deleteAddress(request.authorization, path.substr((api + "customers/addresses/").size()));
    if (is("GET", api + "cards/cardToken")) return savedCards(query);
    if (is("POST", api + "cards/cardToken")) return saveCard(body);
    if (is("DELETE", api + "cards/cardToken")) return deleteCard(query);
    if (is("GET", api + "customers/auth-data")) return authData(request.authorization);
    if (is("GET", api + "merchant/promo/customer-points")) return pointsHistory(query, false);
    if (is("GET", api + "merchant/promo/customer-vouchers")) return pointsHistory(query, true);
    if (is("GET", api + "merchant/promo/program/vouchers")) return programVouchers(query);
    if (is("POST", api + "merchant/promo/vouchers/buy")) return buyVoucher(body);
    // Every GET under "be-api/" goes to lookup, which answers 404 for paths it does not know.
    if (method == "GET" && (path == api + "lookups/govs" || startsWith(path, "be-api/"))) return lookup(path, query);
    if ((method == "GET" || method == "POST") && path == "maps/api/geocode/json") return geocode(query);
    if ((method == "GET" || method == "POST") && path == "maps/api/place/autocomplete/json") return placeSearch(query);
    if ((method == "GET" || method == "POST") && path == "maps/api/place/details/json") return placeDetails(query);
    if (startsWith(path, "sandbox/3ds/")) {
        auto id = path.substr(std::string("sandbox/3ds/").size());
        // The session id before `suffix`, when the path is a session's page of that name.
        auto sessionBefore = [&](std::string_view suffix) -> std::optional<std::string> {
            // The suffix must follow a non-empty session id: "abc/challenge" gives "abc", while
            // "/challenge" alone gives nothing.
            if (id.size() <= suffix.size() || !std::string_view(id).ends_with(suffix)) return std::nullopt;
            return id.substr(0, id.size() - suffix.size());
        };
        if (method == "POST") {
            if (auto session = sessionBefore("/challenge")) return threeDSChallenge(*session);
            if (auto session = sessionBefore("/send-code")) return threeDSSendCode(*session);
        }
        // Any other GET or POST under the prefix is a session's page or its submitted form. Other
        // methods fall through to the 404 below.
        if (method == "GET") return threeDSPage(id);
        if (method == "POST") return threeDSSubmit(id, request.body);
    }
    // The "/" dropped by normalisation is added back for the message.
    return errorReply(404, "NOT_FOUND", "No such service: " + method + " /" + path);
}

// --- lookups in the data ----------------------------------------------------

const Json* SandboxPlatform::findMerchant(const std::string& code) const {
    // Matches the merchantCode field against what callers pass as an account number. An empty code
    // never matches, even against a merchant with an empty code.
    for (const auto& merchant : arrayOf(data_.merchant, "merchants"))
        if (!code.empty() && textOf(merchant, "merchantCode") == code) return &merchant;
    return nullptr;
}

Json* SandboxPlatform::customerByToken(const std::string& authorization, bool* refused) {
    *refused = false;
    // With no customers it returns null without setting refused. An empty authorization picks the
    // first customer, and only "Bearer " followed by a customer's non-empty token matches. The
    // callers in this file answer 401 for any null result.
    if (customers_.empty()) return nullptr;
    if (authorization.empty()) return &customers_[0];  // a launch without a customer token
    const std::string prefix = "Bearer ";
    if (startsWith(authorization, prefix)) {
        auto token = authorization.substr(prefix.size());
        for (auto& customer : customers_)
            if (!token.empty() && textOf(customer, "token") == token) return &customer;
    }
    *refused = true;
    return nullptr;
}

Json* SandboxPlatform::customerByProfileId(const std::string& profileId) {
    for (auto& customer : customers_)
        if (!profileId.empty() && textOf(customer, "profileId") == profileId) return &customer;
    return nullptr;
}

Json* SandboxPlatform::customerByMobile(const std::string& mobile) {
    for (auto& customer : customers_)
        if (!mobile.empty() && textOf(customer, "mobile") == mobile) return &customer;
    return nullptr;
}

Json* SandboxPlatform::walletAccount(Json& customer, const std::string& typeCode) {
    // Indexes the customer for writing, so it needs a mutable customer. A walletAccounts value
    // that is not an array gives null.
    auto& accounts = customer["authData"]["walletAccounts"];
    if (!accounts.is_array()) return nullptr;
    for (auto& account : accounts)
        if (textOf(account, "accountTypeCode") == typeCode) return &account;
    return nullptr;
}

// --- merchant, coupons, shipping, plans ---------------------------------------

SandboxReply SandboxPlatform::merchantInfo(const std::string& accountNumber) {
    const Json* merchant = findMerchant(accountNumber);
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    // Answers the merchant's info object, or an empty object when the merchant has none.
    return jsonReply(200, merchant->value("info", Json::object()));
}

SandboxReply SandboxPlatform::validateCoupon(const std::string& merchantAccNo, const Json& body) {
    const Json* merchant = findMerchant(merchantAccNo);
    if (!merchant) return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    auto coupon = textOf(body, "coupon");
    double purchase = numberOf(body, "purchaseAmount").value_or(0);
    auto offer = couponDiscount(*merchant, coupon, purchase);
    // A refusal from couponDiscount (minimum not reached, unknown coupon) is returned unchanged.
    if (auto* refused = std::get_if<SandboxReply>(&offer)) return *refused;
    double discount = std::get<double>(offer);
    Json matched = Json::array();
    for (const auto& item : arrayOf(body, "purchaseItems")) {
        double price = numberOf(item, "price").value_or(0);
        // Spreads the discount over the items in proportion to price: a discount of 20 on a
        // purchase of 200 gives an item priced 50 a share of 5 and a price after discount of 45.
        // Each share is rounded separately, so the shares may not add up exactly to the discount.
        double share = purchase > 0 ? cents(discount * price / purchase) : 0;
        matched.push_back({{"itemSKU", textOf(item, "itemSKU")},
                           {"originalPrice", price},
                           {"discountValue", share},
                           {"priceAfterDiscount", cents(price - share)}});
    }
    // Finds the coupon again only to read its gift description, using the same case-insensitive
    // match as couponDiscount.
    for (const auto& known : arrayOf(*merchant, "coupons")) {
        if (lowerCase(textOf(known, "coupon")) != lowerCase(coupon)) continue;
        return jsonReply(200, Json{{"giftDescription", textOf(known, "giftDescription")},
                                   {"matchedItems", matched},
                                   {"discountAmount", discount}});
    }
    return errorReply(404, "COUPON_NOT_FOUND", "This coupon is not valid");
}

std::variant<double, SandboxReply> SandboxPlatform::couponDiscount(const Json& merchant, const std::string& coupon,
                                                                   double purchase) const {
    for (const auto& offer : arrayOf(merchant, "coupons")) {
        // An empty coupon never matches, even if a merchant lists one.
        if (lowerCase(textOf(offer, "coupon")) != lowerCase(coupon) || coupon.empty()) continue;
        double minimum = numberOf(offer, "minPurchaseAmount").value_or(0);
        if (purchase < minimum)
            return errorReply(422, "COUPON_MINIMUM_NOT_REACHED",
                              "This coupon needs a purchase of at least " + amountText(minimum));
        double discount = numberOf(offer, "discountAmount").value_or(0);
        // A percentage, when present, replaces the fixed amount: 15% of 80 gives 12.
        if (auto percent = numberOf(offer, "discountPercentage")) discount = cents(purchase * *percent / 100);
        // The discount is capped at the purchase, so a fixed discount of 100 on a purchase of 60
        // gives 60.
        return std::min(discount, purchase);
    }
    return errorReply(404, "COUPON_NOT_FOUND", "This coupon is not valid");
}

std::variant<double, SandboxReply> SandboxPlatform::chargeCoupon(const Json& merchant, const Json& body) const {
    const Json& coupon = objectOf(body, "couponValidationRequest");
    // A charge without a coupon check goes ahead with no discount.
    if (!coupon.is_object() || coupon.empty()) return 0.0;
    // The coupon was checked for one amount; a charge of another amount is not what the customer was shown.
    auto checked = numberOf(coupon, "purchaseAmount");
    // Compares the two amounts as two-decimal texts, so 100 and 100.004 agree. An absent charge
    // amount compares as "0.00".
    if (!checked || amountText(*checked) != amountText(numberOf(body, "amount")))
        return errorReply(409, "COUPON_AMOUNT_MISMATCH", "The coupon was checked for another amount than this charge");
    return couponDiscount(merchant, textOf(coupon, "coupon"), *checked);
}

SandboxReply SandboxPlatform::shippingFees(const Json& body) {
    // The message-style shipping-fee request; its answer is the courier list.
    return jsonReply(200, arrayOf(data_.shipping, "couriers"));
}

SandboxReply SandboxPlatform::couriers(const Json& body) {
    auto merchantCode = textOf(body, "merchantAccountNumber");
    if (!merchantCode.empty() && !findMerchant(merchantCode))
        return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    // A copy, so removing the sandbox-only field below never changes data_.
    auto list = arrayOf(data_.shipping, "couriers");
    // Couriers that serve only some governorates leave out the others.
    auto governorate = textOf(body, "governorateCode");
    Json out = Json::array();
    for (auto courier : list) {
        auto served = arrayOf(courier, "sandboxGovernorates");
        courier.erase("sandboxGovernorates");
        // A courier is dropped only when a governorate is asked for and the courier lists served
        // governorates that do not include it. With no list, or no governorate asked for, it is
        // always kept.
        if (!governorate.empty() && !served.empty() &&
            std::find(served.begin(), served.end(), Json(governorate)) == served.end())
            continue;
        out.push_back(std::move(courier));
    }
    return jsonReply(200, out);
}

SandboxReply SandboxPlatform::installmentPlans(const std::string& accountNumber) {
    if (!findMerchant(accountNumber))
        return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    return jsonReply(200, arrayOf(data_.installments, "bankPlans"));
}

// --- addresses ----------------------------------------------------------------

SandboxReply SandboxPlatform::addresses(const std::string& method, const std::string& authorization, const Json& body) {
    bool refused = false;
    Json* customer = customerByToken(authorization, &refused);
    if (!customer) return errorReply(401, "UNAUTHORIZED", "Unknown customer token");
    // Replaces a missing or non-array value with an empty list, so GET answers [] rather than
    // failing.
    auto& list = (*customer)["addresses"];
    if (!list.is_array()) list = Json::array();
    if (method == "GET") return jsonReply(200, list);

    // POST adds, PUT replaces the address named by "id".
    Json address = Json::object();
    int64_t id = 0;
    Json* existing = nullptr;
    if (method == "PUT") {
        auto given = integerOf(body, "id");
        if (!given) return errorReply(400, "MISSING_ID", "An address to change needs its id");
        for (auto& entry : list)
            if (integerOf(entry, "id") == given) existing = &entry;
        if (!existing) return errorReply(404, "ADDRESS_NOT_FOUND", "No address has this id");
        id = *given;
    } else {
        // POST takes a fresh id from the counter, and PUT keeps the id it was given.
        id = nextAddressId_++;
    }
    // Either a receiver name or an address text is enough.
    if (textOf(body, "receiverName").empty() && textOf(body, "address").empty())
        return errorReply(400, "MISSING_FIELDS", "An address needs a receiver name or an address text");
    bool isDefault = boolOf(body, "isDefault");
    address["isDefault"] = isDefault;
    address["id"] = id;
    if (hasKey(body, "address")) address["address"] = textOf(body, "address");
    if (body.contains("addressType") && body["addressType"].is_object()) {
        // The address type is read without lookups, and a non-empty address_type text replaces its
        // primary name.
        auto type = keyDetails(body["addressType"]);
        if (!textOf(body, "address_type").empty()) type["namePrimaryLang"] = textOf(body, "address_type");
        address["addressType"] = type;
    }
    for (const char* key : {"area", "city", "governorate", "street"})
        if (body.contains(key) && body[key].is_object()) address[key] = keyDetails(body[key], data_.lookups);
    // The flag is written under both isDefault and default.
    address["default"] = isDefault;
    for (const char* key : {"receiverName", "receiverMobile"})
        if (hasKey(body, key)) address[key] = textOf(body, key);
    address["status"] = "ACTIVE";
    for (const char* key : {"latitude", "longitude"})
        if (auto value = numberOf(body, key)) address[key] = *value;
    if (!textOf(body, "address_type").empty()) address["type"] = textOf(body, "address_type");

    // The other entries are cleared before the new one is stored, so only the saved address stays
    // default.
    if (isDefault)
        for (auto& entry : list) entry["isDefault"] = entry["default"] = false;
    if (existing)
        *existing = address;
    else
        list.push_back(address);
    return jsonReply(200, address);
}

SandboxReply SandboxPlatform::deleteAddress(const std::string& authorization, const std::string& idText) {
    bool refused = false;
    Json* customer = customerByToken(authorization, &refused);
    if (!customer) return errorReply(401, "UNAUTHORIZED", "Unknown customer token");
    auto& list = (*customer)["addresses"];
    char* end = nullptr;
    // The end check refuses "12x". An empty text leaves end at the start, which is already the
    // terminator, so the empty case needs its own test.
    long long id = std::strtoll(idText.c_str(), &end, 10);
    if (idText.empty() || *end != '\0' || !list.is_array())
        return errorReply(404, "ADDRESS_NOT_FOUND", "No address has this id");
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (integerOf(*it, "id") == id) {
            list.erase(it);
            return jsonReply(200, Json{{"statusCode", 200}, {"statusDescription", "Address deleted"}});
        }
    }
    return errorReply(404, "ADDRESS_NOT_FOUND", "No address has this id");
}

// --- lookups and maps -----------------------------------------------------------

SandboxReply SandboxPlatform::lookup(const std::string& path, const Query& query) {
    // These two lists are answered whole, without any filter.
    if (path == "zidedova-api/api/lookups/govs") return jsonReply(200, arrayOf(data_.lookups, "governorates"));
    if (path == "be-api/regions") return jsonReply(200, arrayOf(data_.lookups, "regions"));
    auto filtered = [&](const char* list, const char* parent, const std::string& idText) {
        Json out = Json::array();
        char* end = nullptr;
        long long id = std::strtoll(idText.c_str(), &end, 10);
        if (idText.empty() || *end != '\0') return errorReply(404, "NOT_FOUND", "No such lookup");
        for (const auto& entry : arrayOf(data_.lookups, list))
            if (entry.contains(parent) && integerOf(entry[parent], "id") == id) out.push_back(entry);
        return jsonReply(200, out);
    };
    // 13 and 17 are the lengths of "be-api/areas/" and "be-api/districts/", so the rest of the
    // path is the parent id.
    if (startsWith(path, "be-api/areas/")) return filtered("areas", "region", path.substr(13));
    if (startsWith(path, "be-api/districts/")) return filtered("districts", "area", path.substr(17));
    return errorReply(404, "NOT_FOUND", "No such lookup");
}

// As a maps service answers: the place nearest the position, in the
// service's own names ("Cairo Governorate", "Abbas El-Akkad"), or no result
// away from every place the sandbox knows.
SandboxReply SandboxPlatform::geocode(const Query& query) {
    auto latlng = queryValue(query, "latlng");
    auto comma = latlng.find(',');
    std::optional<double> latitude, longitude;
    if (comma != std::string::npos) {
        latitude = foundation::strictDouble(std::string_view(latlng).substr(0, comma));
        longitude = foundation::strictDouble(std::string_view(latlng).substr(comma + 1));
    }
    // A latlng text without a comma, or with a part that does not parse, answers INVALID_REQUEST
    // with no results.
    if (!latitude || !longitude) return jsonReply(200, Json{{"results", Json::array()}, {"status", "INVALID_REQUEST"}});
    const Json* nearest = nullptr;
    double best = 0;
    for (const auto& place : arrayOf(data_.maps, "geocode")) {
        const auto& at = objectOf(place, "position");
        auto lat = numberOf(at, "lat");
        auto lng = numberOf(at, "lng");
        if (!lat || !lng) continue;
        // Degrees as kilometres near Cairo: close enough to find the nearest.
        double dy = (*lat - *latitude) * 111.0;
        double dx = (*lng - *longitude) * 96.0;
        double distance = std::sqrt(dx * dx + dy * dy);
        // The strict comparison keeps the first of several equally near places.
        if (!nearest || distance < best) {
            nearest = &place;
            best = distance;
        }
    }
    // The reach defaults to 3 km when the maps data does not give one.
    const double reach = numberOf(data_.maps, "geocodeReachKm").value_or(3.0);
    if (!nearest || best > reach) return jsonReply(200, Json{{"results", Json::array()}, {"status", "ZERO_RESULTS"}});
    return jsonReply(200, Json{{"results", Json::array({objectOf(*nearest, "result")})}, {"status", "OK"}});
}

SandboxReply SandboxPlatform::placeSearch(const Query& query) {
    auto input = lowerCase(queryValue(query, "input"));
    Json predictions = Json::array();
    for (const auto& place : arrayOf(data_.maps, "places")) {
        auto formatting = objectOf(place, "structured_formatting");
        auto name = lowerCase(textOf(formatting, "main_text") + " " + textOf(formatting, "secondary_text"));
        // A case-insensitive substring match over the main and secondary text joined by a blank.
        // An empty input returns every place.
        if (input.empty() || name.find(input) != std::string::npos) predictions.push_back(place);
    }
    return jsonReply(200, Json{{"predictions", predictions}, {"status", predictions.empty() ? "ZERO_RESULTS" : "OK"}});
}

// --- loyalty ----------------------------------------------------------------------

SandboxReply SandboxPlatform::authData(const std::string& authorization) {
    bool refused = false;
    Json* customer = customerByToken(authorization, &refused);
    if (!customer) return errorReply(401, "UNAUTHORIZED", "Unknown customer token");
    // A copy of the stored auth data, so adding the addresses does not change the customer.
    Json info = customer->value("authData", Json::object());
    info["customerAddresses"] = arrayOf(*customer, "addresses");
    return jsonReply(200, info);
}

SandboxReply SandboxPlatform::pointsHistory(const Query& query, bool vouchers) {
    if (!findMerchant(queryValue(query, "merchantAccNo")))
        return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    Json* customer = customerByMobile(queryValue(query, "mobileNo"));
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this mobile number");
    auto pageText = queryValue(query, "page");
    auto sizeText = queryValue(query, "size");
    // Bounded, so that no page number can overflow the arithmetic below.
    long page = std::clamp(std::strtol(pageText.c_str(), nullptr, 10), 0L, 1000000L);
    long size = std::clamp(std::strtol(sizeText.c_str(), nullptr, 10), 1L, 100L);
    if (sizeText.empty()) size = 10;

    const Json& all = arrayOf(*customer, vouchers ? "vouchersHistory" : "pointsHistory");
    Json slice = Json::array();
    for (long i = page * size; i < static_cast<long>(all.size()) && i < (page + 1) * size; ++i) slice.push_back(all[i]);
    // The total counts the whole history, not just the slice.
    if (vouchers) return jsonReply(200, Json{{"totalElements", all.size()}, {"vouchers", slice}});
    return jsonReply(200, Json{{"loyaltyTransactionModels", slice}, {"resultCount", all.size()}});
}

SandboxReply SandboxPlatform::programVouchers(const Query& query) {
    if (!findMerchant(queryValue(query, "merchantAccNo")))
        return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    return jsonReply(200, arrayOf(data_.loyalty, "programVouchers"));
}

SandboxReply SandboxPlatform::buyVoucher(const Json& body) {
    auto merchantCode = textOf(body, "merchantAccountNumber");
    if (!findMerchant(merchantCode))
        return errorReply(404, "MERCHANT_NOT_FOUND", "No merchant has this account number");
    Json* customer = customerByMobile(textOf(body, "customerIdentifier"));
    // The same identifier is tried as a mobile number first and as a profile id second.
    if (!customer) customer = customerByProfileId(textOf(body, "customerIdentifier"));
    if (!customer) return errorReply(404, "CUSTOMER_NOT_FOUND", "No customer has this identifier");
    auto offerId = integerOf(body, "offerId");
    const Json* offer = nullptr;
    for (const auto& entry : arrayOf(data_.loyalty, "programVouchers"))
        if (offerId && integerOf(entry, "id") == offerId) offer = &entry;
    if (!offer) return errorReply(404, "OFFER_NOT_FOUND", "No voucher offer has this id");

    const Json gift = offer->value("gift", Json::object());
    double cost = static_cast<double>(integerOf(gift, "loyaltyPointCost").value_or(0));
    Json* points = walletAccount(*customer, "LYA");
    double balance = points ? numberOf(*points, "balance").value_or(0) : 0;
    // A customer without an LYA wallet account is refused as if their balance were zero.
    if (!points || balance < cost) return errorReply(402, "NOT_ENOUGH_POINTS", "Not enough points for this voucher");
    double pointValue = numberOf(data_.loyalty, "pointValue").value_or(0);
    (*points)["balance"] = balance - cost;
    (*points)["monetaryValue"] = amountText((balance - cost) * pointValue);

    int64_t now = nowMilliseconds();
    // "VCH" followed by nine hex digits. The masked code shows only its last four characters.
    auto code = newToken("VCH").substr(0, 12);
    double amount = numberOf(body, "voucherAmount").value_or(numberOf(gift, "cashAmount").value_or(0));
    // Written as a negated range test so that NaN is refused as well.
    if (!(amount >= 0 && amount <= 1e9)) return errorReply(400, "INVALID_AMOUNT", "The voucher amount is not valid");
    // A percentage voucher is worth its percentage, whatever it cost.
    if (textOf(gift, "discountType") == "PERCENTAGE") amount = numberOf(gift, "discountValue").value_or(0);
    auto& history = (*customer)["vouchersHistory"];
    if (!history.is_array()) history = Json::array();
    // Inserted at the front, so the history lists the newest voucher first.
    history.insert(history.begin(), Json{{"discountAmount", amount},
                                         {"giftDescription", textOf(gift, "descriptionEn")},
                                         {"couponId", nextReference_},
                                         {"maskedCode", "****" + code.substr(code.size() - 4)},
                                         {"couponExpiry", now + int64_t(30) * 24 * 3600 * 1000},
                                         {"balanceBefore", balance},
                                         {"balanceAfter", balance - cost},
                                         {"point", cost},
                                         {"creationDate", now},
                                         {"status", "ACTIVE"},
                                         {"discountType", textOf(gift, "discountType")}});
    // couponId above used the current nextReference_, and this call returns that same number
    // before advancing it, so couponId and the reference agree.
    auto reference = newReference();
    // The amount is truncated to an integer here, so 12.75 is reported as 12.
    Json payment{{"amount", static_cast<int64_t>(amount)},
                 {"status", "PAID"},
                 {"transactionCreationDate", now},
                 {"fcrn", reference},
                 {"zidedOvamentId", reference},
                 {"bankPaymentId", ""},
                 {"gatewayPaymentId", ""},
                 {"customerProperties",
                  {{"CUSTOMER_MOBILE", textOf(*customer, "mobile")},
                   {"CustRefNum", textOf(*customer, "profileId")},
                   {"ignoreBillExpirationCheck", "true"},
                   {"TrxDate", std::to_string(now)}}},
                 {"gatewayPaymentDate", now},
                 {"extraBillInfo", ""},
                 {"discountInfo", {{"promoCode", code}, {"discountAmount", static_cast<int64_t>(amount)}}}};
    return jsonReply(200, Json{{"type", "VoucherPurchaseResponse"},
                               {"billTypeCode", 0},
                               {"shippingFees", 0},
                               {"cashOnDeliveryExtraFees", 0},
                               {"pmtInfoValDataModel", payment},
                               {"orderFees", 0},
                               {"statusCode", 200},
                               {"statusDescription", "Voucher created"},
                               {"basketPayment", false},
                               {"messagCode", "VoucherPurchase"},
                               {"requestUID", reference},
                               {"asyncReqUID", reference}});
}

// --- references -----------------------------------------------------------------

std::string SandboxPlatform::newReference() { return std::to_string(nextReference_++); }

std::string SandboxPlatform::newToken(const char* prefix) {
    // Not a secret: only unguessable enough that two sandboxes do not collide.
    std::mt19937_64 generator(tokenSeed_++);
    return std::string(prefix) +
           digest(std::to_string(generator()) + std::to_string(nowMilliseconds()), false).substr(0, 24);
}

}  // namespace zidedova::sandbox
