/*
 * Runs the address form screen. On load it asks for the place lookups, styles and titles the
 * screen, registers the cell nibs and binds the view model, and only then has the controller build
 * the sections, so the row reload is already wired when the first rows arrive. The binding reloads
 * the table when rows change, shows location errors and fixes, and on a save either posts the
 * address on the launch channel or hands it to the callback, then closes. Picker actions reach the
 * controller as closures that hold the screen weakly. Each picker lists names from ShippingInfo
 * and hands the choice back to the controller.
 */
#include "zidedova/addresses/form/AddAddressViewController.h"

#include <algorithm>

#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/LayoutConstraint.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/ui-kit/AddressScreens.h"
#include "zidedova/ui-kit/CheckoutHeaderView.h"
#include "zidedova/ui-kit/Helpers.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/SectionViewModel.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

namespace {

// Copies the record at index, or gives nullopt when the index is out of range: index 3 in a list
// of 3 gives nullopt.
template <class Record>
std::optional<Record> at(const std::vector<Record>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(index)];
}

// A picker closed on the entry its row already holds changes nothing: what
// was chosen below it stays.
bool holds(const std::shared_ptr<TextInputCellViewModel>& row, const std::string& chosen) {
    // A row with no code never holds anything, so a pick on an empty row always goes through, even
    // if its text matches.
    return row && row->inputCode.has_value() && AddAddressController::lookupName(row) == chosen;
}

template <class Model>
bool holds(const std::shared_ptr<TextInputCellViewModel>& row, const Model& chosen) {
    // The pointer form of any_cast gives null when the code holds another type, such as the
    // KeyDetails of a saved address, so a pick then always replaces it.
    const auto* held = row ? std::any_cast<Model>(&row->inputCode) : nullptr;
    // An entry without an id never counts as held, even when the chosen one has no id either.
    return held && held->id && held->id == chosen.id;
}
}  // namespace

// The style is copied once, at construction; setupStyle reads this copy.
AddAddressViewController::AddAddressViewController() : style(SDKInitializeModel::shared().style) {}

std::weak_ptr<AddAddressViewController> AddAddressViewController::weakSelf() {
    // shared_from_this needs the screen to be owned by a shared_ptr. The closures below keep only
    // this weak pointer, so they never keep a closed screen alive.
    return std::static_pointer_cast<AddAddressViewController>(shared_from_this());
}

const std::shared_ptr<AddAddressController>& AddAddressViewController::controller() {
    // Made on first use, so any method may call controller() in any order.
    if (!controller_) controller_ = std::make_shared<AddAddressController>(std::make_shared<AddAddressViewModel>());
    return controller_;
}

void AddAddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    controller()->viewModel->getLookups();
    setupStyle();
    setupTexts();
    registerCells();
    bindViewModel();
    controller()->buildSections(controllerType, addedAddress);
    controller()->mode = mode;
}

void AddAddressViewController::setupStyle() {
    std::optional<ui::Color> primary;
    std::optional<ui::Color> secondary;
    // Without a style both colours stay nullopt and are passed on as such.
    if (style) {
        primary = style->primaryColor();
        secondary = style->secondaryColor();
    }
    if (backgroundView) backgroundView->setBackgroundColor(primary);
    if (auto label = labelHeader.lock()) label->setTextColor(ui::Color::white());
    if (auto button = saveAddressButton.lock()) {
        button->setBackgroundColor(secondary);
        button->setTitleColor(primary, ui::ControlState::normal);
        button->layer().cornerRadius = 15;
    }
    if (auto header = headerView.lock()) header->setBackgroundColor(primary);
}

void AddAddressViewController::setupTexts() {
    if (auto label = labelHeader.lock()) {
        // A missing controllerType falls to the default case and keeps the title from the layout.
        switch (controllerType.value_or(ControllerType::paymentMethods)) {
        case ControllerType::addAddress:
            label->setText(Localized::string("add_address_title"));
            break;
        case ControllerType::editAddress:
            label->setText(Localized::string("edit_address"));
            break;
        case ControllerType::shippingAddressAnonymous:
        case ControllerType::shippingAddressRegistered:
            label->setText(foundation::uppercased(Localized::string("checkout")));
            break;
        default:
            break;  // the laid-out title stays
        }
    }
    // The controller gets the mode here as well, before viewDidLoad builds the sections.
    controller()->mode = mode;
    if (mode == AddAddressMode::anonymousCustomer) {
        if (auto button = saveAddressButton.lock()) {
            button->setTitle(Localized::string("submitButton"), ui::ControlState::normal);
        }
    }
    setupCheckoutHeader();
}

