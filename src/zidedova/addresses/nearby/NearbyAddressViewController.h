#pragma once
// The customer's saved addresses to choose a delivery address from. The
// chosen address either goes on to the checkout with a courier for it, or
// back to the host. An address can be added from here.

#include <memory>
#include <optional>

#include "zidedova/addresses/nearby/NearbyAddressesController.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Label;
class Button;
}  // namespace zidedova::ui

namespace zidedova {

class NearbyAddressViewController : public BaseViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    enum class ProceedMode { proceedToPaymentDetails, callBack };

    NearbyAddressViewController();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // By `mode`: on to the checkout with the chosen address and courier, or
    // the chosen address to the host.
    void doneButtonAction();
    void backButtonAction();

    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& table, int section) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;

    const std::shared_ptr<NearbyAddressesController>& controller();

    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Label> labelHeader;
    std::weak_ptr<ui::TableView> tableView;
    std::weak_ptr<ui::Button> doneButton;
    std::weak_ptr<ui::Button> backButton;
    // The courier picked in the courier picker, until a delivery type is picked.
    std::shared_ptr<Courier> selectedCourier;
    rx::DisposeBag disposeBag;
    std::optional<ProceedMode> mode;
    std::optional<Style> style;

private:
    using Couriers = std::vector<std::shared_ptr<Courier>>;
    std::weak_ptr<NearbyAddressViewController> weakSelf();
    void setupStyle();
    void bindViewModel();
    void loadAddresses(std::function<void(const NearbyAddressesViewModel::Addresses&)> then);
    void addressSelected(const std::shared_ptr<AddressList>& address);
    void couriersArrived(std::optional<Couriers> couriers, const std::shared_ptr<RazuzError>& error);
    void showCourierPicker(const Couriers& couriers);
    void showDeliveryTypePicker(const std::optional<std::vector<std::shared_ptr<DeliveryDataModel>>>& options);
    void addAddress();
    std::shared_ptr<SectionViewModel> sectionAt(int section);

    std::shared_ptr<NearbyAddressesController> controller_;
};

}  // namespace zidedova
