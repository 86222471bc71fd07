#pragma once
// The place search: the customer types part of a place's name and sees the
// places near the device's position; a position produced for a chosen place
// is handed back through `callback`. The screen draws no map.

#include <memory>
#include <optional>

#include "zidedova/addresses/map/MapController.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/ui-kit/AddressScreens.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::ui {
class Button;
class ImageView;
}  // namespace zidedova::ui

namespace zidedova {

class MapViewController : public BaseViewController,
                          public MapScreen,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public ui::TextFieldDelegate {
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // Closes the screen; `callback` is not called.
    void cancelButtonAction();
    // Opens the delivery-location chooser over this screen.
    void showDeliveryLocations();
    void textFieldDidChange(ui::TextField& field);

    bool textFieldShouldReturn(ui::TextField& field) override;
    bool textFieldShouldClear(ui::TextField& field) override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canEditRowAt(ui::TableView&, const ui::IndexPath&) override { return false; }
    double heightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    const std::shared_ptr<MapController>& controller();

    std::shared_ptr<ui::View> backgroundView;
    std::weak_ptr<ui::View> headerView;
    std::weak_ptr<ui::Button> cancelButton;
    std::weak_ptr<ui::ImageView> marker;
    std::weak_ptr<ui::TextField> textFieldSearchAddress;
    std::weak_ptr<ui::View> viewResults;
    std::weak_ptr<ui::TableView> tableView;
    rx::DisposeBag disposeBag;

private:
    std::weak_ptr<MapViewController> weakSelf();
    void bindViewModel();
    void locationFixed(const LocationModel& fix);
    void finish(const LocationModel& chosen);
    void savedAddressChosen(const std::shared_ptr<AddressList>& address);
    void searchOnMap();

    std::shared_ptr<MapController> controller_;
    bool finished_ = false;
    bool toldLocationUnavailable_ = false;
};

}  // namespace zidedova