void AddAddressViewController::setupCheckoutHeader() {
    // Only the two shipping types count as checkout. Otherwise the holder is hidden and its height
    // constraint set to 0, which collapses it; in checkout it is 60 points.
    const bool checkout = controllerType == ControllerType::shippingAddressAnonymous ||
                          controllerType == ControllerType::shippingAddressRegistered;
    if (auto holder = checkOutView.lock()) holder->setAlpha(checkout ? 1 : 0);
    if (auto height = heightCheckoutView.lock()) height->setConstant(checkout ? 60 : 0);
    if (checkout) addCheckoutHeader();
}

void AddAddressViewController::addCheckoutHeader() {
    auto holder = checkOutView.lock();
    auto header = CheckoutHeaderView::loadFromNib(CheckoutStage::address);
    if (!holder || !header) return;
    // The header fills the holder's frame as it is at the moment of this call.
    header->setFrame(ui::Rect(0, 0, holder->frame().width(), holder->frame().height()));
    holder->addSubview(header);
}

void AddAddressViewController::registerCells() {
    auto table = tableView.lock();
    if (!table) return;
    for (const char* name :
         {"MapTableViewCell", "TextInputTableViewCell", "MultipleTextInputTableViewCell", "DefaultAddressTableViewCell",
          "RadioButtonTableViewCell", "AddAddressSectionHeadTableViewCell"}) {
        // Each nib is registered under the name it is loaded from.
        table->registerNib(ui::Nib(name), name);
    }
}

void AddAddressViewController::bindViewModel() {
    auto weak = weakSelf();
    const auto& control = controller();
    const auto& model = control->viewModel;

    bindLoadingAndErrors(*model, disposeBag);
    // Any change of rows reloads the table on the main queue. The screen is locked inside the
    // queued block, so one closed in the meantime is skipped.
    model->rowViewModels.bind([weak](const AddAddressViewModel::Rows&) {
        runOnMainQueue([weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto table = self->tableView.lock()) table->reloadData();
        });
    });

    const auto& location = control->locationViewModel();
    // Any location error shows the settings alert; the error's own text is not used.
    location->error.setValueChanged([weak](const std::string&) {
        auto self = weak.lock();
        if (!self) return;
        self->showSettingsAlert(Localized::string("Location Permissions Denied"),
                                Localized::string("need_location_access_message"));
    });
    disposeBag.insert(
        location->unavailable.observeOn(rx::MainScheduler::instance()).subscribe([](const std::string& message) {
            showToast(message);
        }));
    disposeBag.insert(
        location->location.observeOn(rx::MainScheduler::instance()).subscribe([weak](const LocationModel& fix) {
            auto self = weak.lock();
            if (!self) return;
            const auto& form = self->controller();
            form->updateMap(fix.latitude, fix.longitude);
            std::weak_ptr<AddAddressController> weakForm = form;
            form->locationViewModel()->reverseGeocode(
                fix.latitude, fix.longitude,
                [weakForm](std::optional<PlacesModel> place, std::shared_ptr<RazuzError> error) {
                    if (auto f = weakForm.lock()) f->applyGeocodedPlace(place, error);
                });
        }));

    disposeBag.insert(model->success.observeOn(rx::MainScheduler::instance())
                          .subscribe([weak](const std::shared_ptr<AddressList>& address) {
                              auto self = weak.lock();
                              if (!self) return;
                              // An anonymous customer's address goes out on the launch channel,
                              // and the callback is not called. In both cases the screen then
                              // closes.
                              if (self->mode == AddAddressMode::anonymousCustomer) {
                                  LaunchChannels::shared().success.onNext(std::any(address));
                              } else if (self->callback) {
                                  // The call is made on a copy, so it keeps its own function even
                                  // if the callback is replaced during it.
                                  auto callback = self->callback;
                                  callback(address);
                              }
                              self->dismissOrPop();
                          }));

    // Turns a member function pointer into a closure: action(&showCityPicker) calls showCityPicker
    // on the screen if it is still alive, and otherwise does nothing.
    auto action = [weak](void (AddAddressViewController::*method)()) {
        return [weak, method] {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };
    control->showGovernorates = action(&AddAddressViewController::showGovernoratePicker);
    control->showCities = action(&AddAddressViewController::showCityPicker);
    control->showAreas = action(&AddAddressViewController::showAreaPicker);
    control->showStreets = action(&AddAddressViewController::showStreetPicker);
    control->refineLocationAction = action(&AddAddressViewController::openMap);
    control->showCouriers = action(&AddAddressViewController::showCourierPicker);
}

