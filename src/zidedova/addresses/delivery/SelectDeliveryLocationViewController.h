#pragma once
// The overlay on which the customer picks one of the saved addresses for the
// delivery, or asks to pick a point on the map instead. It loads the saved
// addresses when it opens; picking one keeps it open, the map row closes it.

#include <functional>
#include <memory>
#include <optional>

#include "zidedova/addresses/delivery/SelectDeliveryLocationController.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/ui-kit/BaseComponentViewController.h"

namespace zidedova {

class SelectDeliveryLocationViewController : public BaseComponentViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
public:
    using AddressAction = std::function<void(const std::shared_ptr<AddressList>&)>;

    // Makes the chooser from the "Address" storyboard and shows it over
    // `from` on a later turn of the main queue; returns at once.
    static void present(std::optional<PlacesModel> currentPlace, std::optional<double> latitude,
                        std::optional<double> longitude, AddressAction didSelectAddress,
                        AddressAction didSelectCurrentAddress, std::function<void()> didSelectLocationOnMap,
                        std::shared_ptr<ui::ViewController> from);

    void viewDidLoad() override;
    void crossButtonAction() { hideComponent(); }

    int numberOfSections(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForHeaderInSection(ui::TableView& table, int section) override;

    const std::shared_ptr<SelectDeliveryLocationController>& controller();

    // Kept for the opener; the chooser itself never calls it.
    AddressAction didSelectAddress;
    AddressAction didSelectCurrentAddress;
    std::function<void()> didSelectLocationOnMap;
    std::weak_ptr<ui::TableView> tableView;
    rx::DisposeBag disposeBag;

private:
    std::weak_ptr<SelectDeliveryLocationViewController> weakSelf();
    void bindViewModel();
    void loadAddresses();
    void addressPicked(const std::shared_ptr<AddressList>& address);
    void locationOnMapChosen();
    std::shared_ptr<RowViewModel> rowAt(const ui::IndexPath& indexPath);

    std::shared_ptr<SelectDeliveryLocationController> controller_;
};

}  // namespace zidedova
