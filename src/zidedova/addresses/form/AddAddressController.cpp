/*
 * Builds the rows of the address form and keeps them consistent as the person picks, types or
 * geocodes a place. buildSections chooses the row set for the screen type and writes it to
 * viewModel->rowViewModels. The setters and didSelect handlers then swap single rows through
 * setPickerRow and replaceRow, clearing the rows below a changed level of the governorate, city,
 * area and street cascade. After any swap, bindRowActions must run again, because a fresh row
 * carries no tap closures. applyGeocodedPlace and the edit path may wait on governoratesLoaded
 * until the shared lookup tree has arrived.
 */
#include "zidedova/addresses/form/AddAddressController.h"

#include <algorithm>

#include "zidedova/addresses/form/PlaceNames.h"
#include "zidedova/records/addresses/Governorate.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

// A picked entry's name is the platform's: the row shows it as such a text is
// shown, and the lookups go by the entry the row holds (lookupName).
std::shared_ptr<TextInputCellViewModel> pickerRow(const std::string& titleKey, std::optional<std::string> value,
                                                  std::any code) {
    // Only a present value is cleaned for display; a nullopt value stays nullopt, which resetRow
    // relies on to blank a row.
    if (value) value = displayableText(*value);
    return std::make_shared<TextInputCellViewModel>(Localized::string(titleKey), std::move(value), std::move(code),
                                                    ui::KeyboardType::defaultType, true, true, false);
}

// A plain typed row: it holds no lookup entry (empty code), and only `required` and the keyboard
// vary between callers.
std::shared_ptr<TextInputCellViewModel> textRow(const std::string& titleKey, std::optional<std::string> value,
                                                bool required,
                                                ui::KeyboardType keyboard = ui::KeyboardType::defaultType) {
    return std::make_shared<TextInputCellViewModel>(Localized::string(titleKey), std::move(value), std::any(), keyboard,
                                                    required, false, false);
}

const char* const kGovernorateTitle = "governorate_title";
const char* const kCityTitle = "city_title";
const char* const kAreaTitle = "area_title";
const char* const kStreetTitle = "street_name";

// The newer lookups offer no streets: the person types the street there.
std::shared_ptr<TextInputCellViewModel> streetRow(bool typed, std::optional<std::string> value, std::any code) {
    // The typed street row keeps the entry it was given but skips displayableText, and its second
    // flag differs from the picker's, so its value is shown as it was typed.
    if (typed) {
        return std::make_shared<TextInputCellViewModel>(Localized::string(kStreetTitle), std::move(value),
                                                        std::move(code), ui::KeyboardType::defaultType, true, false,
                                                        false);
    }
    return pickerRow(kStreetTitle, std::move(value), std::move(code));
}

// The name a picked lookup shows in the configured language.
template <class Node>
std::optional<std::string> shownName(const std::shared_ptr<Node>& node) {
    if (!node) return std::nullopt;
    return node->nameToDisplay();
}

std::string displayName(const std::optional<KeyDetails>& part) { return part ? part->nameToDisplay() : std::string(); }

}  // namespace

AddAddressController::AddAddressController(std::shared_ptr<AddAddressViewModel> model) : viewModel(std::move(model)) {}

// Tries each lookup node type held in the row's code in turn, then a saved KeyDetails, and only
// then falls back to the row's shown value. A null row gives nullopt.
std::optional<std::string> AddAddressController::lookupName(const std::shared_ptr<TextInputCellViewModel>& row) {
    if (!row) return std::nullopt;
    const auto& code = row->inputCode;
    if (auto node = lookupNode<Governorate>(code)) return node->nameToDisplay();
    if (auto node = lookupNode<City>(code)) return node->nameToDisplay();
    if (auto node = lookupNode<Area>(code)) return node->nameToDisplay();
    if (auto node = lookupNode<Street>(code)) return node->nameToDisplay();
    if (auto saved = std::any_cast<KeyDetails>(&code)) return saved->nameToDisplay();
    return row->inputValue;
}

// Created on first use and kept for the controller's lifetime, so every caller shares the one
// location fetcher.
const std::shared_ptr<FetchLocationViewModel>& AddAddressController::locationViewModel() {
    if (!locationViewModel_) locationViewModel_ = FetchLocationViewModel::create();
    return locationViewModel_;
}