void AddAddressViewController::presentPicker(ShippingInfo::Names options,
                                             std::function<void(const std::string&, int)> choice) {
    // The names are the platform's: shown cleaned, handed back as the lookups know them.
    ShippingInfo::Names shown;
    // Names are cleaned for display only. The choice is given back as the original option, and an
    // absent name comes back as an empty string.
    for (const auto& option : options) shown.push_back(option ? std::optional(displayableText(*option)) : std::nullopt);
    PickerViewController::present(
        shared_from_this(), std::move(shown), std::nullopt,
        [options = std::move(options), choice = std::move(choice)](const std::string&, int index) {
            // The picker's own text is ignored: the index alone picks the option, and an index out
            // of range does nothing.
            if (index < 0 || index >= static_cast<int>(options.size())) return;
            choice(options[static_cast<size_t>(index)].value_or(""), index);
        });
}

void AddAddressViewController::showGovernoratePicker() {
    auto weak = weakSelf();
    auto& shipping = ShippingInfo::shared();
    // The places failed to load: asked again, their picker comes up once they are here.
    const bool newWay = controller()->viewModel->getAddressMode == GetAddressMode::newWay;
    // With no places cached, the lookups are fetched again and the picker retries once. It retries
    // only if the list has arrived non-empty, so a failing fetch cannot loop.
    if ((newWay ? shipping.regionNames() : shipping.governorateNames()).empty()) {
        controller()->viewModel->getLookups([weak] {
            auto self = weak.lock();
            auto& shipping = ShippingInfo::shared();
            // The mode is read again inside the reply, and a closed screen counts as no list.
            const bool newWay = self && self->controller()->viewModel->getAddressMode == GetAddressMode::newWay;
            if (self && !(newWay ? shipping.regionNames() : shipping.governorateNames()).empty())
                self->showGovernoratePicker();
        });
        return;
    }
    if (controller()->viewModel->getAddressMode == GetAddressMode::newWay) {
        presentPicker(shipping.regionNames(), [weak](const std::string&, int index) {
            auto self = weak.lock();
            if (!self) return;
            // In the newer lookups the choice is taken by position in the view model's regions.
            auto region = at(self->controller()->viewModel->regions.value(), index);
            if (!region) return;
            // Its areas, should they have failed to load, are asked for again.
            if (holds(self->controller()->governorateViewModel, *region) &&
                !self->controller()->viewModel->areas.value().empty())
                return;
            self->controller()->didSelectRegion(region);
            std::weak_ptr<AddAddressViewModel> model = self->controller()->viewModel;
            // A region without an id asks for the areas of id 0. The reply reaches the view model
            // weakly.
            ShippingInfo::shared().getAreas(region->id.value_or(0), [model](auto areas, auto error) {
                if (auto m = model.lock()) m->didLoadAreas(std::move(areas), error);
            });
        });
        return;
    }
    // In the older lookups the choice is taken by name, and it is set only if it differs from the
    // row's.
    presentPicker(shipping.governorateNames(), [weak](const std::string& text, int) {
        auto self = weak.lock();
        if (self && !holds(self->controller()->governorateViewModel, text)) self->controller()->setGovernorate(text);
    });
}

