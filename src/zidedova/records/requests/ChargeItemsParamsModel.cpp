/*
 * Builds order line items and derives two values from a list of them: the text a charge body sends
 * as its description, and the order total. Null items and null add-ons are skipped in both.
 */
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

#include "zidedova/platform/json/Codec.h"

namespace zidedova {

ChargeItemsParamsModel::ChargeItemsParamsModel(std::string itemId, std::optional<std::string> charge_description,
                                               double price, int64_t quantity)
    : itemId(std::move(itemId)), charge_description(std::move(charge_description)), price(price), quantity(quantity) {}

// Delegating first and then assigning makes both variantCode and reservationCodes present, even
// when the caller passes an empty string or vector.
ChargeItemsParamsModel::ChargeItemsParamsModel(std::string itemId, std::optional<std::string> charge_description,
                                               double price, int64_t quantity, std::string variantCode,
                                               std::vector<std::string> reservationCodes)
    : ChargeItemsParamsModel(std::move(itemId), std::move(charge_description), price, quantity) {
    this->variantCode = std::move(variantCode);
    this->reservationCodes = std::move(reservationCodes);
}

std::string chargeDescription(const std::optional<ChargeItemList>& items) {
    // Only the first item is consulted; a missing list, an empty list or a null first item all
    // give the empty text.
    if (!items || items->empty() || !items->front()) return "";
    return items->front()->charge_description.value_or("");
}

double orderSum(const std::optional<ChargeItemList>& items) {
    double sum = 0;
    if (!items) return sum;
    for (const auto& item : *items) {
        if (!item) continue;
        // For example, price 10.5 with quantity 2 and one add-on priced 1 gives 22; an add-on's
        // own quantity and nested add-ons are not counted.
        sum += item->price * static_cast<double>(item->quantity);
        if (item->addons) {
            for (const auto& addon : *item->addons) {
                if (addon) sum += addon->price;
            }
        }
    }
    return sum;
}

ZIDEDOVA_JSON_DEFINE_RECORD(ChargeItemsParamsModel)

}  // namespace zidedova
