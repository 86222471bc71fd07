#pragma once
// The address book's state and its row builder: the saved addresses, default
// ones first, one row each with edit and delete actions.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/ui-kit/BaseViewModel.h"
#include "zidedova/ui-kit/Observable.h"

namespace zidedova {

class AddressViewModel : public BaseViewModel {
public:
    using Addresses = std::vector<std::shared_ptr<AddressList>>;

    Observable<bool> isLoading{false};
    Observable<std::vector<std::shared_ptr<RowViewModel>>> rowViewModels;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    Observable<Addresses> addresses;
    rx::DisposeBag disposable;
};

class AddressListController : public std::enable_shared_from_this<AddressListController> {
public:
    using Action = std::function<void(std::shared_ptr<AddressList>, int64_t)>;

    explicit AddressListController(std::shared_ptr<AddressViewModel> viewModel) : viewModel(std::move(viewModel)) {}

    // One row per address, those whose `isDefault` is true first (each group
    // in the server's order), into the view model's rows. The rows' buttons
    // reach the actions set at the time they are tapped.
    void buildRows(const AddressViewModel::Addresses& addresses);
    void setupRowViewModels(const AddressViewModel::Addresses& addresses) { buildRows(addresses); }
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

    std::shared_ptr<AddressViewModel> viewModel;
    Action editAddressAction;
    Action deleteAddressAction;
    std::function<void()> showCouriers;
};

}  // namespace zidedova