bool AddAddressController::typedStreet() const { return viewModel->getAddressMode == GetAddressMode::newWay; }

void AddAddressController::getCurrentLocation() { locationViewModel()->fetchCurrentLocation(); }

// The fields are listed in the order of AddressFormRows' members; a row that was never built
// (courier and delivery type outside the shipping screen) is passed as null.
AddressFormRows AddAddressController::formRows() const {
    return AddressFormRows{mapViewModel,         governorateViewModel,     cityViewModel,     areaViewModel,
                           streetViewModel,      buildingFloorApartmentVM, landmarkViewModel, nameViewModel,
                           phoneNumberViewModel, radioButtonsCellVM,       defaultAddressVM,  courierViewModel,
                           deliveryTypeViewModel};
}

void AddAddressController::buildSections(std::optional<ControllerType> controllerType,
                                         const std::shared_ptr<AddressList>& address) {
    // A nullopt or unlisted type builds no rows, but bindRowActions still runs on whatever rows
    // exist.
    if (controllerType == ControllerType::addAddress) {
        addAddressSections();
    } else if (controllerType == ControllerType::editAddress) {
        // With no address to edit, the method returns before bindRowActions, leaving the rows
        // untouched.
        if (!address) return;
        editAddressSections(*address);
    } else if (controllerType == ControllerType::shippingAddressAnonymous) {
        shippingAddressSections();
    }
    bindRowActions();
}

// Makes every row object, even rows the caller does not list, so the setters and formRows always
// have objects to work on.
void AddAddressController::makeCommonRows(bool filledFromLaunch) {
    addressDetailsHeader =
        std::make_shared<AddAddressSectionHeadCellViewModel>(Localized::string("Address Details"), false);
    personalDetailsHeader =
        std::make_shared<AddAddressSectionHeadCellViewModel>(Localized::string("Personal Details"), true);
    governorateViewModel = pickerRow(kGovernorateTitle, "", {});
    cityViewModel = pickerRow(kCityTitle, "", {});
    areaViewModel = pickerRow(kAreaTitle, "", {});
    streetViewModel = streetRow(typedStreet(), "", {});
    buildingFloorApartmentVM = std::make_shared<MultipleTextInputCellViewModel>(
        Localized::string("building_title"), "", ui::KeyboardType::defaultType, true, Localized::string("floor_title"),
        "", ui::KeyboardType::defaultType, false, Localized::string("apartent_title"), "",
        ui::KeyboardType::defaultType, false);
    landmarkViewModel = textRow("landmark_notes", "", false);
    std::optional<std::string> name;
    std::optional<std::string> mobile;
    // Only the add screen prefills the receiver from the launch customer; with no customer the two
    // values stay nullopt rather than empty.
    if (filledFromLaunch) {
        if (const auto& customer = SDKInitializeModel::shared().customer) {
            name = customer->customerName;
            mobile = customer->customerMobile;
        }
    } else {
        name = "";
        mobile = "";
    }
    nameViewModel = textRow("full_name", name, true);
    phoneNumberViewModel = textRow("phone_number", mobile, true, ui::KeyboardType::phonePad);
    radioButtonsCellVM =
        std::make_shared<RadioButtonCellViewModel>(std::nullopt, Localized::string("home_title"),
                                                   Localized::string("work_title"), Localized::string("other_title"));
    defaultAddressVM =
        std::make_shared<DefaultAddressCellViewModel>(Localized::string("make_it_default_address"), false);
    // The closure holds the row weakly, because the row owns the closure and a strong capture
    // would keep the row alive forever.
    std::weak_ptr<DefaultAddressCellViewModel> weakDefault = defaultAddressVM;
    defaultAddressVM->didSelectDefaultAddress = [weakDefault](bool on) {
        if (auto row = weakDefault.lock()) row->isDefaultAddress = on;
    };
    // The map starts at 0,0 until updateMap or the edit path sets a real position.
    mapViewModel = std::make_shared<MapCellViewModel>(Localized::string("map_title"), 0.0, 0.0);
}

