/*
 * Hand-writes the JSON decode and encode for MerchantDataModel and the empty-object codec for
 * ItemCategoryDataModel. It also emits macro record definitions for the other merchant records.
 * Decoding reads eight keys in a fixed order and gives up at the first field that fails, and
 * encoding writes those same eight keys.
 */
#include "zidedova/records/responses/Merchant.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

std::optional<ItemCategoryDataModel> ItemCategoryDataModel::fromJson(const json::Json&, json::DecodeContext&) {
    // Accepts any JSON value, null included, and never fails, which is why every list element
    // counts as a category.
    return ItemCategoryDataModel{};
}

// Each category encodes as an empty object {}.
json::Json ItemCategoryDataModel::toJson() const { return json::Json::object(); }

namespace {
using M = MerchantDataModel;

// Every element, null included, is one empty category; only the list itself
// must be an array.
bool decodeItemCategories(const json::Json& object, M& record, json::DecodeContext& c) {
    auto it = object.find("itemCategoryDataModels");
    // A missing or null list is not an error; itemCategoryDataModels simply stays absent.
    if (it == object.end() || it->is_null()) return true;
    json::DecodeContext::Scope scope(c, "itemCategoryDataModels");
    if (!it->is_array()) return c.fail("an array");
    // Only the array length is kept: ["a", null, 3] yields three default categories, and the
    // elements themselves are never decoded.
    record.itemCategoryDataModels.emplace(it->size());
    return true;
}
}  // namespace

std::optional<MerchantDataModel> MerchantDataModel::fromJson(const json::Json& j, json::DecodeContext& c) {
    // A reply that is not an object fails at once, and the context records that an object was
    // expected.
    if (!j.is_object()) {
        c.fail("an object");
        return std::nullopt;
    }
    MerchantDataModel m;
    // The && chain stops at the first failing field, so later keys stay unread and the whole
    // record is dropped.
    bool ok = json::decodeField(j, m, json::field("accountNumber", &M::accountNumber), c) &&
              json::decodeField(j, m, json::field("configParamsValueMap", &M::configParamsValueMap), c) &&
              decodeItemCategories(j, m, c) &&
              json::decodeField(j, m, json::field("monthlyVoulume", &M::monthlyVoulume), c) &&
              json::decodeField(j, m, json::field("nameArabic", &M::nameArabic), c) &&
              json::decodeField(j, m, json::field("nameEnglish", &M::nameEnglish), c) &&
              json::decodeField(j, m, json::field("royalPartner", &M::royalPartner), c) &&
              json::decodeField(j, m, json::field("shippingOptionNever", &M::shippingOptionNever), c);
    if (!ok) return std::nullopt;
    return m;
}

json::Json MerchantDataModel::toJson() const {
    json::Json object = json::Json::object();
    json::encodeField(object, *this, json::field("accountNumber", &M::accountNumber));
    json::encodeField(object, *this, json::field("configParamsValueMap", &M::configParamsValueMap));
    json::encodeField(object, *this, json::field("itemCategoryDataModels", &M::itemCategoryDataModels));
    json::encodeField(object, *this, json::field("monthlyVoulume", &M::monthlyVoulume));
    json::encodeField(object, *this, json::field("nameArabic", &M::nameArabic));
    json::encodeField(object, *this, json::field("nameEnglish", &M::nameEnglish));
    json::encodeField(object, *this, json::field("royalPartner", &M::royalPartner));
    json::encodeField(object, *this, json::field("shippingOptionNever", &M::shippingOptionNever));
    return object;
}

ZIDEDOVA_JSON_DEFINE_RECORD(ConfigParams)
ZIDEDOVA_JSON_DEFINE_RECORD(MerchantInformation)
ZIDEDOVA_JSON_DEFINE_RECORD(Merchant)

}  // namespace zidedova
