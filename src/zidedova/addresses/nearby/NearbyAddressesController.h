#pragma once
// The nearby-addresses screen's sections: the saved addresses (default ones
// first) under their heading, then the add-address heading.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "zidedova/addresses/location/FetchLocationViewModel.h"
#include "zidedova/addresses/nearby/NearbyAddressesViewModel.h"

namespace zidedova::ui {
class View;
}

namespace zidedova {

class NearbyAddressesController : public std::enable_shared_from_this<NearbyAddressesController> {
public:
    explicit NearbyAddressesController(std::shared_ptr<NearbyAddressesViewModel> viewModel)
        : viewModel(std::move(viewModel)) {}

    void buildSections();
    std::vector<std::shared_ptr<RowViewModel>> buildAddressRows(const NearbyAddressesViewModel::Addresses& addresses);
    // The header of an enabled section of a known type; none otherwise.
    std::shared_ptr<ui::View> headerView(const std::shared_ptr<SectionViewModel>& section);
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;
    // Made on first use and kept.
    const std::shared_ptr<FetchLocationViewModel>& locationViewModel();

    std::shared_ptr<NearbyAddressesViewModel> viewModel;
    std::function<void()> addAddressAction;
    std::function<void(std::shared_ptr<AddressList>)> didSelectAddress;

private:
    std::shared_ptr<FetchLocationViewModel> locationViewModel_;
};

}  // namespace zidedova
