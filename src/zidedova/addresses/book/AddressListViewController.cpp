/*
 * Drives the address book. On load it binds the view model, fetches the addresses through
 * AddressInfo and publishes the list on the launch success channel. A new address list rebuilds
 * the rows through AddressListController, and new rows reload the table on the main queue.
 * Deleting needs a popup confirmation, then a server call, then removes the entry locally. Adding
 * and editing open the form, whose save reports the address and refetches. Closures capture the
 * screen or model weakly, so late replies after the screen is gone are dropped.
 */
#include "zidedova/addresses/book/AddressListViewController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "zidedova/addresses/form/AddAddressViewController.h"
#include "zidedova/platform/ui/Button.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/services/AddressInfo.h"
#include "zidedova/ui-kit/DeletePopUpViewController.h"
#include "zidedova/ui-kit/LaunchChannels.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Localized.h"
#include "zidedova/ui-kit/ScreenBindings.h"
#include "zidedova/ui-kit/ThemeColors.h"
#include "zidedova/ui-kit/Toast.h"
#include "zidedova/ui-kit/ViewModelReply.h"

namespace zidedova {

// The optional style is stored in the screen, so a later change to the shared init model does not
// restyle it.
AddressListViewController::AddressListViewController() : style(SDKInitializeModel::shared().style) {}

std::weak_ptr<AddressListViewController> AddressListViewController::weakSelf() {
    return std::static_pointer_cast<AddressListViewController>(shared_from_this());
}

// Created on first use with a fresh view model, so any method may call controller() first.
const std::shared_ptr<AddressListController>& AddressListViewController::controller() {
    if (!controller_) controller_ = std::make_shared<AddressListController>(std::make_shared<AddressViewModel>());
    return controller_;
}

void AddressListViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setupStyle();
    if (auto table = tableView.lock()) {
        table->registerNib(ui::Nib("AddressDetailTableViewCell"), "AddressDetailTableViewCell");
    }
    bindViewModel();
    // Only this first load reports its list to the host; reloads after a save pass no afterLoad.
    loadAddresses([](const AddressViewModel::Addresses& list) { LaunchChannels::shared().success.onNext(list); });
}

void AddressListViewController::loadAddresses(AfterLoad afterLoad) {
    controller()->viewModel->isLoading.setValue(true);
    AddressInfo::shared().getAddresses(replyTo(
        controller()->viewModel,
        [afterLoad = std::move(afterLoad)](AddressViewModel& model, std::optional<AddressViewModel::Addresses> list) {
            // A reply without a list stores and reports nothing.
            if (!list) return;
            model.addresses.setValue(*list);
            if (afterLoad) afterLoad(*list);
        }));
}

void AddressListViewController::setupStyle() {
    if (backgroundView) backgroundView->setBackgroundColor(ui::Color::white());
    if (auto header = headerView.lock()) {
        // Without a style, the header colour is passed as nullopt.
        header->setBackgroundColor(style ? std::optional<ui::Color>(style->headerColor()) : std::nullopt);
    }
    if (auto label = labelHeader.lock()) label->setTextColor(customDarkTextColor());
    if (auto button = addAddressButton.lock()) {
        button->setBackgroundColor(style ? std::optional<ui::Color>(style->primaryColor()) : std::nullopt);
        button->layer().cornerRadius = 15;
    }
}

void AddressListViewController::bindViewModel() {
    auto weak = weakSelf();
    const auto& model = controller()->viewModel;
    bindLoadingAndErrors(*model, disposeBag);
    // Each new list rebuilds the rows, and the rows binding below then reloads the table.
    model->addresses.bind([weak](const AddressViewModel::Addresses& list) {
        if (auto self = weak.lock()) self->controller()->buildRows(list);
    });
    model->rowViewModels.bind([weak](const std::vector<std::shared_ptr<RowViewModel>>&) {
        // Row updates can follow a network reply, so the reload is moved onto the main queue.
        runOnMainQueue([weak] {
            auto self = weak.lock();
            if (!self) return;
            if (auto table = self->tableView.lock()) table->reloadData();
        });
    });
    // Set on the controller whose row closures read these members at tap time, so rows built
    // earlier still reach them; the index argument is ignored.
    controller()->deleteAddressAction = [weak](std::shared_ptr<AddressList> address, int64_t) {
        if (auto self = weak.lock()) self->confirmDeleteAddress(address);
    };
    controller()->editAddressAction = [weak](std::shared_ptr<AddressList> address, int64_t) {
        if (auto self = weak.lock()) self->editAddress(address);
    };
}

