/*
 * Turns a saved address record into the address a charge body sends. It copies the receiver name
 * and the address text, changing each "$#!$" in that text into a comma. For the governorate, city
 * and area it keeps only the code. A null record leaves all five fields as empty texts.
 */
#include "zidedova/records/requests/PayWithAddress.h"

#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/AddressList.h"

namespace zidedova {

namespace {
// Built piece by piece: GCC's release build misreads an in-place replace as an overflow.
std::string replaceAll(const std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    // Each match adds the text before it and then the replacement, and the search goes on after
    // the match. For example, "a$#!$b" gives "a,b".
    for (size_t pos; (pos = text.find(from, start)) != std::string::npos; start = pos + from.size()) {
        out.append(text, start, pos - start);
        out.append(to);
    }
    out.append(text, start, std::string::npos);
    return out;
}

// A missing key and a key without a code both give the empty text.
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
