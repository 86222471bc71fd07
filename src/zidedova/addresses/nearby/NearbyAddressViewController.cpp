/*
 * Lists the customer's saved addresses through a lazily made NearbyAddressesController and its
 * view model, and serves the table from that view model's sections. Addresses come from
 * AddressInfo. Each new list rebuilds the sections, and each new set of sections reloads the
 * table. In the payment mode, choosing an address fetches couriers from ShippingInfo. When there
 * is a choice, a courier picker and a delivery-type picker run before the pick lands on the view
 * model's selectedCourier. Done then opens the payment details with address and courier, or sends
 * the address on LaunchChannels' success and leaves.
 */
#include "zidedova/addresses/nearby/NearbyAddressViewController.h"

#include "zidedova/addresses/form/AddAddressViewController.h"
#include "zidedova/core/AmountText.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Nib.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/ui-kit/AddressScreens.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/PickerViewController.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"

namespace zidedova {

// style is read once, when the controller is made. setupStyle passes no colour when it is absent.
NearbyAddressViewController::NearbyAddressViewController() : style(SDKInitializeModel::shared().style) {}

std::weak_ptr<NearbyAddressViewController> NearbyAddressViewController::weakSelf() {
    // This needs a shared_ptr to own the controller. The closures below hold this weak reference,
    // so a dismissed screen ignores late replies.
    return std::static_pointer_cast<NearbyAddressViewController>(shared_from_this());
}

const std::shared_ptr<NearbyAddressesController>& NearbyAddressViewController::controller() {
    // Made on first use, so every caller, the table callbacks included, shares one controller and
    // view model.
    if (!controller_) {
        controller_ = std::make_shared<NearbyAddressesController>(std::make_shared<NearbyAddressesViewModel>());
    }
    return controller_;
}

void NearbyAddressViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupStyle();
    if (auto table = tableView.lock()) {
        table->registerNib(ui::Nib("NearbyAddressDetailTableViewCell"), "NearbyAddressDetailTableViewCell");
    }
    // Bindings come before loading, so the first address list already rebuilds the sections and
    // reloads the table.
    bindViewModel();
    // Only this first load publishes the list on success; the reload after adding an address
    // passes an empty handler.
    loadAddresses([](const NearbyAddressesViewModel::Addresses& list) {
        LaunchChannels::shared().success.onNext(std::any(list));
    });
    // Only the callBack mode retitles the done button; the payment mode keeps the layout's title.
    if (mode == ProceedMode::callBack) {
        if (auto button = doneButton.lock()) button->setTitle(Localized::string("Continue"), ui::ControlState::normal);
    }
}

void NearbyAddressViewController::setupStyle() {
    if (backgroundView) backgroundView->setBackgroundColor(ui::Color::white());
    if (auto header = headerView.lock()) {
        header->setBackgroundColor(style ? std::optional<ui::Color>(style->headerColor()) : std::nullopt);
    }
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
    if (auto button = doneButton.lock()) {
        button->setBackgroundColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
        button->layer().cornerRadius = 15;
    }
}

void NearbyAddressViewController::bindViewModel() {
    auto weak = weakSelf();
    const auto& control = controller();
    const auto& model = control->viewModel;
    bindLoadingAndErrors(*model, disposeBag);
    model->addresses.bind([weak](const NearbyAddressesViewModel::Addresses&) {
        if (auto self = weak.lock()) self->controller()->buildSections();
    });
    model->sectionViewModels.bind([weak](const std::vector<std::shared_ptr<SectionViewModel>>&) {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView.lock()) table->reloadData();
    });
    control->addAddressAction = [weak] {
        if (auto self = weak.lock()) self->addAddress();
    };
    control->didSelectAddress = [weak](std::shared_ptr<AddressList> address) {
        if (auto self = weak.lock()) self->addressSelected(address);
    };
}

void NearbyAddressViewController::loadAddresses(std::function<void(const NearbyAddressesViewModel::Addresses&)> then) {
    const auto& model = controller()->viewModel;
    model->isLoading.setValue(true);
    // The reply holds the view model weakly, so a released screen drops it; handleAddresses
    // decides what the handler receives.
    std::weak_ptr<NearbyAddressesViewModel> weak = model;
    AddressInfo::shared().getAddresses(
        [weak, then = std::move(then)](std::optional<NearbyAddressesViewModel::Addresses> list,
                                       std::shared_ptr<RazuzError> error) {
            if (auto model = weak.lock()) model->handleAddresses(std::move(list), error, then);
        });
}

void NearbyAddressViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Every saved address is listed whatever the position, so none is asked for.
    controller()->viewModel->selectedCourier = nullptr;
}

void NearbyAddressViewController::addressSelected(const std::shared_ptr<AddressList>& address) {
    const auto& model = controller()->viewModel;
    model->selectedAddress = address;
    // Only the payment mode needs a courier; in callBack mode the choice just marks the row.
    if (mode == ProceedMode::proceedToPaymentDetails) {
        model->isLoading.setValue(true);
        auto weak = weakSelf();
        ShippingInfo::shared().getCouriers(address,
                                           [weak](std::optional<Couriers> couriers, std::shared_ptr<RazuzError> error) {
                                               if (auto self = weak.lock())
                                                   self->couriersArrived(std::move(couriers), error);
                                           });
    }
    // The sections are rebuilt at once, so the rows take up the new selectedAddress before any
    // couriers arrive.
    controller()->buildSections();
}

void NearbyAddressViewController::couriersArrived(std::optional<Couriers> couriers,
                                                  const std::shared_ptr<RazuzError>& error) {
    controller()->viewModel->isLoading.setValue(false);
    // An error is shown, but any couriers that came with it are still handled.
    if (error) showToast(failureText(error));
    if (!couriers || couriers->empty()) return;
    // No couriers returns. Two or more open the courier picker. One courier with one delivery
    // option is taken directly. One courier with several options still goes through the picker, so
    // a delivery type gets picked. One courier with no options leaves nothing selected.
    if (couriers->size() >= 2) {
        showCourierPicker(*couriers);
        return;
    }
    const auto& only = couriers->front();
    if (!only || !only->deliveryDataModelObjects) return;
    const size_t options = only->deliveryDataModelObjects->size();
    if (options == 1) {
        controller()->viewModel->selectedCourier = only;
    } else if (options >= 2) {
        showCourierPicker(*couriers);
    }
}

// Both pickers hand back the picked row: names may repeat or hold spaces.
void NearbyAddressViewController::showCourierPicker(const Couriers& couriers) {
    // This clears the screen's own pick. The view model's selectedCourier is set only once a
    // delivery type is chosen.
    selectedCourier = nullptr;
    PickerViewController::Options names;
    // A null courier still takes a row, so row numbers line up with couriers.
    for (const auto& courier : couriers) names.push_back(courier ? courier->name : std::nullopt);
    auto weak = weakSelf();
    PickerViewController::present(
        shared_from_this(), std::move(names), std::nullopt, [weak, couriers](const std::string&, int index) {
            auto self = weak.lock();
            // An index outside the list changes nothing.
            if (!self || index < 0 || index >= static_cast<int>(couriers.size())) return;
            self->selectedCourier = couriers[static_cast<size_t>(index)];
            self->showDeliveryTypePicker(self->selectedCourier ? self->selectedCourier->deliveryDataModelObjects
                                                               : std::nullopt);
        });
}

void NearbyAddressViewController::showDeliveryTypePicker(
    const std::optional<std::vector<std::shared_ptr<DeliveryDataModel>>>& options) {
    if (!options) return;
    // offered keeps only options with a name and fees, in step with texts, so the picked row
    // indexes offered. From A without fees, then B and C, row 1 is C.
    std::vector<std::shared_ptr<DeliveryDataModel>> offered;
    PickerViewController::Options texts;
    for (const auto& option : *options) {
        if (!option || !option->name || !option->shippingFees) continue;
        offered.push_back(option);
        texts.push_back(*option->name + " - " + amountWithCurrency(*option->shippingFees));
    }
    auto weak = weakSelf();
    PickerItemViewController::present(
        shared_from_this(), std::move(texts), std::nullopt, [weak, offered](const std::string& text, int index) {
            auto self = weak.lock();
            if (!self || index < 0 || index >= static_cast<int>(offered.size())) return;
            const auto& courier = self->selectedCourier;
            // Without a courier picked first, the choice is only printed.
            if (!courier) {
                console::print(text);
                return;
            }
            // The view model gets a new Courier holding the picked courier's code and name and
            // only the chosen delivery option. A missing code or name becomes empty text.
            self->controller()->viewModel->selectedCourier = std::make_shared<Courier>(
                courier->code.value_or(""), courier->name.value_or(""),
                std::vector<std::shared_ptr<DeliveryDataModel>>{offered[static_cast<size_t>(index)]});
        });
}

