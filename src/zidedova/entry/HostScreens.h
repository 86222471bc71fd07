#pragma once
// Opening the screens that no launch opens and a host presents itself: the
// address book, the nearby addresses, the map, the delivery-location chooser,
// the points and voucher screens, the QR-code payment and the cart.
//
// `presentScreen` prepares the component as a launch does (server address,
// language, currency, launch state and its style, the scenes), presents the
// screen on the host's screen and routes what that screen hands out to the
// presentation's own callbacks. A later launch or presentation ends them; an
// earlier launch's callbacks never hear this screen. While the screen is
// presented, launches and presentations are refused. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"

namespace zidedova::ui {
class ViewController;
}

namespace zidedova {

// A screen by the storyboard and scene names it has in the component.
struct HostScreen {
    std::string storyboard;
    std::string identifier;

    bool operator==(const HostScreen&) const = default;
};

// The screens a host presents itself; presentScreen opens these alone.
namespace HostScreens {
inline const HostScreen addressBook{"Address", "AddressListViewController"};
inline const HostScreen nearbyAddresses{"Address", "NearbyAddressViewController"};
inline const HostScreen map{"Address", "MapViewController"};
inline const HostScreen deliveryLocation{"Address", "SelectDeliveryLocationViewController"};
inline const HostScreen myPoints{"MyPoints", "MyPointsNewViewController"};
inline const HostScreen createVoucher{"CreateVoucher", "CreateVoucherViewController"};
inline const HostScreen qrCode{"Merchant", "QRCodeViewController"};
inline const HostScreen cart{"Merchant", "CartDetailsViewController"};
// All of the above.
inline constexpr std::array<const HostScreen*, 8> all{&addressBook, &nearbyAddresses, &map,    &deliveryLocation,
                                                      &myPoints,    &createVoucher,   &qrCode, &cart};
}  // namespace HostScreens

// What one presentation hands to the host, each on the main queue. Any may be
// left empty.
struct HostScreenCallbacks {
    // A failure the screen reports (the person sees it as a toast too), or
    // why the screen was not presented.
    std::function<void(std::shared_ptr<RazuzError>)> onError;
    // The customer's addresses as loaded, and as left after a deletion
    // (address book, nearby addresses).
    std::function<void(std::vector<std::shared_ptr<AddressList>>)> onAddresses;
    // An address saved in the form (address book) or chosen (nearby
    // addresses, delivery-location chooser).
    std::function<void(std::shared_ptr<AddressList>)> onAddress;
    // A position chosen on the map.
    std::function<void(LocationModel)> onLocation;
    // A voucher bought with points (voucher creation, also when opened from
    // the points screen).
    std::function<void(VoucherSubmitionResponse)> onVoucher;
};

// Presents `screen` over `on`, animated, and returns it; returns null after
// telling `onError` why not, with nothing presented and nothing sent: 204
// when there is no host screen, it is not in a window, or `screen` is not
// one of HostScreens; 202 when the component's resources were not found; 203
// when the server address (the launch's, else the "Configuration" property
// list's once loadConfigurations read it) is not an absolute http or https
// address or there is none, or when the QR-code screen is opened without its
// charge; 120 while another launch's or presentation's screen is still open;
// 121, on the main queue's next turn, when called from another thread.
//
// `isMock` makes the cart read the sample cart. `walletCharge` is the wallet
// charge whose code the QR-code screen shows. The nearby addresses hand the
// chosen address back through `onAddress` and close.
std::shared_ptr<ui::ViewController> presentScreen(std::shared_ptr<ui::ViewController> on, const HostScreen& screen,
                                                  bool isMock, std::shared_ptr<RazuzLaunchModel> launchModel,
                                                  std::optional<std::string> baseURL,
                                                  std::optional<std::string> appLanguage,
                                                  std::optional<std::string> currency, HostScreenCallbacks callbacks,
                                                  std::shared_ptr<PaymentChargeResponse> walletCharge = nullptr);

}  // namespace zidedova
