/*
 * Turns fetched addresses into address-book rows. A stable sort puts default addresses first, then
 * each row gets its sorted position and edit and delete closures that look up the controller's
 * actions at tap time.
 */
#include "zidedova/addresses/book/AddressListController.h"

#include <algorithm>

namespace zidedova {

void AddressListController::buildRows(const AddressViewModel::Addresses& addresses) {
    auto sorted = addresses;
    // Stable, so [A, B(default), C] becomes [B, A, C]; a null entry counts as not default.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        auto isDefault = [](const std::shared_ptr<AddressList>& x) { return x && x->isDefault.value_or(false); };
        return isDefault(a) && !isDefault(b);
    });
    std::weak_ptr<AddressListController> weak = weak_from_this();
    // The closure keeps only a weak reference and reads the member when called. Actions set after
    // the rows are built still fire, and a gone controller or empty action makes the tap do
    // nothing.
    auto forward = [weak](Action AddressListController::*member) {
        return [weak, member](std::shared_ptr<AddressList> address, int64_t index) {
            auto self = weak.lock();
            if (!self || !((*self).*member)) return;
            auto action = (*self).*member;
            action(std::move(address), index);
        };
    };
    std::vector<std::shared_ptr<RowViewModel>> rows;
    for (size_t i = 0; i < sorted.size(); ++i) {
        auto row = std::make_shared<AddressDetailCellViewModel>();
        row->address = sorted[i];
        // The index is the position after sorting, not in the server's order.
        row->index = static_cast<int64_t>(i);
        row->didSelectEditAddress = forward(&AddressListController::editAddressAction);
        row->didSelectDeleteAddress = forward(&AddressListController::deleteAddressAction);
        rows.push_back(std::move(row));
    }
    viewModel->rowViewModels.setValue(std::move(rows));
}

std::string AddressListController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<AddressDetailCellViewModel>(row)) return "AddressDetailTableViewCell";
    // Any other row type is reported and gets an empty identifier.
    reportUnexpectedViewModelType(row.get());
    return "";
}

}  // namespace zidedova
