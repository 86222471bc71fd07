#pragma once
// The 3-D Secure overlay: the issuer's pages in a web view, watched for the
// fixed return address. The first sign of the end (the return address seen
// by a navigation callback, a failed navigation, or the dismiss button)
// settles the outcome; it is reported once and the overlay fades out.

#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/net/URL.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/ui-kit/CardScreens.h"

namespace zidedova::ui {
class Button;
}

namespace zidedova {

class Authentication3DSView : public ThreeDSecureView, public ui::WebNavigationDelegate, public ui::WebUIDelegate {
public:
    using ThreeDSecureView::ThreeDSecureView;

    std::weak_ptr<ui::View> webViewContainer;
    std::shared_ptr<ui::WebView> webView;
    std::weak_ptr<ui::Button> dismissButton;
    ErrorBlock errorBlock;
    SuccessBlock successBlock;
    std::function<void()> userDidCancel;
    CardAddedBlock cardAdded;

    void load(const std::string& url, ErrorBlock errorBlock, SuccessBlock successBlock,
              std::function<void()> userDidCancel) override;
    void load(const std::string& url, ErrorBlock errorBlock, SuccessBlock successBlock,
              std::function<void()> userDidCancel, CardAddedBlock cardAdded) override;
    void hideView() override;
    void dismissWebViewButtonAction();

    // Reports the outcome that a return address carries.
    void handleReturnURL(const std::optional<net::URL>& url);

    // Whether the outcome has been settled.
    bool isOutcomeReported() const { return handled_; }

    void decidePolicyFor(ui::WebView& web, const ui::NavigationAction& action,
                         std::function<void(ui::NavigationActionPolicy)> decisionHandler) override;
    void didStartProvisionalNavigation(ui::WebView& web, const ui::WebNavigation& navigation) override;
    void didFinish(ui::WebView& web, const ui::WebNavigation& navigation) override;
    void didFailProvisionalNavigation(ui::WebView& web, const ui::WebNavigation& navigation,
                                      const ui::WebError& error) override;
    void didFail(ui::WebView& web, const ui::WebNavigation& navigation, const ui::WebError& error) override;

private:
    void checkForReturnURL(ui::WebView& web);
    void reportNavigationFailure(const ui::WebError& error);
    bool handled_ = false;
};

// What a return address reports. A charge result and a card result only for
// the status "200" (a missing status counts as "0"); an error for any address:
// its status and description, or ErrorCode::issuerPageFailed when it lacks
// either (with the description when it has one).
std::shared_ptr<PaymentChargeResponse> chargeResponse(const std::optional<net::URL>& url);
std::shared_ptr<CardDetails> cardDetails(const std::optional<net::URL>& url);
std::shared_ptr<RazuzError> razuzError(const std::optional<net::URL>& url);

}  // namespace zidedova
