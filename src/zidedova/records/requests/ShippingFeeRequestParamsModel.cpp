/*
 * Builds the message-style bill request from the shared launch state. The envelope names the
 * merchant's code as the sender and a fixed receiver, and the kind chooses the message code. The
 * bill lists the launch charge items with their first-level add-ons.
 */
#include "zidedova/records/requests/ShippingFeeRequestParamsModel.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

const char* messageCode(ShippingRequestKind kind) {
    switch (kind) {
    case ShippingRequestKind::merchantInfo:
        return "GetMerchantInfoRq";
    case ShippingRequestKind::governorateLookup:
        return "GetGovLookupRq";
    case ShippingRequestKind::shippingFees:
        return "GetShippingFeesRq";
    case ShippingRequestKind::billUpload:
        return "BillUploadRq";
    }
    // Reached only for a value outside the four enumerators, such as an integer cast to the enum.
    return "";
}

namespace {
BillItems billLine(const ChargeItemsParamsModel& item) {
    BillItems line;
    line.itemId = item.itemId;
    // The SKU repeats the item id. originalPrice is set to 0, and dimensions, weight and the other
    // extras stay unset.
    line.productSKU = item.itemId;
    line.quantity = item.quantity;
    line.price = item.price;
    line.billDescription = item.charge_description;
    line.imageUrl = item.imageUrl;
    line.originalPrice = 0;
    return line;
}
}  // namespace

ShippingFeeRequestParamsModel::ShippingFeeRequestParamsModel(ShippingRequestKind messageKind) {
    const auto& state = SDKInitializeModel::shared();
    // A missing merchant or merchant code gives the empty text for both the sender and the
    // merchant account.
    std::string code = state.merchant ? state.merchant->merchantCode.value_or("") : "";
    type = "BillRequestDataModel";
    senderCode = code;
    recieverCode = "RAZUZ";
    messagCode = messageCode(messageKind);
    language = "en-gb";
    merchant = PaymentOptionsMerchant{code};
    CustomerDataModel contact;
    // Both contact fields are present, as empty texts when there is no customer.
    contact.email = state.customer ? state.customer->customerEmail.value_or("") : "";
    contact.mobileNumber = state.customer ? state.customer->customerMobile.value_or("") : "";
    customerData = std::move(contact);
    billData = BillDataModel{makeBillItems()};
}

std::vector<BillItems> ShippingFeeRequestParamsModel::makeBillItems() {
    std::vector<BillItems> lines;
    const auto& items = SDKInitializeModel::shared().chargeItems;
    // With no launch items the bill holds an empty list; the list is never absent.
    if (!items) return lines;
    for (const auto& item : *items) {
        // Null items are skipped.
        if (!item) continue;
        BillItems line = billLine(*item);
        // Add-ons go one level deep: their own add-ons are not followed.
        std::vector<BillItems> addons;
        if (item->addons) {
            for (const auto& addon : *item->addons) {
                if (addon) addons.push_back(billLine(*addon));
            }
        }
        // Set even when empty, so every built line carries an add-on list.
        line.addons = std::move(addons);
        lines.push_back(std::move(line));
    }
    return lines;
}

ZIDEDOVA_JSON_DEFINE_RECORD(CustomerDataModel)
ZIDEDOVA_JSON_DEFINE_RECORD(BillItems)
ZIDEDOVA_JSON_DEFINE_RECORD(BillDataModel)
ZIDEDOVA_JSON_DEFINE_RECORD(ShippingFeeRequestParamsModel)

}  // namespace zidedova
