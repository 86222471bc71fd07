/*
 * Runs the delivery-location chooser. present builds it from the Address storyboard on the main
 * queue and hands it the opener's place, coordinates and callbacks. On load it registers the two
 * cell kinds, binds the view model, wires the map row and fetches the saved addresses. A fetched
 * list rebuilds the sections, which reloads the table. A tapped address becomes the selection,
 * redraws the rows and goes to didSelectCurrentAddress. Choosing the map hides the chooser and
 * calls the opener's callback when dismissal completes.
 */
#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"

#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/Toast.h"
#include "zidedova/ui-kit/ViewModelReply.h"

namespace zidedova {

void SelectDeliveryLocationViewController::present(std::optional<PlacesModel> currentPlace,
                                                   std::optional<double> latitude, std::optional<double> longitude,
                                                   AddressAction didSelectAddress,
                                                   AddressAction didSelectCurrentAddress,
                                                   std::function<void()> didSelectLocationOnMap,
                                                   std::shared_ptr<ui::ViewController> from) {
    // Only a weak reference to the opener goes into the queued block, so if the opener is gone by
    // then, nothing is shown.
    std::weak_ptr<ui::ViewController> presenter = from;
    // mutable so the captured place and callbacks can be moved into the chooser.
    runOnMainQueue([=]() mutable {
        auto opener = presenter.lock();
        if (!opener) return;
        auto chooser = std::dynamic_pointer_cast<SelectDeliveryLocationViewController>(
            ui::Storyboard("Address").instantiateViewController("SelectDeliveryLocationViewController"));
        if (!chooser) return;
        // The state is set before show, so the screen's loading already sees the current place and
        // coordinates.
        const auto& model = chooser->controller()->viewModel;
        model->currentPlace = std::move(currentPlace);
        model->currentLatitude = latitude;
        model->currentLongitude = longitude;
        chooser->didSelectAddress = std::move(didSelectAddress);
        chooser->didSelectCurrentAddress = std::move(didSelectCurrentAddress);
        chooser->didSelectLocationOnMap = std::move(didSelectLocationOnMap);
        chooser->show(opener);
    });
}

std::weak_ptr<SelectDeliveryLocationViewController> SelectDeliveryLocationViewController::weakSelf() {
    return std::static_pointer_cast<SelectDeliveryLocationViewController>(shared_from_this());
}

const std::shared_ptr<SelectDeliveryLocationController>& SelectDeliveryLocationViewController::controller() {
    if (!controller_) {
        controller_ =
            std::make_shared<SelectDeliveryLocationController>(std::make_shared<SelectDeliveryLocationViewModel>());
    }
    return controller_;
}

void SelectDeliveryLocationViewController::viewDidLoad() {
    BaseComponentViewController::viewDidLoad();
    if (auto table = tableView.lock()) {
        for (const char* name : {"SelectAddressTableViewCell", "NextActionTableViewCell"}) {
            table->registerNib(ui::Nib(name), name);
        }
    }
    bindViewModel();
    auto weak = weakSelf();
    // The controller's hook routes the map-row tap to this screen; the opener's own callback stays
    // in this screen's didSelectLocationOnMap.
    controller()->didSelectLocationOnMap = [weak] {
        if (auto self = weak.lock()) self->locationOnMapChosen();
    };
    loadAddresses();
}

void SelectDeliveryLocationViewController::bindViewModel() {
    auto weak = weakSelf();
    const auto& model = controller()->viewModel;
    bindLoadingAndErrors(*model, disposeBag);
    model->sectionViewModels.bind([weak](const std::vector<std::shared_ptr<SectionViewModel>>&) {
        runOnMainQueue([weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto table = self->tableView.lock()) table->reloadData();
        });
    });
    // Only a new address list rebuilds the sections here; a new selection rebuilds them through
    // addressPicked.
    model->addresses.bind([weak](const SelectDeliveryLocationViewModel::Addresses&) {
        if (auto self = weak.lock()) self->controller()->setupSections();
    });
    // Selections are handled on the main scheduler, and the subscription lives as long as
    // disposeBag.
    disposeBag.insert(model->selectedAddress.observeOn(rx::MainScheduler::instance())
                          .subscribe([weak](const std::shared_ptr<AddressList>& address) {
                              if (auto self = weak.lock()) self->addressPicked(address);
                          }));
}

void SelectDeliveryLocationViewController::loadAddresses() {
    const auto& model = controller()->viewModel;
    model->isLoading.setValue(true);
    AddressInfo::shared().getAddresses(replyTo(
        model,
        [](SelectDeliveryLocationViewModel& shown, std::optional<SelectDeliveryLocationViewModel::Addresses> list) {
            // A reply without a list leaves the shown addresses unchanged.
            if (list) shown.addresses.setValue(std::move(*list));
        }));
}

void SelectDeliveryLocationViewController::addressPicked(const std::shared_ptr<AddressList>& address) {
    // Stored before rebuilding, because setupSections copies selectedAddressValue into every
    // address row.
    controller()->viewModel->selectedAddressValue = address;
    controller()->setupSections();
    // Picking does not close the chooser; the callback is copied before being called.
    if (didSelectCurrentAddress) {
        auto action = didSelectCurrentAddress;
        action(address);
    }
}

void SelectDeliveryLocationViewController::locationOnMapChosen() {
    // The opener hears of the choice once the chooser is out of the way.
    auto action = didSelectLocationOnMap;
    dismissCompletion = [action] {
        if (action) action();
    };
    hideComponent();
}

// Returns null for a section or row outside the current sections, or for a null section.
std::shared_ptr<RowViewModel> SelectDeliveryLocationViewController::rowAt(const ui::IndexPath& indexPath) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(sections.size())) return nullptr;
    const auto& section = sections[static_cast<size_t>(indexPath.section)];
    if (!section || indexPath.row < 0 || indexPath.row >= static_cast<int>(section->rowViewModels.size())) {
        return nullptr;
    }
    return section->rowViewModels[static_cast<size_t>(indexPath.row)];
}

int SelectDeliveryLocationViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(controller()->viewModel->sectionViewModels.value().size());
}

int SelectDeliveryLocationViewController::numberOfRowsInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    // An out-of-range or null section has no rows.
    if (section < 0 || section >= static_cast<int>(sections.size()) || !sections[static_cast<size_t>(section)]) {
        return 0;
    }
    return static_cast<int>(sections[static_cast<size_t>(section)]->rowViewModels.size());
}

std::shared_ptr<ui::TableViewCell> SelectDeliveryLocationViewController::cellForRowAt(ui::TableView& table,
                                                                                      const ui::IndexPath& indexPath) {
    auto row = rowAt(indexPath);
    if (!row) return nullptr;
    auto cell = table.dequeueReusableCell(controller()->cellIdentifier(row), indexPath);
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    if (cell) cell->layoutIfNeeded();
    return cell;
}

double SelectDeliveryLocationViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    // Rows size themselves from their content.
    return ui::automaticDimension;
}

double SelectDeliveryLocationViewController::heightForHeaderInSection(ui::TableView&, int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    // An out-of-range or null section gets no header height.
    if (section < 0 || section >= static_cast<int>(sections.size()) || !sections[static_cast<size_t>(section)]) {
        return 0;
    }
    return sections[static_cast<size_t>(section)]->sectionHeight;
}

}  // namespace zidedova
