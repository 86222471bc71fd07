/*
 * Builds the two sections the nearby-addresses table shows, and their header views, from the view
 * model's addresses and selectedAddress. Rows and headers call back through weak references to
 * this controller, then into the addAddressAction and didSelectAddress that the screen sets. A row
 * that outlives the controller therefore does nothing. Each row copies the selected address when
 * it is made, so sections must be rebuilt whenever either value changes.
 */
#include "zidedova/addresses/nearby/NearbyAddressesController.h"

#include <algorithm>

#include "zidedova/addresses/form/AddressFormCells.h"
#include "zidedova/addresses/rows/AddressRows.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/ui-kit/ChoosePaymentMethodHeader.h"
#include "zidedova/ui-kit/Localized.h"

namespace zidedova {

void NearbyAddressesController::buildSections() {
    auto titled = [](const char* key) {
        SectionModel model;
        model.sectionTitle = Localized::string(key);
        return model;
    };
    // Both sections are replaced together; the add-address section has no rows and shows only its
    // header.
    viewModel->sectionViewModels.setValue({
        std::make_shared<SectionViewModel>(buildAddressRows(viewModel->addresses.value()), true, 60,
                                           titled("saved_address_in_same_area"), SectionType::textOnly, nullptr),
        std::make_shared<SectionViewModel>(std::vector<std::shared_ptr<RowViewModel>>{}, true, 60,
                                           titled("add_address"), SectionType::addAddress, nullptr),
    });
}

std::vector<std::shared_ptr<RowViewModel>> NearbyAddressesController::buildAddressRows(
    const NearbyAddressesViewModel::Addresses& addresses) {
    auto sorted = addresses;
    // Default addresses come first, and stable_sort keeps the order within each group: A,
    // B(default), C, D(default) becomes B, D, A, C.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        auto isDefault = [](const std::shared_ptr<AddressList>& x) { return x && x->isDefault.value_or(false); };
        return isDefault(a) && !isDefault(b);
    });
    // This is empty unless a shared_ptr owns the controller, as the screen's make_shared does.
    // Without it, taps on the rows do nothing.
    std::weak_ptr<NearbyAddressesController> weak = weak_from_this();
    std::vector<std::shared_ptr<RowViewModel>> rows;
    for (size_t i = 0; i < sorted.size(); ++i) {
        auto row = std::make_shared<NearbyAddressCellViewModel>();
        row->address = sorted[i];
        row->selectedAddress = viewModel->selectedAddress;
        // The index is the position after sorting, not in the loaded list.
        row->index = static_cast<int64_t>(i);
        row->didSelectAddress = [weak](std::shared_ptr<AddressList> address) {
            auto self = weak.lock();
            if (!self || !self->didSelectAddress) return;
            auto action = self->didSelectAddress;
            action(std::move(address));
        };
        rows.push_back(std::move(row));
    }
    return rows;
}

std::shared_ptr<ui::View> NearbyAddressesController::headerView(const std::shared_ptr<SectionViewModel>& section) {
    // A disabled or untyped section gets no header, and its tapping is never wired.
    if (!section || !section->isEnable || !section->sectionType) return nullptr;
    switch (*section->sectionType) {
    case SectionType::addAddress: {
        auto header = HeaderAddAddressView::loadFromNib(section);
        if (!header) return nullptr;
        std::weak_ptr<NearbyAddressesController> weak = weak_from_this();
        header->didSelectHeader = [weak] {
            auto self = weak.lock();
            if (!self || !self->addAddressAction) return;
            auto action = self->addAddressAction;
            action();
        };
        return header;
    }
    case SectionType::textOnly: {
        auto header = ChoosePaymentMethodHeader::loadFromNib(section);
        if (!header) return nullptr;
        // Sets the gap under the heading's label to 20.
        if (auto bottom = header->bottomConstraintLabelHeader.lock()) bottom->setConstant(20);
        return header;
    }
    default:
        return nullptr;
    }
}

std::string NearbyAddressesController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<NearbyAddressCellViewModel>(row)) return "NearbyAddressDetailTableViewCell";
    // Any other row type is reported and gets an empty identifier.
    reportUnexpectedViewModelType(row.get());
    return "";
}

const std::shared_ptr<FetchLocationViewModel>& NearbyAddressesController::locationViewModel() {
    if (!locationViewModel_) locationViewModel_ = FetchLocationViewModel::create();
    return locationViewModel_;
}

}  // namespace zidedova
