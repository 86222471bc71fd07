#pragma once
// The chooser's two sections: one selectable row per saved address, then the
// row that asks for a point on the map instead.

#include <functional>
#include <memory>
#include <string>

#include "zidedova/addresses/delivery/SelectDeliveryLocationViewModel.h"

namespace zidedova {

class SelectDeliveryLocationController : public std::enable_shared_from_this<SelectDeliveryLocationController> {
public:
    explicit SelectDeliveryLocationController(std::shared_ptr<SelectDeliveryLocationViewModel> viewModel)
        : viewModel(std::move(viewModel)) {}

    // Rebuilds both sections from the state, into the view model's sections.
    void setupSections();
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;

    std::shared_ptr<SelectDeliveryLocationViewModel> viewModel;
    std::function<void()> didSelectLocationOnMap;
};

}  // namespace zidedova