void AddAddressController::addAddressSections() {
    makeCommonRows(true);
    AddAddressViewModel::Rows rows{addressDetailsHeader, governorateViewModel,     cityViewModel,    areaViewModel,
                                   streetViewModel,      buildingFloorApartmentVM, landmarkViewModel};
    // An anonymous customer gets the address-type row but no personal-details block or default
    // toggle.
    if (mode == AddAddressMode::anonymousCustomer) {
        rows.push_back(radioButtonsCellVM);
    } else {
        rows.insert(rows.end(),
                    {personalDetailsHeader, nameViewModel, phoneNumberViewModel, radioButtonsCellVM, defaultAddressVM});
    }
    viewModel->rowViewModels.setValue(std::move(rows));
}

void AddAddressController::editAddressSections(const AddressList& address) {
    makeCommonRows(false);
    // Each saved part becomes a picker row that holds the saved KeyDetails as its code, which the
    // governoratesLoaded guard below tests for.
    auto partRow = [](const char* key, const std::optional<KeyDetails>& part) {
        return pickerRow(key, displayName(part), part ? std::any(*part) : std::any());
    };
    governorateViewModel = partRow(kGovernorateTitle, address.governorate);
    cityViewModel = partRow(kCityTitle, address.city);
    areaViewModel = partRow(kAreaTitle, address.area);
    // A typed street is known by its place in the line; a picked one by its entry.
    auto streetShown = displayName(address.street);
    // When the saved street entry has no name and streets are typed, the row falls back to the
    // street text stored in the address.
    if (streetShown.empty() && typedStreet()) streetShown = address.streetName();
    streetViewModel = streetRow(typedStreet(), streetShown, address.street ? std::any(*address.street) : std::any());
    buildingFloorApartmentVM->inputValueBuilding = address.building();
    buildingFloorApartmentVM->inputValueFloor = address.floor();
    buildingFloorApartmentVM->inputValueApartment = address.apartment();
    landmarkViewModel->inputValue = address.landmark();
    nameViewModel->inputValue = address.receiverName.value_or("");
    phoneNumberViewModel->inputValue = address.receiverMobile.value_or("");
    radioButtonsCellVM->addressType = address.addressType ? address.addressType->code.value_or("") : std::string();
    defaultAddressVM->isDefaultAddress = address.isDefault.value_or(false);
    mapViewModel->latitude = address.latitude.value_or(0);
    mapViewModel->longitude = address.longitude.value_or(0);
    viewModel->rowViewModels.setValue({addressDetailsHeader, governorateViewModel, cityViewModel, areaViewModel,
                                       streetViewModel, buildingFloorApartmentVM, landmarkViewModel,
                                       personalDetailsHeader, nameViewModel, phoneNumberViewModel, radioButtonsCellVM,
                                       defaultAddressVM});
    // These names are captured by value, so the deferred resolve still works after `address` is
    // gone.
    const auto governorate = displayName(address.governorate);
    const auto city = displayName(address.city);
    const auto area = displayName(address.area);
    const auto street = displayName(address.street);
    const auto& tree = ShippingInfo::shared().governorate;
    // With the tree already loaded, the saved parts are matched at once; each setter clears the
    // rows below it, which is why resolveSavedParts goes from governorate down.
    if (tree && !tree->empty()) {
        resolveSavedParts(governorate, city, area, street);
        return;
    }
    // The tree is still on its way: the rows keep the saved parts until it
    // arrives, unless the person has picked another governorate meanwhile.
    std::weak_ptr<AddAddressController> weak = weak_from_this();
    viewModel->disposable.insert(viewModel->governoratesLoaded.subscribe([weak, governorate, city, area, street](bool) {
        auto self = weak.lock();
        if (!self || !self->governorateViewModel) return;
        // A governorate picked meanwhile holds a Governorate or RegionModel rather than a
        // KeyDetails, so the saved parts are not forced back over it.
        if (!std::any_cast<KeyDetails>(&self->governorateViewModel->inputCode)) return;
        self->resolveSavedParts(governorate, city, area, street);
    }));
}

void AddAddressController::resolveSavedParts(const std::optional<std::string>& governorate,
                                             const std::optional<std::string>& city,
                                             const std::optional<std::string>& area,
                                             const std::optional<std::string>& street) {
    // The order matters: setCity searches within the governorate row's code, and setArea within
    // the governorate and city codes, so each level must already be set when the next one is
    // matched.
    setGovernorate(governorate);
    setCity(city);
    setArea(area);
    setStreet(street);
}

