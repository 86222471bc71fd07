/*
 * Loads the place lookups, reads the form rows into trimmed values, validates them in a fixed
 * order, and then builds the address in memory or sends it to the server. The places are read from
 * each row's inputCode. It may hold a lookup tree node, the KeyDetails of a saved address, or a
 * region, area or district from the newer lookups, and all of these become the tree's node types.
 * Failures go out through error and results through success, and isLoading brackets each request
 * made for the form. Requests hold the model weakly, so a reply that arrives after it is gone
 * changes only the shared cache.
 */
#include "zidedova/addresses/form/AddAddressViewModel.h"

#include <type_traits>

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

std::string trimmed(const std::optional<std::string>& text) {
    // An absent value gives an empty string, which the checks in validate treat as not filled in.
    return text ? std::string(foundation::trimmingWhitespaceAndNewlines(*text)) : std::string();
}

std::string textOf(const std::shared_ptr<TextInputCellViewModel>& row) {
    // A row that is absent gives an empty string.
    return row ? trimmed(row->inputValue) : std::string();
}

template <class Node>
std::shared_ptr<Node> placeNode(std::optional<int64_t> id, std::optional<std::string> code,
                                std::optional<std::string> english, std::optional<std::string> arabic) {
    auto node = std::make_shared<Node>(std::move(code), english, english, std::move(arabic));
    // The id is set after construction; code and names go to the constructor.
    node->id = id;
    return node;
}

// The place a row stands for, as the address is built from: the lookup entry
// picked from the tree; the saved part of an address being edited; or, in the
// newer lookups, the region, area or district picked (English and Arabic names
// as the tree's first and second names, code and id as they came).
template <class Node, class Flat>
std::shared_ptr<Node> placeOf(const std::shared_ptr<TextInputCellViewModel>& row) {
    if (!row) return nullptr;
    const auto& code = row->inputCode;
    // Checked in order: lookup node, then saved KeyDetails, then the newer flat model. For City, a
    // row holding an AreaModel becomes a City with the area's id, code and names.
    if (auto node = lookupNode<Node>(code)) return node;
    if (auto saved = std::any_cast<KeyDetails>(&code)) {
        return placeNode<Node>(saved->id, saved->code, saved->namePrimaryLang, saved->nameSecondaryLang);
    }
    // With a void Flat, as for streets, there is no third check.
    if constexpr (!std::is_void_v<Flat>) {
        if (auto picked = std::any_cast<Flat>(&code)) {
            return placeNode<Node>(picked->id, picked->code, picked->nameEn, picked->nameAr);
        }
    }
    return nullptr;
}

// The street, picked or (where there are none to pick) typed: a typed street
// is the text as it stands, whatever the row held before.
std::shared_ptr<Street> streetOf(const std::shared_ptr<TextInputCellViewModel>& row) {
    if (!row) return nullptr;
    // A picker street is read like any other place. A typed one becomes a Street with no id or
    // code and the text as both names, and empty text gives null.
    if (row->isPicker.value_or(false)) return placeOf<Street, void>(row);
    auto typed = textOf(row);
    if (typed.empty()) return nullptr;
    return placeNode<Street>(std::nullopt, std::nullopt, typed, typed);
}

// A null node gives an empty any, not an any that holds a null pointer.
std::any anyOf(const auto& node) { return node ? std::any(node) : std::any(); }

}  // namespace

struct AddAddressViewModel::Places {
    std::shared_ptr<Governorate> governorate;
    std::shared_ptr<City> city;
    std::shared_ptr<Area> area;
    std::shared_ptr<Street> street;
    // The street is not needed for a complete set of places.
    bool complete() const { return governorate && city && area; }
};

AddAddressViewModel::Places AddAddressViewModel::placesOf(const AddressFormRows& rows) {
    return Places{placeOf<Governorate, RegionModel>(rows.governorate), placeOf<City, AreaModel>(rows.city),
                  placeOf<Area, DistrictModel>(rows.area), streetOf(rows.street)};
}

struct AddAddressViewModel::FormValues {
    std::string governorate, city, area, street, building, floor, apartment, landmark, fullName, phone, courier,
        deliveryType;
    double latitude = 0;
    double longitude = 0;
    bool isDefault = false;
    std::string addressType;
    int addressTypeId = 1;
};

