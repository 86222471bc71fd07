/*
 * Declares the bill request and its nested records, plus the kind that picks the message code.
 * ShippingFeeRequestParamsModel holds a merchant, CustomerDataModel and BillDataModel.
 * BillDataModel holds BillItems, which nest BillItems again as add-ons. The kind constructor fills
 * everything from the launch state, taking the lines from makeBillItems. Each keyTable pairs
 * members with JSON keys for the codec declared after it. Apart from BillItems, whose description
 * goes out as "description", every key matches its member name, so misspelled members such as
 * messagCode and recieverCode are also the exact wire keys.
 */
#pragma once
// The message-style request for the shipping fees of the current cart.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/requests/PaymentOptionsMerchant.h"

namespace zidedova {

// The message kind chooses the envelope's message code.
enum class ShippingRequestKind : uint8_t { merchantInfo = 0, governorateLookup = 1, shippingFees = 2, billUpload = 3 };

// "GetMerchantInfoRq", "GetGovLookupRq", "GetShippingFeesRq", "BillUploadRq".
const char* messageCode(ShippingRequestKind kind);

// The builder fills both fields, as empty texts when there is no customer.
struct CustomerDataModel {
    std::optional<std::string> email;
    std::optional<std::string> mobileNumber;

    static auto keyTable() {
        return std::tuple{json::field("email", &CustomerDataModel::email),
                          json::field("mobileNumber", &CustomerDataModel::mobileNumber)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(CustomerDataModel);

// One bill line; add-ons are bill lines of their own.
struct BillItems {
    // When built from the launch, itemId and productSKU both carry the charge item's itemId.
    std::optional<std::string> itemId;
    std::optional<std::string> productSKU;
    std::optional<int64_t> quantity;
    std::optional<double> price;
    // Sent under the key "description".
    std::optional<std::string> billDescription;
    std::optional<std::string> imageUrl;
    // Nested lines of the same type. The builder fills only one level and sets an empty list when
    // there are no add-ons.
    std::optional<std::vector<BillItems>> addons;
    // The builder sets this to 0.
    std::optional<double> originalPrice;
    // This field and the ones after it are not set by billLine, so a built line leaves them unset.
    std::optional<int64_t> width;
    std::optional<int64_t> height;
    std::optional<int64_t> length;
    std::optional<int64_t> weight;
    std::optional<std::string> variantCode;
    std::optional<std::vector<std::string>> reservationCodes;
    std::optional<std::string> earningRuleId;

    static auto keyTable() {
        return std::tuple{json::field("itemId", &BillItems::itemId),
                          json::field("productSKU", &BillItems::productSKU),
                          json::field("quantity", &BillItems::quantity),
                          json::field("price", &BillItems::price),
                          json::field("description", &BillItems::billDescription),
                          json::field("imageUrl", &BillItems::imageUrl),
                          json::field("addons", &BillItems::addons),
                          json::field("originalPrice", &BillItems::originalPrice),
                          json::field("width", &BillItems::width),
                          json::field("height", &BillItems::height),
                          json::field("length", &BillItems::length),
                          json::field("weight", &BillItems::weight),
                          json::field("variantCode", &BillItems::variantCode),
                          json::field("reservationCodes", &BillItems::reservationCodes),
                          json::field("earningRuleId", &BillItems::earningRuleId)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(BillItems);

struct BillDataModel {
    // Always present in a built request, though the list may be empty.
    std::optional<std::vector<BillItems>> billItems;

    static auto keyTable() { return std::tuple{json::field("billItems", &BillDataModel::billItems)}; }
};
ZIDEDOVA_JSON_DECLARE_RECORD(BillDataModel);

class ShippingFeeRequestParamsModel {
public:
    // The kind constructor sets this to "BillRequestDataModel".
    std::optional<std::string> type;
    std::optional<std::string> senderCode;
    // The builder sets this to "RAZUZ"; the key keeps this exact spelling.
    std::optional<std::string> recieverCode;
    // Chosen by messageCode from the kind; this is the only field that depends on it.
    std::optional<std::string> messagCode;
    // The builder fixes this at "en-gb" rather than using the configured language.
    std::optional<std::string> language;
    // Its accountNumber holds the launch merchant code, the same text as senderCode.
    std::optional<PaymentOptionsMerchant> merchant;
    std::optional<CustomerDataModel> customerData;
    std::optional<BillDataModel> billData;

    // Fills every field from the launch state; only the message code depends on the kind.
    explicit ShippingFeeRequestParamsModel(ShippingRequestKind messageKind);
    // For decoding.
    ShippingFeeRequestParamsModel() = default;

    // The launch charge items as bill lines, add-ons one level deep.
    static std::vector<BillItems> makeBillItems();

    // The JSON keys equal the member names, so a renamed member must keep its key here.
    static auto keyTable() {
        using R = ShippingFeeRequestParamsModel;
        return std::tuple{json::field("type", &R::type),
                          json::field("senderCode", &R::senderCode),
                          json::field("recieverCode", &R::recieverCode),
                          json::field("messagCode", &R::messagCode),
                          json::field("language", &R::language),
                          json::field("merchant", &R::merchant),
                          json::field("customerData", &R::customerData),
                          json::field("billData", &R::billData)};
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(ShippingFeeRequestParamsModel);

}  // namespace zidedova
