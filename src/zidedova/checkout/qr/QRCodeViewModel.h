#pragma once
// The state of the QR-code payment screen: the charge whose wallet code is
// shown, the known wallet applications this device can open, and the one the
// customer picked.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "zidedova/records/responses/AppID.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/ui-kit/Observable.h"
#include "zidedova/ui-kit/SectionViewModel.h"

namespace zidedova {

class QRCodeViewModel {
public:
    virtual ~QRCodeViewModel() = default;

    Observable<bool> isLoading{false};
    Observable<std::vector<std::shared_ptr<SectionViewModel>>> sectionViewModels;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    // Set by whoever presents the screen, before its view loads.
    std::shared_ptr<PaymentChargeResponse> paymentChargeResponse;
    Observable<std::vector<AppID>> installedApps;
    rx::PublishSubject<AppID> selectedAppForPayment;
    std::optional<AppID> selectedApp;

    // Fills `installedApps` with the entries of the bundle's "AppBundleIds"
    // list whose "<name>://app" address this device can open, in list order.
    // A missing or unreadable list gives none, silently.
    virtual void getInstalledApps();

    // The address that opens `app` with the charge's wallet code; nothing
    // without a picked name or without a code. The code travels as one
    // percent-encoded query value, so it cannot add parameters or a fragment.
    std::optional<std::string> walletAppURL() const;
};

}  // namespace zidedova