void AddAddressViewController::showCityPicker() {
    auto weak = weakSelf();
    auto& shipping = ShippingInfo::shared();
    const auto& form = controller();
    // In the newer lookups the city row lists areas. An empty list opens no picker and shows no
    // message.
    if (form->viewModel->getAddressMode == GetAddressMode::newWay) {
        auto names = shipping.areaModelNames();
        if (names.empty()) return;
        presentPicker(std::move(names), [weak](const std::string&, int index) {
            auto self = weak.lock();
            if (!self) return;
            auto area = at(self->controller()->viewModel->areas.value(), index);
            if (!area) return;
            // Same rule as for regions: a repeated pick refetches only when the districts are
            // empty.
            if (holds(self->controller()->cityViewModel, *area) &&
                !self->controller()->viewModel->districts.value().empty())
                return;
            self->controller()->didSelectArea(area);
            std::weak_ptr<AddAddressViewModel> model = self->controller()->viewModel;
            ShippingInfo::shared().getDistricts(area->id.value_or(0), [model](auto districts, auto error) {
                if (auto m = model.lock()) m->didLoadDistricts(std::move(districts), error);
            });
        });
        return;
    }
    // The older cities are those of the governorate named in the governorate row.
    auto names = shipping.cityNames(AddAddressController::lookupName(form->governorateViewModel));
    if (names.empty()) return;
    presentPicker(std::move(names), [weak](const std::string& text, int) {
        auto self = weak.lock();
        if (self && !holds(self->controller()->cityViewModel, text)) self->controller()->setCity(text);
    });
}

void AddAddressViewController::showAreaPicker() {
    auto weak = weakSelf();
    auto& shipping = ShippingInfo::shared();
    const auto& form = controller();
    // The area row lists districts. Picking one fetches nothing further.
    if (form->viewModel->getAddressMode == GetAddressMode::newWay) {
        auto names = shipping.districtNames();
        if (names.empty()) return;
        presentPicker(std::move(names), [weak](const std::string&, int index) {
            auto self = weak.lock();
            if (!self) return;
            auto district = at(self->controller()->viewModel->districts.value(), index);
            if (district) self->controller()->didSelectDistrict(district);
        });
        return;
    }
    // The older areas are narrowed by the governorate and city names the rows hold.
    auto names = shipping.areaNames(AddAddressController::lookupName(form->governorateViewModel),
                                    AddAddressController::lookupName(form->cityViewModel));
    if (names.empty()) return;
    presentPicker(std::move(names), [weak](const std::string& text, int) {
        auto self = weak.lock();
        if (self && !holds(self->controller()->areaViewModel, text)) self->controller()->setArea(text);
    });
}

void AddAddressViewController::showStreetPicker() {
    const auto& form = controller();
    // The newer lookups have no street picker.
    if (form->viewModel->getAddressMode == GetAddressMode::newWay) return;
    auto names = ShippingInfo::shared().streetNames(AddAddressController::lookupName(form->governorateViewModel),
                                                    AddAddressController::lookupName(form->cityViewModel),
                                                    AddAddressController::lookupName(form->areaViewModel));
    if (names.empty()) {
        showToast(Localized::string("No streets are available for selected area"));
        return;
    }
    auto weak = weakSelf();
    presentPicker(std::move(names), [weak](const std::string& text, int) {
        // No held check here: the street is set again even when it is the same one.
        if (auto self = weak.lock()) self->controller()->setStreet(text);
    });
}

void AddAddressViewController::showCourierPicker() {
    auto weak = weakSelf();
    // The overlay stays up until the fees reply arrives, whatever that reply holds.
    controller()->viewModel->isLoading.setValue(true);
    ShippingInfo::shared().getShippingFees([weak](std::optional<ShippingInfo::Names> names) {
        auto self = weak.lock();
        if (!self) return;
        self->controller()->viewModel->isLoading.setValue(false);
        // The couriers failed to load and the person has been told: no empty
        // picker, and the row asks again when tapped.
        if (!names) return;
        // The choice is taken by position: two couriers may share a name.
        self->presentPicker(names.value_or(ShippingInfo::Names{}), [weak](const std::string& text, int index) {
            auto self = weak.lock();
            // The courier is taken by index into ShippingInfo's courier list. The range is checked
            // against that list, not against the names shown.
            const auto& couriers = ShippingInfo::shared().courier;
            if (!self || !couriers || index < 0 || index >= static_cast<int>(couriers->size())) return;
            self->controller()->setCourier(text, (*couriers)[static_cast<size_t>(index)]);
        });
    });
}

