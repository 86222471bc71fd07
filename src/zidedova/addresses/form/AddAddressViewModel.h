#pragma once
// The state of the address form: the lookup lists its pickers read, the check
// run on save, and the save itself (in memory or on the server). Results go
// out on observables and streams. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/addresses/form/AddAddressMode.h"
#include "zidedova/addresses/form/AddressFormRows.h"
#include "zidedova/core/ControllerType.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/RegionModel.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/TextInputTableViewCell.h"

namespace zidedova {

// The rows the save reads, in the order the form hands them over.
struct AddressFormRows {
    std::shared_ptr<MapCellViewModel> map;
    std::shared_ptr<TextInputCellViewModel> governorate;
    std::shared_ptr<TextInputCellViewModel> city;
    std::shared_ptr<TextInputCellViewModel> area;
    std::shared_ptr<TextInputCellViewModel> street;
    std::shared_ptr<MultipleTextInputCellViewModel> buildingFloorApartment;
    std::shared_ptr<TextInputCellViewModel> landmark;
    std::shared_ptr<TextInputCellViewModel> name;
    std::shared_ptr<TextInputCellViewModel> phoneNumber;
    std::shared_ptr<RadioButtonCellViewModel> addressType;
    std::shared_ptr<DefaultAddressCellViewModel> defaultAddress;
    std::shared_ptr<TextInputCellViewModel> courier;
    std::shared_ptr<TextInputCellViewModel> deliveryType;
};

class AddAddressViewModel : public BaseViewModel, public std::enable_shared_from_this<AddAddressViewModel> {
public:
    using Rows = std::vector<std::shared_ptr<RowViewModel>>;
    using AddressCompletion = std::function<void(std::shared_ptr<AddressList>)>;

    AddAddressViewModel();

    // Loads the first picker's list unless the shipping cache already holds
    // it; `loaded` runs once it is there. Asked by the person (a `loaded` is
    // given), the progress overlay covers the form meanwhile.
    void getLookups(std::function<void()> loaded = {});
    void didLoadAreas(std::optional<std::vector<AreaModel>> areas, const std::shared_ptr<RazuzError>& error);
    void didLoadDistricts(std::optional<std::vector<DistrictModel>> districts,
                          const std::shared_ptr<RazuzError>& error);

    // Checks the form; the first failing check goes out on `error`. A passing
    // form is built in memory (anonymous customer, anonymous shipping) and
    // handed to `completion`, or saved on the server (`completion` unused).
    // An address id below 0 adds a new address.
    void validate(const AddressFormRows& rows, int64_t addressId, std::optional<ControllerType> controllerType,
                  std::optional<AddAddressMode> mode, AddressCompletion completion);

    void didSaveAddress(std::shared_ptr<AddressList> address, std::shared_ptr<RazuzError> error);

    Observable<bool> isLoading{false};
    Observable<Rows> rowViewModels;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    rx::PublishSubject<std::shared_ptr<AddressList>> success;
    rx::DisposeBag disposable;
    Observable<std::vector<RegionModel>> regions;
    Observable<std::vector<DistrictModel>> districts;
    Observable<std::vector<AreaModel>> areas;
    GetAddressMode getAddressMode;
    // Once the governorate tree this form asked for has arrived in the cache.
    rx::PublishSubject<bool> governoratesLoaded;

private:
    struct FormValues;
    // The places the form holds an entry for; `validate` hands on only
    // complete ones (a governorate, a city and an area).
    struct Places;
    static Places placesOf(const AddressFormRows& rows);
    std::shared_ptr<AddressList> makeLocalAddress(const Places& places, const FormValues& values) const;
    void saveAddress(const Places& places, const FormValues& values, int64_t addressId);
    void fail(AddressErrorMessages message);
};

}  // namespace zidedova
