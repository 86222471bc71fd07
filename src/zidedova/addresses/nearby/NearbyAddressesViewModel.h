#pragma once
// The nearby-addresses screen's state: the saved addresses, the one chosen,
// the courier chosen for it, and the loading and error state.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class NearbyAddressesViewModel : public BaseViewModel {
public:
    using Addresses = std::vector<std::shared_ptr<AddressList>>;

    // The reply of an address load: a failure goes to `error`; a list is
    // stored, then handed to `then`.
    void handleAddresses(std::optional<Addresses> addresses, const std::shared_ptr<RazuzError>& failure,
                         const std::function<void(const Addresses&)>& then);

    Observable<bool> isLoading{false};
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    Observable<Addresses> addresses;
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    std::shared_ptr<AddressList> selectedAddress;
    std::shared_ptr<Courier> selectedCourier;
    rx::DisposeBag disposable;
};

}  // namespace zidedova
