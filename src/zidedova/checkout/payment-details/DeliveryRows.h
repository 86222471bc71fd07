/*
 * Declares three pairs of row model and table cell for the top of the checkout. Each model's
 * cellIdentifier returns the same string as its cell's static cellIdentifier, which pairs a row
 * with its cell. Each cell's setup takes the generic row and downcasts it. The address and courier
 * cells keep a shared reference to their model, so later taps and lookups can reach it.
 */
#pragma once
// The top of the checkout: the delivery address with the receiver and a link
// to change it, the chosen courier with its fee, and the scheduled time.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/ui/TableViewCell.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/ui-kit/RowViewModel.h"

namespace zidedova::ui {
class Button;
class ImageView;
class Label;
}  // namespace zidedova::ui

namespace zidedova {

// Address row. The address may be null, and the user-detail text then falls back to empty parts.
class PaymentAddressCellViewModel : public RowViewModel {
public:
    explicit PaymentAddressCellViewModel(std::shared_ptr<AddressList> address) : address(std::move(address)) {}
    std::string cellIdentifier() const override { return "PaymentAddressTableViewCell"; }

    std::shared_ptr<AddressList> address;
    // Run when the cell's change-address button is tapped; if it is left unset, the tap does
    // nothing.
    std::function<void()> didSelectChangeAddress;

    // "name, mobile"; absent parts are empty.
    std::string userDetailText() const;
};

class PaymentAddressTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "PaymentAddressTableViewCell"; }

    void awakeFromNib() override;
    void style();
    // Only forwards to setupWith, which does all the work.
    void setup(const std::shared_ptr<RowViewModel>& viewModel) override { setupWith(viewModel); }
    void setupWith(const std::shared_ptr<RowViewModel>& viewModel);
    void changeAddressButtonAction();

    std::weak_ptr<ui::Label> headerLabel;
    std::weak_ptr<ui::Button> changeAddressButton;
    std::weak_ptr<ui::ImageView> addressImageView;
    std::weak_ptr<ui::Label> addressLabel;
    std::weak_ptr<ui::Label> userDetailLabel;
    // Kept after setup so the change-address action can reach the model's callback.
    std::shared_ptr<PaymentAddressCellViewModel> viewModel;
};

class ScheduledTimeCellViewModel : public RowViewModel {
public:
    std::string cellIdentifier() const override { return "ScheduledTimeTableViewCell"; }
    // Unset means there is no scheduled time; the cell then clears both its labels.
    std::optional<std::chrono::system_clock::time_point> scheduledTime;
};

class ScheduledTimeTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "ScheduledTimeTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::Label> scheduledTime;
    std::weak_ptr<ui::Label> headerTitle;
};

// Courier row. Its cell reads the courier's name and, through firstDeliveryOption, the first
// option's name and fee.
class CourierItemCellViewModel : public RowViewModel {
public:
    // A null courier is allowed; the cell then shows an empty name and type and a fee of 0.
    explicit CourierItemCellViewModel(std::shared_ptr<Courier> courier) : courier(std::move(courier)) {}
    std::string cellIdentifier() const override { return "CourierItemTableViewCell"; }

    std::shared_ptr<Courier> courier;

    // The first delivery option's fee in the launch's currency: "25.00 EGP", "0.00 EGP" without one.
    std::string shippingFeesText() const;
    // The first delivery option, when there is one.
    std::shared_ptr<DeliveryDataModel> firstDeliveryOption() const;
};

class CourierItemTableViewCell : public ui::TableViewCell, public CellConfigurable {
public:
    using ui::TableViewCell::TableViewCell;
    static std::string cellIdentifier() { return "CourierItemTableViewCell"; }

    void setup(const std::shared_ptr<RowViewModel>& viewModel) override;

    std::weak_ptr<ui::Label> headerLabel;
    std::weak_ptr<ui::ImageView> addressImageView;
    // Replaced on each setup that receives a courier row.
    std::shared_ptr<CourierItemCellViewModel> viewModel;
    std::weak_ptr<ui::Label> courierName;
    std::weak_ptr<ui::Label> courierType;
    std::weak_ptr<ui::Label> shippingFeesTitle;
    std::weak_ptr<ui::Label> shippingFeesValue;
    std::weak_ptr<ui::Label> courierTypeValue;
};

}  // namespace zidedova
