/*
 * Builds one selectable row per search result into the map view model, names the cell each row
 * uses, and keeps the location view model made on first use.
 */
#include "zidedova/addresses/map/MapController.h"

#include "zidedova/addresses/map/PreferredLocationRows.h"

namespace zidedova {

void MapController::buildRowViewModels() {
    std::vector<std::shared_ptr<RowViewModel>> rows;
    // Rows capture the model weakly because the model holds the rows; a tap after the model is
    // gone does nothing.
    std::weak_ptr<MapViewModel> weakModel = viewModel;
    for (const auto& result : viewModel->addresses.value()) {
        auto row = std::make_shared<PreferredLocationCellViewModel>();
        row->address = result;
        row->didSelectAddress = [weakModel](const std::shared_ptr<SearchAddressModel>& place) {
            if (auto model = weakModel.lock()) model->choosePlace(place);
        };
        rows.push_back(std::move(row));
    }
    viewModel->rowViewModels.setValue(std::move(rows));
}

std::string MapController::cellIdentifier(const std::shared_ptr<RowViewModel>& row) const {
    if (std::dynamic_pointer_cast<PreferredLocationCellViewModel>(row)) return "PreferredLocationTableViewCell";
    // Any other row type is reported and gets an empty identifier.
    reportUnexpectedViewModelType(row.get());
    return "";
}

const std::shared_ptr<FetchLocationViewModel>& MapController::locationViewModel() {
    if (!locationViewModel_) locationViewModel_ = FetchLocationViewModel::create();
    return locationViewModel_;
}

}  // namespace zidedova
