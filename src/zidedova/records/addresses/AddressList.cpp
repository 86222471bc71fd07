/*
 * Composes and splits the one-line address that joins eight parts with a marked separator, and
 * builds saved-address records from picked lookup nodes. create reads each node's code and display
 * name once into KeyDetails and composes the line from those names. addressToDisplay and the part
 * readers split the stored line again at the mark. The split keeps the separator's blanks, so
 * linePart trims them to give back what was composed.
 */
#include "zidedova/records/addresses/AddressList.h"

#include <charconv>
#include <vector>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/addresses/Governorate.h"

namespace zidedova {

namespace {

// The mark without the blanks that addressPartSeparator puts around it, so a line split here keeps
// those blanks in its parts.
constexpr std::string_view kSeparatorMark = "$#!$";

// A whole decimal integer with an optional sign, in the 64-bit range.
std::optional<int64_t> decimalInteger(std::string_view text) {
    // from_chars takes no leading '+', so one is stripped first; "+-5" is then refused rather than
    // read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Empty text, overflow past 64 bits or trailing characters such as "12a" give no value.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

template <class Node>
KeyDetails keyDetails(const Node& node, const std::optional<std::string>& appLanguage) {
    KeyDetails details;
    details.code = node.code.value_or("");
    details.id = decimalInteger(node.code.value_or("0"));
    details.namePrimaryLang = node.nameToDisplay(appLanguage);
    details.nameSecondaryLang = details.namePrimaryLang;
    return details;
}

}  // namespace

// Cuts at each mark in turn, so n marks give n+1 parts and an empty line gives one empty part. For
// "A $#!$ B" the parts are "A " and " B".
std::vector<std::string_view> addressLineParts(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = line.find(kSeparatorMark, start);
        if (at == std::string_view::npos) break;
        parts.push_back(line.substr(start, at - start));
        start = at + kSeparatorMark.size();
    }
    parts.push_back(line.substr(start));
    return parts;
}

// All eight parts are always joined, so an empty part still leaves its separator, giving seven
// separators in every line.
std::string composeAddressLine(const std::array<std::string, 8>& parts) {
    std::string line;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) line += addressPartSeparator;
        line += parts[i];
    }
    return line;
}

std::string KeyDetails::nameToDisplay() const {
    return nameToDisplay(RazuzSDKConfigurationManager::shared().appLanguage);
}

std::string KeyDetails::nameToDisplay(const std::optional<std::string>& appLanguage) const {
    return lookupDisplayName(namePrimaryLang, nameSecondaryLang, appLanguage);
}

std::shared_ptr<AddressList> AddressList::create(
    std::optional<bool> isDefault, std::optional<int64_t> id, const std::any& governorate, const std::any& city,
    const std::any& area, const std::any& street, std::optional<bool> isDefaultAddress,
    std::optional<std::string> receiverName, std::optional<double> latitude, std::optional<double> longitude,
    std::optional<std::string> receiverMobile, const std::optional<std::string>& building,
    const std::optional<std::string>& floor, const std::optional<std::string>& apartment,
    const std::optional<std::string>& landmark, std::optional<std::string> addressType) {
    const auto appLanguage = RazuzSDKConfigurationManager::shared().appLanguage;
    auto record = std::make_shared<AddressList>();
    auto governorateNode = lookupNode<Governorate>(governorate);
    auto cityNode = lookupNode<City>(city);
    auto areaNode = lookupNode<Area>(area);
    // Without all three the empty record is returned; only the street may be absent.
    if (!governorateNode || !cityNode || !areaNode) return record;

    record->governorate = keyDetails(*governorateNode, appLanguage);
    record->city = keyDetails(*cityNode, appLanguage);
    record->area = keyDetails(*areaNode, appLanguage);
    std::string streetName;
    if (auto streetNode = lookupNode<Street>(street)) {
        record->street = keyDetails(*streetNode, appLanguage);
        // A street that was not picked leaves an empty street part, which keeps the later parts at
        // their positions.
        streetName = *record->street->namePrimaryLang;
    }

    // The namePrimaryLang values were just set by keyDetails, so each one is present.
    auto line = composeAddressLine({*record->governorate->namePrimaryLang, *record->city->namePrimaryLang,
                                    *record->area->namePrimaryLang, streetName, building.value_or(""),
                                    floor.value_or(""), apartment.value_or(""), landmark.value_or("")});

    record->isDefault = isDefault;
    record->id = id;
    record->address = std::move(line);
    record->isDefaultAddress = isDefaultAddress;
    record->receiverName = std::move(receiverName);
    record->latitude = latitude;
    record->longitude = longitude;
    record->receiverMobile = std::move(receiverMobile);
    record->type = std::move(addressType);
    return record;
}

// Rejoins the parts with ',' and keeps the separator blanks, so "A $#!$ B" shows as "A , B"; with
// no address the result is an empty string.
std::string AddressList::addressToDisplay() const {
    std::string shown;
    auto parts = addressLineParts(address ? std::string_view(*address) : std::string_view());
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) shown += ',';
        shown += parts[i];
    }
    return shown;
}

std::string AddressList::linePart(size_t index) const {
    auto parts = addressLineParts(address ? std::string_view(*address) : std::string_view());
    // An index past the last part gives empty text, as does any part missing from a short line.
    if (index >= parts.size()) return "";
    std::string_view part = parts[index];
    // The separator is written with a blank on each side; those blanks are
    // not the customer's, and keeping them would grow the field on every edit.
    if (index > 0 && !part.empty() && part.front() == ' ') part.remove_prefix(1);
    // The first part has no separator before it and the last none after it, so only those outer
    // blanks stay; a middle part " 3 " becomes "3".
    if (index + 1 < parts.size() && !part.empty() && part.back() == ' ') part.remove_suffix(1);
    return std::string(part);
}

// The indices follow composeAddressLine's order, from 3 for the street to 7 for the landmark.
std::string AddressList::streetName() const { return linePart(3); }
std::string AddressList::building() const { return linePart(4); }
std::string AddressList::floor() const { return linePart(5); }
std::string AddressList::apartment() const { return linePart(6); }
std::string AddressList::landmark() const { return linePart(7); }

ZIDEDOVA_JSON_DEFINE_RECORD(KeyDetails)
ZIDEDOVA_JSON_DEFINE_RECORD(AddressList)

}  // namespace zidedova
