/*
 * Fills one place-search row from its PreferredLocationCellViewModel and forwards the button tap
 * to that model's didSelectAddress with the row's address. The cell keeps the model it was last
 * set up with.
 */
#include "zidedova/addresses/map/PreferredLocationRows.h"

#include "zidedova/platform/ui/Label.h"
#include "zidedova/ui-kit/Helpers.h"

namespace zidedova {

void PreferredLocationTableViewCell::setup(const std::shared_ptr<RowViewModel>& row) {
    auto model = std::dynamic_pointer_cast<PreferredLocationCellViewModel>(row);
    // A row of another type leaves the cell showing whatever it held before.
    if (!model) return;
    viewModel = model;
    const auto& address = model->address;
    // The place search's words.
    if (auto label = labelAddress.lock())
        label->setText(address ? displayableText(address->location_name.value_or("")) : "");
    if (auto label = labelSecondaryAddress.lock()) {
        label->setText(address ? displayableText(address->secondary_text.value_or("")) : "");
    }
}

void PreferredLocationTableViewCell::selectAddressButtonAction() {
    if (!viewModel || !viewModel->address || !viewModel->didSelectAddress) return;
    // The callback is copied before the call, so it stays alive even if the call replaces the
    // row's model or its callback.
    auto action = viewModel->didSelectAddress;
    action(viewModel->address);
}

}  // namespace zidedova