// The shipping screen lists no headers, map, address-type or default rows; updateMap therefore
// changes nothing here, because replaceRow skips rows that are not listed.
void AddAddressController::shippingAddressSections() {
    makeCommonRows(false);
    courierViewModel = pickerRow("courier_title", "", {});
    deliveryTypeViewModel = pickerRow("delivery_type", "", {});
    viewModel->rowViewModels.setValue({governorateViewModel, cityViewModel, areaViewModel, streetViewModel,
                                       buildingFloorApartmentVM, landmarkViewModel, nameViewModel, phoneNumberViewModel,
                                       courierViewModel, deliveryTypeViewModel});
}

template <class Row>
void AddAddressController::replaceRow(std::shared_ptr<Row>& field, std::shared_ptr<Row> replacement) {
    // The match is by pointer identity. A null field, or one that is not in the list, returns
    // before anything is stored, so the field keeps its old row and the list is not rewritten.
    auto rows = viewModel->rowViewModels.value();
    auto it = std::find(rows.begin(), rows.end(), std::static_pointer_cast<RowViewModel>(field));
    if (!field || it == rows.end()) return;
    field = replacement;
    *it = std::move(replacement);
    viewModel->rowViewModels.setValue(std::move(rows));
}

void AddAddressController::setPickerRow(std::shared_ptr<TextInputCellViewModel>& field, const std::string& titleKey,
                                        std::optional<std::string> value, std::any code) {
    // Street rows go through streetRow, so a replaced street keeps the typed or picker form that
    // typedStreet chooses.
    if (titleKey == kStreetTitle) {
        replaceRow(field, streetRow(typedStreet(), std::move(value), std::move(code)));
        return;
    }
    replaceRow(field, pickerRow(titleKey, std::move(value), std::move(code)));
}

void AddAddressController::resetRow(std::shared_ptr<TextInputCellViewModel>& field, const std::string& titleKey) {
    setPickerRow(field, titleKey, std::nullopt, {});
}

// In the newer lookups, a region fills the governorate row, and every row below it is cleared.
void AddAddressController::didSelectRegion(const std::optional<RegionModel>& region) {
    if (!region) return;
    setPickerRow(governorateViewModel, kGovernorateTitle, region->nameToDisplay(), *region);
    resetRow(cityViewModel, kCityTitle);
    resetRow(areaViewModel, kAreaTitle);
    resetRow(streetViewModel, kStreetTitle);
    bindRowActions();
}

// The newer lookups' area fills the city row; only the area row below it is cleared, and the
// street row stays as it is.
void AddAddressController::didSelectArea(const std::optional<AreaModel>& area) {
    if (!area) return;
    setPickerRow(cityViewModel, kCityTitle, area->nameToDisplay(), *area);
    resetRow(areaViewModel, kAreaTitle);
    bindRowActions();
}

void AddAddressController::didSelectDistrict(const std::optional<DistrictModel>& district) {
    if (!district) return;
    setPickerRow(areaViewModel, kAreaTitle, district->nameToDisplay(), *district);
    bindRowActions();
}

// Searches the cached tree linearly, matching either language's name. With no match, the row is
// blanked (nullopt value, empty code), and the three rows below it are still cleared.
void AddAddressController::setGovernorate(const std::optional<std::string>& named) {
    if (!named) return;
    std::shared_ptr<Governorate> found;
    if (const auto& list = ShippingInfo::shared().governorate) {
        for (const auto& g : *list) {
            if (g && (g->namePrimaryLang == named || g->nameSecondaryLang == named)) {
                found = g;
                break;
            }
        }
    }
    setPickerRow(governorateViewModel, kGovernorateTitle, shownName(found), found ? std::any(found) : std::any());
    resetRow(cityViewModel, kCityTitle);
    resetRow(areaViewModel, kAreaTitle);
    resetRow(streetViewModel, kStreetTitle);
    bindRowActions();
}

