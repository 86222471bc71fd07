#pragma once
// The map screen's row builder: one row per place-search result.

#include <memory>
#include <string>

#include "zidedova/addresses/location/FetchLocationViewModel.h"
#include "zidedova/addresses/map/MapViewModel.h"

namespace zidedova {

class MapController : public std::enable_shared_from_this<MapController> {
public:
    explicit MapController(std::shared_ptr<MapViewModel> viewModel) : viewModel(std::move(viewModel)) {}

    // The results as rows, in order, into the view model's rows.
    void buildRowViewModels();
    std::string cellIdentifier(const std::shared_ptr<RowViewModel>& row) const;
    // Made on first use and kept.
    const std::shared_ptr<FetchLocationViewModel>& locationViewModel();

    std::shared_ptr<MapViewModel> viewModel;

private:
    std::shared_ptr<FetchLocationViewModel> locationViewModel_;
};

}  // namespace zidedova
