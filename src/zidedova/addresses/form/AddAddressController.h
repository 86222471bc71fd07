#pragma once
// Builds the address form's rows for the screen's type, keeps the pickers of
// the lookup cascade consistent when one changes, fills the rows from a
// reverse-geocoded place, and names each row's cell. Every change puts a new
// row model in place of the old one (same position) and writes the list back
// once. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/addresses/form/AddAddressViewModel.h"
#include "zidedova/addresses/location/FetchLocationViewModel.h"
#include "zidedova/core/ControllerType.h"
#include "zidedova/records/addresses/Courier.h"

namespace zidedova {

class AddAddressController : public std::enable_shared_from_this<AddAddressController> {
public:
    explicit AddAddressController(std::shared_ptr<AddAddressViewModel> viewModel);

    void buildSections(std::optional<ControllerType> controllerType, const std::shared_ptr<AddressList>& address);

    // The newer lookups: region, area and district for the first three pickers.
    void didSelectRegion(const std::optional<RegionModel>& region);
    void didSelectArea(const std::optional<AreaModel>& area);
    void didSelectDistrict(const std::optional<DistrictModel>& district);
    // The governorate tree, by name.
    void setGovernorate(const std::optional<std::string>& named);
    void setCity(const std::optional<std::string>& named);
    void setArea(const std::optional<std::string>& named);
    void setStreet(const std::optional<std::string>& named);
    // The courier picker's choice (by position in the cached courier list).
    void setCourier(const std::optional<std::string>& name, std::shared_ptr<Courier> courier);

    void updateMap(std::optional<double> latitude, std::optional<double> longitude);
    void applyGeocodedPlace(const std::optional<PlacesModel>& place, const std::shared_ptr<RazuzError>& error);
    void bindRowActions();
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;
    void getCurrentLocation();

    // The name the lookups know a picker row's entry by (the row shows it
    // cleaned, as a text from the platform is shown): the picked node's, the
    // saved part's, else the row's value.
    static std::optional<std::string> lookupName(const std::shared_ptr<TextInputCellViewModel>& row);

    // The rows the save reads.
    AddressFormRows formRows() const;

    const std::shared_ptr<FetchLocationViewModel>& locationViewModel();

    std::shared_ptr<AddAddressViewModel> viewModel;
    std::shared_ptr<MapCellViewModel> mapViewModel;
    std::shared_ptr<TextInputCellViewModel> governorateViewModel;
    std::shared_ptr<TextInputCellViewModel> cityViewModel;
    std::shared_ptr<TextInputCellViewModel> areaViewModel;
    std::shared_ptr<TextInputCellViewModel> streetViewModel;
    std::shared_ptr<MultipleTextInputCellViewModel> buildingFloorApartmentVM;
    std::shared_ptr<TextInputCellViewModel> landmarkViewModel;
    std::shared_ptr<TextInputCellViewModel> nameViewModel;
    std::shared_ptr<TextInputCellViewModel> phoneNumberViewModel;
    std::shared_ptr<RadioButtonCellViewModel> radioButtonsCellVM;
    std::shared_ptr<DefaultAddressCellViewModel> defaultAddressVM;
    std::function<void()> showGovernorates;
    std::function<void()> showCities;
    std::function<void()> showAreas;
    std::function<void()> showStreets;
    std::function<void()> refineLocationAction;
    std::function<void()> showCouriers;
    std::shared_ptr<AddAddressSectionHeadCellViewModel> addressDetailsHeader;
    std::shared_ptr<AddAddressSectionHeadCellViewModel> personalDetailsHeader;
    std::shared_ptr<TextInputCellViewModel> courierViewModel;
    std::shared_ptr<TextInputCellViewModel> deliveryTypeViewModel;
    std::optional<AddAddressMode> mode;

private:
    void addAddressSections();
    void editAddressSections(const AddressList& address);
    void shippingAddressSections();
    void makeCommonRows(bool filledFromLaunch);
    // Puts `replacement` where `field` sits in the list (by identity) and
    // stores it in `field`; a row that is not listed is only stored.
    template <class Row>
    void replaceRow(std::shared_ptr<Row>& field, std::shared_ptr<Row> replacement);
    void setPickerRow(std::shared_ptr<TextInputCellViewModel>& field, const std::string& titleKey,
                      std::optional<std::string> value, std::any code);
    void resetRow(std::shared_ptr<TextInputCellViewModel>& field, const std::string& titleKey);
    void checkStreetsOfSelectedArea();
    // Whether the street is typed (the newer lookups have none to pick).
    bool typedStreet() const;
    void resolveSavedParts(const std::optional<std::string>& governorate, const std::optional<std::string>& city,
                           const std::optional<std::string>& area, const std::optional<std::string>& street);

    std::shared_ptr<FetchLocationViewModel> locationViewModel_;
    // A geocoded place that arrived before the lookups it is matched against.
    std::optional<PlacesModel> pendingPlace_;
};

}  // namespace zidedova