void AddAddressViewController::getLocation() { controller()->getCurrentLocation(); }

void AddAddressViewController::openMap() {
    auto map = ui::Storyboard("Address").instantiateViewController("MapViewController");
    auto screen = std::dynamic_pointer_cast<MapScreen>(map);
    // A storyboard screen of another type opens nothing.
    if (!screen) return;
    std::weak_ptr<FetchLocationViewModel> location = controller()->locationViewModel();
    screen->callback = [location](std::optional<LocationModel> chosen) {
        auto model = location.lock();
        // A chosen point is pushed into the location stream, which the binding turns into a map
        // move and a reverse geocode. A cancel (nullopt) is ignored.
        if (model && chosen) model->location.onNext(*chosen);
    };
    present(map, true);
}

void AddAddressViewController::saveAddressButtonAction() {
    // Editing ends before validation reads the rows.
    if (auto root = viewIfLoaded()) root->endEditing(true);
    // -1 when there is no saved address with an id, as when adding a new one.
    int64_t addressId = addedAddress && addedAddress->id ? *addedAddress->id : -1;
    auto weak = weakSelf();
    // The completion gets only addresses built in memory. An address saved on the server arrives
    // through success instead.
    controller()->viewModel->validate(controller()->formRows(), addressId, controllerType, mode,
                                      [weak](std::shared_ptr<AddressList> address) {
                                          if (auto self = weak.lock()) self->addressBuiltLocally(address);
                                      });
}

void AddAddressViewController::addressBuiltLocally(const std::shared_ptr<AddressList>& address) {
    // A null address means validation failed and has already shown its error.
    if (!address) return;
    if (mode == AddAddressMode::anonymousCustomer) {
        console::print("Address Obj");
        dismissOrPop();
    } else if (controllerType == ControllerType::shippingAddressAnonymous) {
        goToPaymentDetails(address);
    }
}

void AddAddressViewController::goToPaymentDetails(const std::shared_ptr<AddressList>& address) {
    auto next = ui::Storyboard("Merchant").instantiateViewController("PaymentDetailsViewController");
    auto screen = std::dynamic_pointer_cast<PaymentWithAddressScreen>(next);
    if (!screen) return;
    // The courier the customer picked in the form goes with the address.
    std::shared_ptr<Courier> courier;
    // The courier is null when none was picked, or when the row's code holds something other than
    // a lookup courier.
    if (const auto& row = controller()->courierViewModel) courier = lookupNode<Courier>(row->inputCode);
    screen->setDeliveryAddress(address, courier, ControllerType::paymentWithAddress);
    present(next, true);
}

void AddAddressViewController::backButtonAction() { dismissOrPop(); }

int AddAddressViewController::numberOfRowsInSection(ui::TableView&, int) {
    // Every section gets the full row list.
    return static_cast<int>(controller()->viewModel->rowViewModels.value().size());
}

std::shared_ptr<ui::TableViewCell> AddAddressViewController::cellForRowAt(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    const auto& rows = controller()->viewModel->rowViewModels.value();
    // A row out of range gets no cell.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return nullptr;
    const auto& row = rows[static_cast<size_t>(indexPath.row)];
    return configuredCell(table, indexPath, row, controller()->cellIdentifier(row));
}

double AddAddressViewController::heightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto& rows = controller()->viewModel->rowViewModels.value();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return ui::automaticDimension;
    const auto& row = rows[static_cast<size_t>(indexPath.row)];
    // Map rows are 200 high and radio rows 60; every other row, and any row out of range, sizes
    // itself.
    if (std::dynamic_pointer_cast<MapCellViewModel>(row)) return 200;
    if (std::dynamic_pointer_cast<RadioButtonCellViewModel>(row)) return 60;
    return ui::automaticDimension;
}

}  // namespace zidedova
