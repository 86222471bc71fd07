#pragma once
// What the address screens set on screens of other features or other issues,
// which they make from the storyboards by name. A made controller that does
// not implement the matching interface counts as not made.

#include <functional>
#include <memory>
#include <optional>

#include "zidedova/core/ControllerType.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/Courier.h"
#include "zidedova/records/addresses/LocationModel.h"

namespace zidedova {

// The checkout screen ("Merchant" / "PaymentDetailsViewController") opened
// with a delivery address: its view model takes the address, the courier
// (when one was chosen) and the controller type before it shows.
class PaymentWithAddressScreen {
public:
    virtual ~PaymentWithAddressScreen() = default;
    virtual void setDeliveryAddress(std::shared_ptr<AddressList> address, std::shared_ptr<Courier> courier,
                                    ControllerType controllerType) = 0;
};

// The map screen ("Address" / "MapViewController"): called back with the
// chosen position; leaving without one calls nothing.
class MapScreen {
public:
    virtual ~MapScreen() = default;
    std::function<void(std::optional<LocationModel>)> callback;
};

}  // namespace zidedova