void NearbyAddressViewController::doneButtonAction() {
    const auto& model = controller()->viewModel;
    if (!mode) {
        console::print("none");
        return;
    }
    switch (*mode) {
    case ProceedMode::proceedToPaymentDetails: {
        const auto& address = model->selectedAddress;
        // A missing or negative id counts as no address.
        if (!address || !address->id || *address->id < 0) {
            showToast(Localized::string("emptyAddress"));
            return;
        }
        auto next = ui::Storyboard("Merchant").instantiateViewController("PaymentDetailsViewController");
        // Anything built from that identifier that is not a PaymentWithAddressScreen is not
        // presented.
        auto screen = std::dynamic_pointer_cast<PaymentWithAddressScreen>(next);
        if (!screen) return;
        // The courier may still be null here, when none was offered or picked.
        screen->setDeliveryAddress(address, model->selectedCourier, ControllerType::paymentWithAddress);
        present(next, true);
        return;
    }
    case ProceedMode::callBack:
        if (!model->selectedAddress) return;
        // The address goes out as a std::any holding the shared_ptr, so a receiver's any_cast must
        // name that exact type.
        LaunchChannels::shared().success.onNext(std::any(model->selectedAddress));
        dismissOrPop();
        return;
    }
}

void NearbyAddressViewController::addAddress() {
    auto form = std::dynamic_pointer_cast<AddAddressViewController>(
        ui::Storyboard("Address").instantiateViewController("AddAddressViewController"));
    if (!form) return;
    form->controllerType = ControllerType::addAddress;
    form->mode = AddAddressMode::registerCustomer;
    auto weak = weakSelf();
    form->callback = [weak](std::shared_ptr<AddressList>) {
        // A new address reloads the whole list; the address the form hands back is not used.
        if (auto self = weak.lock()) self->loadAddresses({});
    };
    present(form, true);
}

void NearbyAddressViewController::backButtonAction() { dismissOrPop(); }

std::shared_ptr<SectionViewModel> NearbyAddressViewController::sectionAt(int section) {
    const auto& sections = controller()->viewModel->sectionViewModels.value();
    // An out-of-range section number gives null, which the callbacks below turn into no rows, no
    // header and zero height.
    if (section < 0 || section >= static_cast<int>(sections.size())) return nullptr;
    return sections[static_cast<size_t>(section)];
}

int NearbyAddressViewController::numberOfSections(ui::TableView&) {
    return static_cast<int>(controller()->viewModel->sectionViewModels.value().size());
}

int NearbyAddressViewController::numberOfRowsInSection(ui::TableView&, int section) {
    auto s = sectionAt(section);
    return s ? static_cast<int>(s->rowViewModels.size()) : 0;
}

std::shared_ptr<ui::TableViewCell> NearbyAddressViewController::cellForRowAt(ui::TableView& table,
                                                                             const ui::IndexPath& indexPath) {
    auto s = sectionAt(indexPath.section);
    if (!s || indexPath.row < 0 || indexPath.row >= static_cast<int>(s->rowViewModels.size())) return nullptr;
    const auto& row = s->rowViewModels[static_cast<size_t>(indexPath.row)];
    auto cell = table.dequeueReusableCell(controller()->cellIdentifier(row), indexPath);
    // Only configurable cells get the row; others are returned as dequeued.
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    if (cell) cell->layoutIfNeeded();
    return cell;
}

double NearbyAddressViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::automaticDimension;
}

std::shared_ptr<ui::View> NearbyAddressViewController::viewForHeaderInSection(ui::TableView&, int section) {
    return controller()->headerView(sectionAt(section));
}

double NearbyAddressViewController::heightForHeaderInSection(ui::TableView&, int section) {
    auto s = sectionAt(section);
    return s ? s->sectionHeight : 0;
}

}  // namespace zidedova