void AddAddressController::setCity(const std::optional<std::string>& named) {
    if (!named) return;
    std::any governorate = governorateViewModel ? governorateViewModel->inputCode : std::any();
    // The search is scoped by the governorate row's current code, so a city is found only under
    // the governorate that was picked.
    auto found = ShippingInfo::shared().findCity(named, governorate);
    setPickerRow(cityViewModel, kCityTitle, shownName(found), found ? std::any(found) : std::any());
    resetRow(areaViewModel, kAreaTitle);
    resetRow(streetViewModel, kStreetTitle);
    bindRowActions();
}

void AddAddressController::setArea(const std::optional<std::string>& named) {
    if (!named) return;
    auto found =
        ShippingInfo::shared().findArea(named, governorateViewModel ? governorateViewModel->inputCode : std::any(),
                                        cityViewModel ? cityViewModel->inputCode : std::any());
    setPickerRow(areaViewModel, kAreaTitle, shownName(found), found ? std::any(found) : std::any());
    resetRow(streetViewModel, kStreetTitle);
    // After the street row is cleared, the street row is reset once more if the chosen area has no
    // named streets.
    checkStreetsOfSelectedArea();
    bindRowActions();
}

void AddAddressController::setStreet(const std::optional<std::string>& named) {
    if (!named) return;
    auto found = ShippingInfo::shared().findStreet(
        named, governorateViewModel ? governorateViewModel->inputCode : std::any(),
        cityViewModel ? cityViewModel->inputCode : std::any(), areaViewModel ? areaViewModel->inputCode : std::any());
    setPickerRow(streetViewModel, kStreetTitle, shownName(found), found ? std::any(found) : std::any());
    bindRowActions();
}

// A courier has no rows below it to clear; a null courier leaves the row with an empty code.
void AddAddressController::setCourier(const std::optional<std::string>& name, std::shared_ptr<Courier> courier) {
    setPickerRow(courierViewModel, "courier_title", name, courier ? std::any(courier) : std::any());
    bindRowActions();
}

void AddAddressController::checkStreetsOfSelectedArea() {
    auto streets = ShippingInfo::shared().streetNames(lookupName(governorateViewModel), lookupName(cityViewModel),
                                                      lookupName(areaViewModel));
    if (streets.empty()) resetRow(streetViewModel, kStreetTitle);
}

void AddAddressController::updateMap(std::optional<double> latitude, std::optional<double> longitude) {
    replaceRow(mapViewModel, std::make_shared<MapCellViewModel>(Localized::string("map_title"), latitude, longitude));
    bindRowActions();
}

