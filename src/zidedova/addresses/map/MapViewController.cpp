/*
 * Runs the place-search screen. On load it wires the search field, registers the row cell and
 * binds the view model. Rows reload the table, results rebuild rows and show or hide the results
 * container, a location fix is reverse-geocoded into the current place, and a chosen position ends
 * the screen once through `callback`. Each appearance asks for a fresh fix. Typing searches near
 * the stored position, and the delivery-location chooser can return a saved address's position
 * along the same resultLocation path.
 */
#include "zidedova/addresses/map/MapViewController.h"

#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

std::weak_ptr<MapViewController> MapViewController::weakSelf() {
    // Requires this controller to be owned by a shared_ptr already.
    return std::static_pointer_cast<MapViewController>(shared_from_this());
}

const std::shared_ptr<MapController>& MapViewController::controller() {
    // Made on first use with a fresh view model, so the bindings, the table callbacks and the
    // search all share one model.
    if (!controller_) controller_ = std::make_shared<MapController>(std::make_shared<MapViewModel>());
    return controller_;
}

void MapViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto weak = weakSelf();
    if (auto field = textFieldSearchAddress.lock()) {
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(weak.lock()));
        // The weak capture keeps the field from holding the screen alive; events after the screen
        // is gone are ignored.
        field->addAction(ui::ControlEvent::editingChanged, [weak](ui::Control& control) {
            auto self = weak.lock();
            auto field = dynamic_cast<ui::TextField*>(&control);
            if (self && field) self->textFieldDidChange(*field);
        });
    }
    if (auto table = tableView.lock()) {
        table->registerNib(ui::Nib("PreferredLocationTableViewCell"), "PreferredLocationTableViewCell");
    }
    if (backgroundView) backgroundView->setBackgroundColor(lightBackgroundColor());
    if (auto header = headerView.lock()) header->setBackgroundColor(darkBackgroundColor());
    bindViewModel();
}

void MapViewController::bindViewModel() {
    auto weak = weakSelf();
    const auto& control = controller();
    const auto& model = control->viewModel;
    const auto& location = control->locationViewModel();

    // Any change of the error text shows the settings alert; the text itself is not shown.
    location->error.setValueChanged([weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->showSettingsAlert(Localized::string("Location Permissions Denied"),
                                    Localized::string("need_location_access_message"));
        }
    });
    model->rowViewModels.bind([weak](const std::vector<std::shared_ptr<RowViewModel>>&) {
        // The reload hops to the main queue, whichever thread set the rows.
        runOnMainQueue([weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto table = self->tableView.lock()) table->reloadData();
        });
    });
    model->addresses.bind([weak](const MapViewModel::Results& results) {
        auto self = weak.lock();
        if (!self) return;
        // Rebuilding rows sets rowViewModels and so triggers the reload above. While there are no
        // results the container is hidden at alpha 0.
        self->controller()->buildRowViewModels();
        if (auto container = self->viewResults.lock()) container->setAlpha(results.empty() ? 0.0 : 1.0);
    });
    disposeBag.insert(
        location->location.observeOn(rx::MainScheduler::instance()).subscribe([weak](const LocationModel& fix) {
            if (auto self = weak.lock()) self->locationFixed(fix);
        }));
    disposeBag.insert(
        model->resultLocation.observeOn(rx::MainScheduler::instance()).subscribe([weak](const LocationModel& chosen) {
            if (auto self = weak.lock()) self->finish(chosen);
        }));
    // Only finding a chosen place loads or fails; the search itself stays quiet.
    model->isLoading.bind([](const bool& loading) {
        if (loading) {
            Loader::shared().show();
        } else {
            Loader::shared().hide();
        }
    });
    disposeBag.insert(
        model->error.observeOn(rx::MainScheduler::instance()).subscribe([](const std::shared_ptr<RazuzError>& error) {
            showToast(failureText(error));
        }));
    // Asked on every appearance; a device without location is told once.
    disposeBag.insert(
        location->unavailable.observeOn(rx::MainScheduler::instance()).subscribe([weak](const std::string& message) {
            auto self = weak.lock();
            // Shares toldLocationUnavailable_ with textFieldDidChange, so whichever speaks first
            // silences the other. The view model emits this on each appearance.
            if (!self || self->toldLocationUnavailable_) return;
            self->toldLocationUnavailable_ = true;
            showToast(message);
        }));
}

void MapViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // A new fetch on every appearance, which replaces the location view model's manager.
    controller()->locationViewModel()->fetchCurrentLocation();
}

void MapViewController::locationFixed(const LocationModel& fix) {
    const auto& model = controller()->viewModel;
    // The coordinates are stored before geocoding, so searches can use them even if geocoding
    // fails.
    model->currentLatitude = fix.latitude;
    model->currentLongitude = fix.longitude;
    std::weak_ptr<MapViewModel> weakModel = model;
    controller()->locationViewModel()->reverseGeocode(
        fix.latitude, fix.longitude, [weakModel](std::optional<PlacesModel> place, std::shared_ptr<RazuzError> error) {
            auto m = weakModel.lock();
            // An error keeps the previous currentPlace; a success replaces it, even with an empty
            // place.
            if (m && !error) m->currentPlace = std::move(place);
        });
}