// The regions start from the cache, empty if there is none. The lookup mode is read once, here.
AddAddressViewModel::AddAddressViewModel()
    : regions(ShippingInfo::shared().regions.value_or(std::vector<RegionModel>{})),
      getAddressMode(RazuzSDKConfigurationManager::shared().getAddressMode) {}

void AddAddressViewModel::getLookups(std::function<void()> loaded) {
    auto& shipping = ShippingInfo::shared();
    const bool newWay = getAddressMode == GetAddressMode::newWay;
    const bool cached = newWay ? shipping.regions && !shipping.regions->empty()
                               : shipping.governorate && !shipping.governorate->empty();
    // Cached lookups call back at once, and no request is made.
    if (cached) {
        if (loaded) loaded();
        return;
    }
    // The overlay shows only when a caller waits on the result, as a picker's retry does, not on
    // the first load from viewDidLoad.
    const bool asked = static_cast<bool>(loaded);
    if (asked) isLoading.setValue(true);
    std::weak_ptr<AddAddressViewModel> weak = weak_from_this();
    auto url = newWay ? ShippingInfo::regionsURL() : ShippingInfo::governoratesURL();
    BaseApiManager::request(
        url, net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
        [weak, newWay, asked, loaded = std::move(loaded)](std::optional<json::Json>, std::optional<std::string> data,
                                                          std::shared_ptr<RazuzError> error) {
            auto& cache = ShippingInfo::shared();
            // A failure, or a list that cannot be read, is told once in the
            // form's words below rather than as the transport's.
            if (!error) {
                // The shared cache is filled even if this model is gone by the time the reply
                // comes.
                if (newWay)
                    cache.handleRegionsReply(data, nullptr);
                else
                    cache.handleGovernoratesReply(data, nullptr);
            }
            auto self = weak.lock();
            if (!self) return;
            if (asked) self->isLoading.setValue(false);
            // An empty list counts as arrived, not as a failure, but an empty list of governorates
            // emits nothing on governoratesLoaded.
            const bool arrived = newWay ? cache.regions.has_value() : cache.governorate.has_value();
            if (error || !arrived) {
                showToast(Localized::string("places_not_loaded"));
                return;
            }
            if (newWay) {
                self->regions.setValue(*cache.regions);
            } else if (!cache.governorate->empty()) {
                self->governoratesLoaded.onNext(true);
            }
            if (loaded) loaded();
        });
}

void AddAddressViewModel::didLoadAreas(std::optional<std::vector<AreaModel>> list,
                                       const std::shared_ptr<RazuzError>& failure) {
    if (failure) {
        showToast(Localized::string("cities_not_loaded"));
        return;
    }
    // A successful reply with no list replaces the areas with an empty list.
    areas.setValue(list.value_or(std::vector<AreaModel>{}));
}

void AddAddressViewModel::didLoadDistricts(std::optional<std::vector<DistrictModel>> list,
                                           const std::shared_ptr<RazuzError>& failure) {
    if (failure) {
        showToast(Localized::string("areas_not_loaded"));
        return;
    }
    // Same rule as for areas: no list gives an empty list of districts.
    districts.setValue(list.value_or(std::vector<DistrictModel>{}));
}

void AddAddressViewModel::fail(AddressErrorMessages message) {
    // The message's raw value becomes the error text under parametersMissing; emptyCity sends
    // "emptyCity".
    error.onNext(componentFailure(ErrorCode::parametersMissing, std::string(rawValue(message))));
}

