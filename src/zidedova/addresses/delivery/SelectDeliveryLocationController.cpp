/*
 * Builds the delivery chooser's two sections from its view model: one selectable row per saved
 * address, then one map row. Address taps are pushed to the view model's selectedAddress stream.
 * The map row calls didSelectLocationOnMap, which is read when tapped. The result replaces
 * sectionViewModels, which the screen observes.
 */
#include "zidedova/addresses/delivery/SelectDeliveryLocationController.h"

#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/NextActionTableViewCell.h"

namespace zidedova {

void SelectDeliveryLocationController::setupSections() {
    std::weak_ptr<SelectDeliveryLocationViewModel> weakModel = viewModel;
    std::vector<std::shared_ptr<RowViewModel>> addressRows;
    const auto& addresses = viewModel->addresses.value();
    for (size_t i = 0; i < addresses.size(); ++i) {
        auto row = std::make_shared<SelectAddressCellViewModel>();
        row->address = addresses[i];
        // Every row gets the same selected address, so after a new selection the rows must be
        // rebuilt to show it.
        row->selectedAddress = viewModel->selectedAddressValue;
        row->index = static_cast<int64_t>(i);
        // Held weakly, so a tap after the view model is gone does nothing.
        row->didSelectAddress = [weakModel](std::shared_ptr<AddressList> address, int64_t) {
            if (auto model = weakModel.lock()) model->selectedAddress.onNext(address);
        };
        addressRows.push_back(std::move(row));
    }

    auto mapRow = std::make_shared<NextActionCellViewModel>();
    mapRow->title = Localized::string("deliver_to_different_location");
    mapRow->subTitle = Localized::string("select_location_on_map");
    std::weak_ptr<SelectDeliveryLocationController> weak = weak_from_this();
    mapRow->didSelect = [weak] {
        auto self = weak.lock();
        // A gone controller or an unset action makes the tap a no-op. The action is copied first,
        // so the call still runs if the member is reassigned during it.
        if (!self || !self->didSelectLocationOnMap) return;
        auto action = self->didSelectLocationOnMap;
        action();
    };

    // Section 0 holds the address rows (possibly none), section 1 the map row; the screen's
    // index-path lookups follow this order.
    viewModel->sectionViewModels.setValue({
        std::make_shared<SectionViewModel>(std::move(addressRows), false, 0, std::nullopt, std::nullopt, nullptr),
        std::make_shared<SectionViewModel>(std::vector<std::shared_ptr<RowViewModel>>{mapRow}, false, 0, std::nullopt,
                                           std::nullopt, nullptr),
    });
}

std::string SelectDeliveryLocationController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<SelectAddressCellViewModel>(row)) return "SelectAddressTableViewCell";
    if (std::dynamic_pointer_cast<NextActionCellViewModel>(row)) return "NextActionTableViewCell";
    reportUnexpectedViewModelType(row.get());
    return "";
}

}  // namespace zidedova