void MapViewController::finish(const LocationModel& chosen) {
    if (finished_) return;  // the caller hears of one position
    finished_ = true;
    if (callback) {
        // Calls a copy, so the call does not depend on `callback` staying unchanged while it runs.
        auto deliver = callback;
        deliver(chosen);
    }
    if (auto root = viewIfLoaded()) root->endEditing(true);
    dismissOrPop();
}

void MapViewController::textFieldDidChange(ui::TextField& field) {
    const auto& model = controller()->viewModel;
    // Positioned only once a fix has set both coordinates.
    const bool positioned = model->currentLatitude && model->currentLongitude;
    if (!positioned && location::LocationManager::hasProvider()) {
        // Settings can give this device a position: ask for it first.
        field.resignFirstResponder();
        showToast(Localized::string("need_location_access_message"));
        return;
    }
    if (!positioned && !toldLocationUnavailable_) {
        // A device without location is told once; the search goes on without a position.
        toldLocationUnavailable_ = true;
        showToast(Localized::string("location_not_available"));
    }
    const std::string typed = field.textOrEmpty();
    const std::string text(foundation::trimmingWhitespaceAndNewlines(typed));
    // Text that is only whitespace clears the results instead of searching.
    if (text.empty()) {
        model->clearResults();
        return;
    }
    // Without a fix, both coordinates are passed unset.
    model->searchPlaces(text, model->currentLatitude, model->currentLongitude);
}

bool MapViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}

bool MapViewController::textFieldShouldClear(ui::TextField&) {
    controller()->viewModel->clearResults();
    return true;
}

void MapViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    BaseViewController::touchesBegan(touches, event);
    if (auto root = viewIfLoaded()) root->endEditing(true);
}

void MapViewController::cancelButtonAction() {
    if (auto root = viewIfLoaded()) root->endEditing(true);
    dismissOrPop();
}

void MapViewController::showDeliveryLocations() {
    auto weak = weakSelf();
    runOnMainQueue([weak] {
        auto self = weak.lock();
        if (!self) return;
        const auto& model = self->controller()->viewModel;
        // The first handler ignores its address, the second returns a saved address's position,
        // and the third puts the person back in the search field.
        SelectDeliveryLocationViewController::present(
            model->currentPlace, model->currentLatitude, model->currentLongitude,
            [](const std::shared_ptr<AddressList>&) {},
            [weak](const std::shared_ptr<AddressList>& address) {
                if (auto self = weak.lock()) self->savedAddressChosen(address);
            },
            [weak] {
                if (auto self = weak.lock()) self->searchOnMap();
            },
            self);
    });
}

// A saved address is delivered to where it lies: the chooser goes, then its
// position goes back like a found place.
void MapViewController::savedAddressChosen(const std::shared_ptr<AddressList>& address) {
    // Without an address or either coordinate, the person is told and the screen stays open.
    if (!address || !address->latitude || !address->longitude) {
        showToast(Localized::string("place_not_found"));
        return;
    }
    std::weak_ptr<MapViewModel> weakModel = controller()->viewModel;
    auto publish = [weakModel, position = LocationModel{*address->latitude, *address->longitude}] {
        if (auto model = weakModel.lock()) model->resultLocation.onNext(position);
    };
    // If the chooser is presented, it is hidden first and the position is published from its
    // dismiss completion. That way finish's dismissOrPop runs only after the chooser has gone.
    // With no chooser, the position is published at once.
    auto chooser = std::dynamic_pointer_cast<BaseComponentViewController>(presentedViewController());
    if (!chooser) {
        publish();
        return;
    }
    chooser->dismissCompletion = publish;
    chooser->hideComponent();
}

// The chooser has gone: the person searches for the place here.
void MapViewController::searchOnMap() {
    if (auto field = textFieldSearchAddress.lock()) field->becomeFirstResponder();
}

int MapViewController::numberOfRowsInSection(ui::TableView&, int) {
    // The count comes from the same current rows that cellForRowAt indexes.
    return static_cast<int>(controller()->viewModel->rowViewModels.value().size());
}

std::shared_ptr<ui::TableViewCell> MapViewController::cellForRowAt(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    const auto& rows = controller()->viewModel->rowViewModels.value();
    // An index outside the current rows gives no cell.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return nullptr;
    const auto& row = rows[static_cast<size_t>(indexPath.row)];
    return configuredCell(table, indexPath, row, controller()->cellIdentifier(row));
}

// Rows take their height from their content.
double MapViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) { return ui::automaticDimension; }

}  // namespace zidedova