void AddressListViewController::confirmDeleteAddress(const std::shared_ptr<AddressList>& address) {
    auto weak = weakSelf();
    // Deletion is reached only through the popup's confirm closure.
    DeletePopUpViewController::present(shared_from_this(), Localized::string("remove_address"),
                                       Localized::string("delete_address_title"), Localized::string("remove_address"),
                                       [weak, address] {
                                           if (auto self = weak.lock()) self->deleteAddress(address);
                                       });
}

void AddressListViewController::deleteAddress(const std::shared_ptr<AddressList>& address) {
    // An address without an id cannot be sent for deletion and is ignored.
    if (!address || !address->id) return;
    const int64_t id = *address->id;
    // Held weakly, so a reply arriving after the screen is gone is dropped.
    std::weak_ptr<AddressViewModel> weak = controller()->viewModel;
    AddressInfo::shared().deleteAddress(id, [weak, id](std::optional<json::Json>, std::shared_ptr<RazuzError> error) {
        auto model = weak.lock();
        if (!model) return;
        if (error) {
            // Told like a failed load: a toast and the host's error callback.
            model->error.onNext(error);
            return;
        }
        // Works on a copy of the current list and removes the first entry with that id. With ids
        // [4, 7, 9], deleting 7 stores [4, 9], which rebuilds the rows and goes to the host. If
        // the id is no longer present, nothing is stored or published.
        auto list = model->addresses.value();
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& a) { return a && a->id == id; });
        if (it == list.end()) return;
        list.erase(it);
        model->addresses.setValue(list);
        LaunchChannels::shared().success.onNext(list);
    });
}

void AddressListViewController::editAddress(const std::shared_ptr<AddressList>& address) { openForm(address); }

void AddressListViewController::addNewAddressButtonAction() { openForm(nullptr); }

// A null address leaves the form in its default mode for a new address; a non-null one switches it
// to editing that address.
void AddressListViewController::openForm(const std::shared_ptr<AddressList>& address) {
    auto form = std::dynamic_pointer_cast<AddAddressViewController>(
        ui::Storyboard("Address").instantiateViewController("AddAddressViewController"));
    if (!form) return;
    if (address) {
        form->controllerType = ControllerType::editAddress;
        form->addedAddress = address;
    }
    present(form, true);
    auto weak = weakSelf();
    // After a save, the host gets the saved address wrapped in std::any, then the list is fetched
    // again without being reported.
    form->callback = [weak](std::shared_ptr<AddressList> saved) {
        auto self = weak.lock();
        if (!self) return;
        LaunchChannels::shared().success.onNext(std::any(saved));
        self->loadAddresses({});
    };
}

void AddressListViewController::backButtonAction() { dismissOrPop(); }

// The section index is ignored; every row is counted.
int AddressListViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(controller()->viewModel->rowViewModels.value().size());
}

std::shared_ptr<ui::TableViewCell> AddressListViewController::cellForRowAt(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath) {
    const auto& rows = controller()->viewModel->rowViewModels.value();
    // Out-of-range index paths get a null cell instead of reading past the rows.
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return nullptr;
    const auto& row = rows[static_cast<size_t>(indexPath.row)];
    auto cell = table.dequeueReusableCell(controller()->cellIdentifier(row), indexPath);
    // Detail cells are told their table row.
    if (auto detail = std::dynamic_pointer_cast<AddressDetailTableViewCell>(cell)) detail->index = indexPath.row;
    if (auto configurable = std::dynamic_pointer_cast<CellConfigurable>(cell)) configurable->setup(row);
    if (cell) cell->layoutIfNeeded();
    return cell;
}

void AddressListViewController::commitEditingStyle(ui::TableView&, ui::TableViewCell::EditingStyle style,
                                                   const ui::IndexPath& indexPath) {
    // Only the delete swipe acts, and it still goes through the confirmation popup.
    if (style != ui::TableViewCell::EditingStyle::delete_) return;
    const auto& rows = controller()->viewModel->rowViewModels.value();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(rows.size())) return;
    auto row = std::dynamic_pointer_cast<AddressDetailCellViewModel>(rows[static_cast<size_t>(indexPath.row)]);
    if (row) confirmDeleteAddress(row->address);
}

}  // namespace zidedova
