#include "zidedova/records/requests/PayWithAddress.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"

namespace zidedova {

namespace {
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

std::string codeOf(const std::optional<KeyDetails>& key) { return key && key->code ? *key->code : std::string(); }
}  // namespace

PayWithAddress::PayWithAddress(const std::shared_ptr<AddressList>& record)
    : address(std::string()),
      governorate(std::string()),
      city(std::string()),
      area(std::string()),
      receiverName(std::string()) {
    if (!record) return;
    address = replaceAll(record->address.value_or(""), "$#!$", ",");
    governorate = codeOf(record->governorate);
    city = codeOf(record->city);
    area = codeOf(record->area);
    receiverName = record->receiverName.value_or("");
}

ZIDEDOVA_JSON_DEFINE_RECORD(PayWithAddress)

}  // namespace zidedova
