#pragma once
// The state of the delivery-location chooser: the saved addresses offered,
// the one last tapped, and the position the opener handed over.

#include <memory>
#include <optional>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class SelectDeliveryLocationViewModel : public BaseViewModel {
public:
    using Addresses = std::vector<std::shared_ptr<AddressList>>;

    Observable<bool> isLoading{false};
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    rx::DisposeBag disposable;
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    Observable<Addresses> addresses;
    rx::PublishSubject<std::shared_ptr<AddressList>> selectedAddress;
    std::shared_ptr<AddressList> selectedAddressValue;
    std::optional<PlacesModel> currentPlace;
    std::optional<double> currentLatitude;
    std::optional<double> currentLongitude;
};

}  // namespace zidedova