void AddAddressController::applyGeocodedPlace(const std::optional<PlacesModel>& place,
                                              const std::shared_ptr<RazuzError>& error) {
    // The maps service names places its own way: each row takes the entry of
    // the lookups that the found name stands for, read as a person reads it,
    // and the person is told which rows are still theirs to pick.
    // A lookup that failed says nothing of where the person is: it is not
    // a place the lookups do not serve.
    if (error) {
        showToast(Localized::string("location_lookup_failed"));
        return;
    }
    // A null place with no error means the service found nothing, which is reported differently
    // from a failed lookup.
    if (!place) {
        showToast(Localized::string("location_not_matched"));
        return;
    }
    const auto& tree = ShippingInfo::shared().governorate;
    // Only picker streets wait for the tree. With typed streets the match runs at once, and an
    // empty tree ends at the not-matched toast.
    if ((!tree || tree->empty()) && !typedStreet()) {
        // The lookups are still on their way: the place waits for them (the
        // latest one, should the person ask twice).
        const bool waiting = pendingPlace_.has_value();
        // Only the first waiting call subscribes. Later calls just overwrite pendingPlace_: for
        // places A then B, the one subscription applies B once, and clearing pendingPlace_ makes
        // further emissions do nothing.
        pendingPlace_ = place;
        if (waiting) return;
        std::weak_ptr<AddAddressController> weak = weak_from_this();
        viewModel->disposable.insert(viewModel->governoratesLoaded.subscribe([weak](bool) {
            auto self = weak.lock();
            if (!self || !self->pendingPlace_) return;
            auto pending = std::move(self->pendingPlace_);
            self->pendingPlace_.reset();
            self->applyGeocodedPlace(pending, nullptr);
        }));
        return;
    }
    std::vector<std::string> byHand;
    auto pickByHand = [&byHand](const char* titleKey) { byHand.push_back(Localized::string(titleKey)); };
    // The governorate is matched using the place's state and city as candidate names. Without a
    // match the form is left unchanged and only the toast is shown.
    auto governorate = placeNamedBy(tree, {place->state, place->city});
    if (!governorate) {
        showToast(Localized::string("location_not_matched"));
        return;
    }
    // The primary-language name is passed when there is one; setGovernorate accepts either
    // language, so the secondary name also finds the node.
    setGovernorate(governorate->namePrimaryLang ? governorate->namePrimaryLang : governorate->nameSecondaryLang);
    // A service may call the lookups' city its district, or the other way round.
    auto city = placeNamedBy(governorate->cities, {place->city, place->area});
    std::shared_ptr<Area> area;
    std::shared_ptr<Street> street;
    if (city) {
        setCity(city->namePrimaryLang ? city->namePrimaryLang : city->nameSecondaryLang);
        area = placeNamedBy(city->area, {place->area});
        if (area) {
            setArea(area->namePrimaryLang ? area->namePrimaryLang : area->nameSecondaryLang);
            street = placeNamedBy(area->street, {place->street});
            if (street) setStreet(street->namePrimaryLang ? street->namePrimaryLang : street->nameSecondaryLang);
        }
    }
    // A city that is not found also leaves the area unfound, so both are listed: for example, the
    // toast names city and area, joined by the localized separator.
    if (!city) pickByHand(kCityTitle);
    if (!area) pickByHand(kAreaTitle);
    // A typed street is never listed as left to pick, because the person types it anyway.
    const bool streetRowListed = streetViewModel && streetViewModel->isPicker.value_or(false);
    if (!street && streetRowListed) pickByHand(kStreetTitle);
    bindRowActions();
    if (byHand.empty()) {
        showToast(Localized::string("location_filled"));
        return;
    }
    std::string fields;
    for (const auto& name : byHand) fields += (fields.empty() ? "" : Localized::string("list_separator")) + name;
    showToast(Localized::format("location_filled_pick_rest", {fields}));
}

void AddAddressController::bindRowActions() {
    std::weak_ptr<AddAddressController> weak = weak_from_this();
    // Each closure looks up the member std::function when tapped, so a show handler assigned after
    // binding still runs. The copy made before the call survives a reassignment made during it,
    // and the weak capture stops the rows from keeping the controller alive.
    auto hook = [weak](std::function<void()> AddAddressController::*member) {
        return [weak, member] {
            auto self = weak.lock();
            if (!self || !((*self).*member)) return;
            auto action = (*self).*member;
            action();
        };
    };
    if (mapViewModel) mapViewModel->refineLocationAction = hook(&AddAddressController::refineLocationAction);
    if (governorateViewModel) governorateViewModel->didSelectPicker = hook(&AddAddressController::showGovernorates);
    if (cityViewModel) cityViewModel->didSelectPicker = hook(&AddAddressController::showCities);
    if (areaViewModel) areaViewModel->didSelectPicker = hook(&AddAddressController::showAreas);
    if (streetViewModel) streetViewModel->didSelectPicker = hook(&AddAddressController::showStreets);
    if (courierViewModel) courierViewModel->didSelectPicker = hook(&AddAddressController::showCouriers);
}

// The returned names must match registered cell layouts; a row of any other type is reported and
// gets an empty identifier.
std::string AddAddressController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<MapCellViewModel>(row)) return "MapTableViewCell";
    if (std::dynamic_pointer_cast<TextInputCellViewModel>(row)) return "TextInputTableViewCell";
    if (std::dynamic_pointer_cast<MultipleTextInputCellViewModel>(row)) return "MultipleTextInputTableViewCell";
    if (std::dynamic_pointer_cast<DefaultAddressCellViewModel>(row)) return "DefaultAddressTableViewCell";
    if (std::dynamic_pointer_cast<AddAddressSectionHeadCellViewModel>(row)) return "AddAddressSectionHeadTableViewCell";
    if (std::dynamic_pointer_cast<RadioButtonCellViewModel>(row)) return "RadioButtonTableViewCell";
    reportUnexpectedViewModelType(row.get());
    return "";
}

}  // namespace zidedova
