#pragma once
// The address form: adds a delivery address, edits a saved one, or takes the
// shipping address of a checkout. It binds the form's view model to the
// table, the progress overlay, toasts and alerts, opens the pickers and the
// map, and decides where a saved address goes.

#include <functional>
#include <memory>
#include <optional>

#include "zidedova/addresses/form/AddAddressController.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Label;
class Button;
class LayoutConstraint;
}  // namespace zidedova::ui

namespace zidedova {

class AddAddressViewController : public BaseViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    AddAddressViewController();

    void viewDidLoad() override;

    virtual void setupStyle();
    virtual void setupTexts();
    virtual void setupCheckoutHeader();
    virtual void addCheckoutHeader();
    virtual void registerCells();
    virtual void bindViewModel();
    virtual void backButtonAction();
    virtual void openMap();
    virtual void saveAddressButtonAction();
    virtual void goToPaymentDetails(const std::shared_ptr<AddressList>& address);
    virtual void showGovernoratePicker();
    virtual void showCityPicker();
    virtual void showAreaPicker();
    virtual void showStreetPicker();
    virtual void showCourierPicker();
    // Starts a location fix; it fills the form when it arrives.
    void getLocation();

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<AddAddressController>& controller();

    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::Button> backButton;
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Button> saveAddressButton;
    std::weak_ptr<ui::View> checkOutView;
    std::weak_ptr<ui::LayoutConstraint> heightCheckoutView;
    std::optional<ControllerType> controllerType = ControllerType::addAddress;
    std::shared_ptr<AddressList> addedAddress;
    rx::DisposeBag disposeBag;
    std::function<void(std::shared_ptr<AddressList>)> callback;
    std::optional<AddAddressMode> mode = AddAddressMode::registerCustomer;
    std::optional<Style> style;

private:
    std::weak_ptr<AddAddressViewController> weakSelf();
    void presentPicker(ShippingInfo::Names options, std::function<void(const std::string&, int)> choice);
    void addressBuiltLocally(const std::shared_ptr<AddressList>& address);

    std::shared_ptr<AddAddressController> controller_;
};

}  // namespace zidedova
