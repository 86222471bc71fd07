/*
 * Presents one of the screens a host may open itself, from the storyboard scene a HostScreen
 * names, and routes what the screen reports to the host's callbacks. presentScreen checks the
 * thread, the inputs and that the screen is known and exists. It then applies the launch settings
 * through HostScreenRoute and FrameworkHelper, instantiates the scene and binds LaunchChannels'
 * error and success streams to the callbacks. Map, nearby, QR and delivery-location screens get
 * their own setup before the screen is presented or shown.
 */
#include "zidedova/entry/HostScreens.h"

#include <algorithm>
#include <any>
#include <utility>

#include "zidedova/addresses/delivery/SelectDeliveryLocationViewController.h"
#include "zidedova/addresses/nearby/NearbyAddressViewController.h"
#include "zidedova/checkout/qr/QRCodeController.h"
#include "zidedova/checkout/qr/QRCodeViewController.h"
#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/entry/LaunchChecks.h"
#include "zidedova/platform/dispatch/HostCallback.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/ui-kit/AddressScreens.h"
#include "zidedova/ui-kit/LaunchChannels.h"

namespace zidedova {

namespace {

using Addresses = std::vector<std::shared_ptr<AddressList>>;

// The route opens the screens a host presents itself, never the component's
// others (the checkout, the receipt, the card screens), whose launches set
// them up and report their outcomes.
bool isHostScreen(const HostScreen& screen) {
    // Compares by value against each entry that HostScreens::all points to, so an equal copy made
    // by the host also passes.
    return std::ranges::any_of(HostScreens::all, [&](const HostScreen* known) { return *known == screen; });
}

// Does nothing when the host gave no error callback.
void refuse(const HostScreenCallbacks& callbacks, int64_t code, std::string message) {
    if (callbacks.onError) callbacks.onError(std::make_shared<RazuzError>(code, std::move(message), std::nullopt));
}

// Routes the entry object's streams, which the screens push their outcomes
// into, to this presentation's callbacks until the next launch or presentation.
void bindOutcomes(LaunchChannels& channels, const HostScreenCallbacks& callbacks) {
    // Both streams are observed on the main scheduler, so the host's callbacks run on the main
    // thread whichever thread pushed the value.
    auto main = rx::MainScheduler::instance();
    channels.disposeBag.insert(channels.error.observeOn(main).subscribe(
        [onError = callbacks.onError](const std::shared_ptr<RazuzError>& error) {
            // Null errors are dropped.
            if (onError && error) onError(error);
        }));
    channels.disposeBag.insert(channels.success.observeOn(main).subscribe([callbacks](const std::any& value) {
        // The success value is dispatched by the type it holds: an address list, a single address
        // or a voucher response; a value of any other type reaches no callback.
        if (const auto* list = std::any_cast<Addresses>(&value)) {
            if (callbacks.onAddresses) callbacks.onAddresses(*list);
        } else if (const auto* address = std::any_cast<std::shared_ptr<AddressList>>(&value)) {
            if (callbacks.onAddress && *address) callbacks.onAddress(*address);
        } else if (const auto* voucher = std::any_cast<VoucherSubmitionResponse>(&value)) {
            if (callbacks.onVoucher) callbacks.onVoucher(*voucher);
        }
    }));
}

}  // namespace

// The one caller of a launch's settings step outside the launches.
struct HostScreenRoute {
    // Forwards its arguments unchanged to prepareHostScreen.
    static void prepare(FrameworkHelper& helper, std::shared_ptr<ui::ViewController> on,
                        std::shared_ptr<RazuzLaunchModel> launchModel, bool isMock, std::optional<std::string> baseURL,
                        std::optional<std::string> appLanguage, std::optional<std::string> currency) {
        helper.prepareHostScreen(std::move(on), std::move(launchModel), isMock, std::move(baseURL),
                                 std::move(appLanguage), std::move(currency));
    }
};

// Returns the created controller, or null after reporting a refusal to onError.
std::shared_ptr<ui::ViewController> presentScreen(std::shared_ptr<ui::ViewController> on, const HostScreen& screen,
                                                  bool isMock, std::shared_ptr<RazuzLaunchModel> launchModel,
                                                  std::optional<std::string> baseURL,
                                                  std::optional<std::string> appLanguage,
                                                  std::optional<std::string> currency, HostScreenCallbacks callbacks,
                                                  std::shared_ptr<PaymentChargeResponse> walletCharge) {
    // Runs first, with the error callback still unwrapped.
    if (refusedOffMainThread(callbacks.onError)) return nullptr;
    // Made on first use; fills the scene registries.
    auto& helper = FrameworkHelper::shared();
    callbacks.onError = hostCallback(std::move(callbacks.onError));
    callbacks.onAddresses = hostCallback(std::move(callbacks.onAddresses));
    callbacks.onAddress = hostCallback(std::move(callbacks.onAddress));
    callbacks.onLocation = hostCallback(std::move(callbacks.onLocation));
    callbacks.onVoucher = hostCallback(std::move(callbacks.onVoucher));
    if (auto refused = launchInputError(on, baseURL, IssuerPages::never)) {
        if (callbacks.onError) callbacks.onError(refused);
        return nullptr;
    }
    // Both refusals here come before the settings step, so a refused screen leaves the
    // configuration and the previous bindings as they were.
    if (!isHostScreen(screen) || !ui::Storyboard::hasScene(screen.storyboard, screen.identifier)) {
        refuse(callbacks, rawValue(RazuzSDKStatusCode::contollerNotFound), "Requested Controller Not Found");
        return nullptr;
    }
    // This check also guards the copy made from *walletCharge further down.
    if (screen == HostScreens::qrCode && !walletCharge) {
        refuse(callbacks, rawValue(RazuzSDKStatusCode::paramterMissing),
               "The QR-code screen needs the wallet charge whose code it shows");
        return nullptr;
    }

    // The screens copy the launch state's style when they are made: the settings come first.
    HostScreenRoute::prepare(helper, on, std::move(launchModel), isMock, std::move(baseURL), std::move(appLanguage),
                             std::move(currency));
    // Instantiation can still fail after hasScene succeeded, and by then the settings have already
    // been applied.
    auto controller = ui::Storyboard(screen.storyboard).instantiateViewController(screen.identifier);
    if (!controller) {
        refuse(callbacks, rawValue(RazuzSDKStatusCode::contollerNotFound), "Requested Controller Not Found");
        return nullptr;
    }
    auto& channels = LaunchChannels::shared();
    // bindOutcomes follows prepare, whose applySettings replaces the dispose bag, so the previous
    // presentation's bindings are dropped before these are added.
    bindOutcomes(channels, callbacks);
    channels.openedScreen = controller;

    if (auto* map = dynamic_cast<MapScreen*>(controller.get())) {
        // Absent locations are dropped.
        map->callback = [onLocation = callbacks.onLocation](std::optional<LocationModel> location) {
            if (onLocation && location) onLocation(std::move(*location));
        };
    }
    if (auto* nearby = dynamic_cast<NearbyAddressViewController*>(controller.get()))
        nearby->mode = NearbyAddressViewController::ProceedMode::callBack;
    if (auto* qr = dynamic_cast<QRCodeViewController*>(controller.get()))
        // The host's record as it stands now: the screen reads a copy.
        qr->controller()->viewModel->paymentChargeResponse = std::make_shared<PaymentChargeResponse>(*walletCharge);
    // Both selection callbacks share one closure, so the host cannot tell a picked address from
    // the current one.
    if (auto* chooser = dynamic_cast<SelectDeliveryLocationViewController*>(controller.get())) {
        auto chosen = [onAddress = callbacks.onAddress](const std::shared_ptr<AddressList>& address) {
            if (onAddress && address) onAddress(address);
        };
        chooser->didSelectAddress = chosen;
        chooser->didSelectCurrentAddress = chosen;
        // The chooser is an overlay card over the host's screen.
        chooser->show(on);
        // Returned without present, because show has already put the chooser over the host's
        // screen.
        return controller;
    }
    // Every other host screen is presented modally, animated, on the host's controller.
    on->present(controller, true);
    return controller;
}

}  // namespace zidedova