void AddAddressViewModel::validate(const AddressFormRows& rows, int64_t addressId,
                                   std::optional<ControllerType> controllerType, std::optional<AddAddressMode> mode,
                                   AddressCompletion completion) {
    FormValues v;
    v.governorate = textOf(rows.governorate);
    v.city = textOf(rows.city);
    v.area = textOf(rows.area);
    v.street = textOf(rows.street);
    if (const auto& triple = rows.buildingFloorApartment) {
        v.building = trimmed(triple->inputValueBuilding);
        v.floor = trimmed(triple->inputValueFloor);
        v.apartment = trimmed(triple->inputValueApartment);
    }
    v.landmark = textOf(rows.landmark);
    v.fullName = textOf(rows.name);
    v.phone = textOf(rows.phoneNumber);
    v.courier = textOf(rows.courier);
    v.deliveryType = textOf(rows.deliveryType);
    if (rows.map) {
        v.latitude = rows.map->latitude.value_or(0);
        v.longitude = rows.map->longitude.value_or(0);
    }
    v.isDefault = rows.defaultAddress ? rows.defaultAddress->isDefaultAddress : false;
    if (rows.addressType) {
        // The type is uppercased and the id is the position plus one, so the first choice gives 1.
        v.addressType = foundation::asciiUppercased(rows.addressType->addressType.value_or(""));
        v.addressTypeId = rows.addressType->selectedIndex() + 1;
    }

    const bool registered = mode == AddAddressMode::registerCustomer;
    const bool addOrEdit =
        controllerType == ControllerType::addAddress || controllerType == ControllerType::editAddress;
    // The first empty field wins: with both the city and the building empty, only emptyCity is
    // raised. Floor, apartment, landmark, courier and delivery type are not checked here.
    if (v.governorate.empty()) return fail(AddressErrorMessages::emptyGovernorate);
    if (v.city.empty()) return fail(AddressErrorMessages::emptyCity);
    if (v.area.empty()) return fail(AddressErrorMessages::emptyArea);
    // An empty street fails only when its row is marked required.
    if (v.street.empty() && rows.street && rows.street->isRequired.value_or(false)) {
        return fail(AddressErrorMessages::emptyStreet);
    }
    if (v.building.empty()) return fail(AddressErrorMessages::emptyBuilding);
    // The name and the phone are needed only from a registered customer, and the address type only
    // when adding or editing.
    if (v.fullName.empty() && registered) return fail(AddressErrorMessages::emptyFullName);
    if (v.phone.empty() && registered) return fail(AddressErrorMessages::emptyMobileNumber);
    if (v.addressType.empty() && addOrEdit) return fail(AddressErrorMessages::emptyAddressType);

    // A place the form holds no entry for (none was picked, none was saved)
    // cannot make an address: tell the customer instead of doing nothing.
    const auto places = placesOf(rows);
    if (!places.complete()) {
        error.onNext(componentFailure(ErrorCode::validationFailed, "This address cannot be saved in this mode"));
        if (mode == AddAddressMode::anonymousCustomer || controllerType == ControllerType::shippingAddressAnonymous) {
            // Flows that wait on a local address get null, so the screen stays on the form.
            if (completion) completion(nullptr);
        }
        return;
    }

    if (mode == AddAddressMode::anonymousCustomer) {
        auto address = makeLocalAddress(places, v);
        // An anonymous customer's address goes both to success and to the completion.
        if (address) success.onNext(address);
        if (completion) completion(address);
        return;
    }
    if (controllerType == ControllerType::shippingAddressAnonymous) {
        // The anonymous shipping flow gets only the completion, which leads on to payment details,
        // and nothing is emitted on success.
        auto address = makeLocalAddress(places, v);
        if (completion) completion(address);
        return;
    }
    saveAddress(places, v, addressId);
}

std::shared_ptr<AddressList> AddAddressViewModel::makeLocalAddress(const Places& places, const FormValues& v) const {
    return AddressList::create(std::nullopt, -100, anyOf(places.governorate), anyOf(places.city), anyOf(places.area),
                               anyOf(places.street), std::nullopt, v.fullName, v.latitude, v.longitude, v.phone,
                               v.building, v.floor, v.apartment, v.landmark, v.addressType);
}

// The overlay stays up until didSaveAddress. addressId is -1 for a new address.
void AddAddressViewModel::saveAddress(const Places& places, const FormValues& v, int64_t addressId) {
    isLoading.setValue(true);
    std::weak_ptr<AddAddressViewModel> weak = weak_from_this();
    AddressInfo::shared().addAddress(anyOf(places.governorate), anyOf(places.city), anyOf(places.area),
                                     anyOf(places.street), v.building, v.floor, v.apartment, v.landmark, v.fullName,
                                     v.phone, v.isDefault, v.addressType, std::to_string(v.addressTypeId), addressId,
                                     [weak](std::shared_ptr<AddressList> address, std::shared_ptr<RazuzError> error) {
                                         if (auto self = weak.lock()) {
                                             self->didSaveAddress(std::move(address), std::move(error));
                                         }
                                     });
}

void AddAddressViewModel::didSaveAddress(std::shared_ptr<AddressList> address, std::shared_ptr<RazuzError> failure) {
    isLoading.setValue(false);
    // A server failure is passed on unchanged. A reply with neither an address nor a failure only
    // clears the overlay.
    if (failure) {
        error.onNext(failure);
        return;
    }
    if (address) success.onNext(address);
}

}  // namespace zidedova
