/*
 * Finds the wallet apps this device can open, and builds the address that hands the picked wallet
 * the charge's QR code.
 */
#include "zidedova/checkout/qr/QRCodeViewModel.h"

#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/Application.h"

namespace zidedova {

void QRCodeViewModel::getInstalledApps() {
    std::vector<AppID> found;
    if (auto bytes = foundation::Bundle::framework().contentsOfResource("AppBundleIds", "json")) {
        if (auto apps = json::decodeText<std::vector<AppID>>(*bytes)) {
            auto& application = ui::Application::shared();
            for (auto& app : *apps) {
                // An entry without a name is tested with the bare address "://app".
                if (application.canOpenURL(app.name.value_or("") + "://app")) found.push_back(std::move(app));
            }
        }
    }
    installedApps.setValue(std::move(found));
}

std::optional<std::string> QRCodeViewModel::walletAppURL() const {
    if (!selectedApp || !selectedApp->name) return std::nullopt;
    if (!paymentChargeResponse || !paymentChargeResponse->walletQr) return std::nullopt;
    return *selectedApp->name + "://?qrCode=" + net::percentEncodeQueryValue(*paymentChargeResponse->walletQr);
}

}  // namespace zidedova
