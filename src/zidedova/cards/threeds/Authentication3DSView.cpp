#include "zidedova/cards/threeds/Authentication3DSView.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/NetworkError.h"
#include "zidedova/core/PaymentConstants.h"
#include "zidedova/platform/foundation/Text.h"
#include "zidedova/platform/net/Error.h"
#include "zidedova/platform/ui/LayoutConstraint.h"

namespace zidedova {

namespace {

// The return address's query, decoded once for every field read from it.
class ReturnQuery {
public:
    explicit ReturnQuery(const net::URL& url) {
        if (auto components = net::URLComponents::fromString(url.absoluteString())) items_ = components->queryItems();
    }
    // The first item of that name, as the query lists it.
    std::optional<std::string> item(std::string_view name) const {
        if (!items_) return std::nullopt;
        for (const auto& item : *items_)
            if (item.name == name) return item.value;
        return std::nullopt;
    }

private:
    std::optional<std::vector<net::URLQueryItem>> items_;
};

std::optional<std::string> item(const ReturnQuery& query, std::string_view name) { return query.item(name); }

// The whole text as a decimal integer, optionally signed.
std::optional<int64_t> parseInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The whole text as a finite decimal number with "." as separator, whatever the locale.
std::optional<double> parseDecimal(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<int64_t> integerItem(const ReturnQuery& url, std::string_view name) {
    return parseInteger(item(url, name).value_or("0"));
}

std::optional<double> decimalItem(const ReturnQuery& url, std::string_view name) {
    return parseDecimal(item(url, name).value_or("0.0"));
}

bool reportsSuccess(const ReturnQuery& url) { return item(url, "statusCode").value_or("0") == "200"; }

std::shared_ptr<RazuzError> issuerPageFailure() {
    return std::make_shared<RazuzError>(rawValue(ErrorCode::issuerPageFailed),
                                        std::string(rawValue(ErrorMessages::issuerPageFailed)), std::nullopt);
}

// A page that could not be shown, as the host hears any other failure: an
// issuer server that could not be talked to as an API request's, anything
// else (an address the page may not go to, a reply that is no page, a page
// over its bounds) as the one code of a failed page. The engine's own codes
// and texts never travel.
std::shared_ptr<RazuzError> pageFailure(const ui::WebError& error) {
    if (error.domain == net::URLErrorDomain) {
        net::Error failure{error.domain, error.code, error.message, error.systemError};
        if (isConnectionFailure(makeNetworkError(failure))) return ApiManager::transportError(failure);
    }
    return issuerPageFailure();
}

}  // namespace

std::shared_ptr<PaymentChargeResponse> chargeResponse(const std::optional<net::URL>& url) {
    if (!url) return nullptr;
    const ReturnQuery u(*url);
    if (!reportsSuccess(u)) return nullptr;
    auto response = std::make_shared<PaymentChargeResponse>(
        item(u, "merchantRefNumber"), item(u, "statusDescription"), item(u, "customerMail"), item(u, "type"),
        item(u, "referenceNumber"), item(u, "customerProfileId"), 0.0, item(u, "paymentMethod"),
        item(u, "customerMobile"), item(u, "signature"), integerItem(u, "statusCode"), decimalItem(u, "razuzFee"),
        decimalItem(u, "paymentAmount"), decimalItem(u, "orderAmount"), std::nullopt, decimalItem(u, "shippingFees"),
        std::nullopt);
    // The taxes paid, when the return names them, so that the receipt shows the line the checkout showed.
    response->taxes = decimalItem(u, "taxes");
    return response;
}

std::shared_ptr<CardDetails> cardDetails(const std::optional<net::URL>& url) {
    if (!url) return nullptr;
    const ReturnQuery u(*url);
    if (!reportsSuccess(u)) return nullptr;
    SavedCard card;
    card.brand = "";
    card.creationDate = integerItem(u, "creationDate");
    card.lastFourDigits = item(u, "lastFourDigits").value_or("");
    card.token = item(u, "token");
    return std::make_shared<CardDetails>(std::move(card), integerItem(u, "statusCode"), item(u, "statusDescription"),
                                         std::nullopt, std::nullopt);
}

std::shared_ptr<RazuzError> razuzError(const std::optional<net::URL>& url) {
    if (!url) return nullptr;
    const ReturnQuery u(*url);
    // The page's words reach the host and the person as a text.
    auto description = item(u, "statusDescription");
    if (description) description = foundation::displayableText(*description);
    if (description && description->empty()) description.reset();
    auto status = item(u, "statusCode");
    auto code = status ? parseInteger(*status) : std::nullopt;
    // A return that names no status, or one without words, says nothing a host
    // could act on: it is the one code of a failed page, with the page's words
    // when it gave some.
    if (!code || !description) {
        auto failure = issuerPageFailure();
        if (description) {
            failure->message = std::move(description);
            failure->describedByPlatform = true;
        }
        return failure;
    }
    auto error = std::make_shared<RazuzError>(code, std::move(description), std::nullopt);
    error->describedByPlatform = true;
    return error;
}

void Authentication3DSView::load(const std::string& url, ErrorBlock errorBlock, SuccessBlock successBlock,
                                 std::function<void()> userDidCancel) {
    load(url, std::move(errorBlock), std::move(successBlock), std::move(userDidCancel), nullptr);
}

void Authentication3DSView::load(const std::string& url, ErrorBlock errorBlock, SuccessBlock successBlock,
                                 std::function<void()> userDidCancel, CardAddedBlock cardAdded) {
    auto container = webViewContainer.lock();
    double height = container ? container->frame().height() : 0;
    webView = ui::make<ui::WebView>(ui::Rect(0, 0, 0, height));
    webView->setTranslatesAutoresizingMaskIntoConstraints(false);
    if (container) {
        container->addSubview(webView);
        ui::LayoutConstraint::activate({webView->topAnchor().constraint(container->topAnchor()),
                                        webView->rightAnchor().constraint(container->rightAnchor()),
                                        webView->leftAnchor().constraint(container->leftAnchor()),
                                        webView->bottomAnchor().constraint(container->bottomAnchor()),
                                        webView->heightAnchor().constraint(container->heightAnchor())});
    }
    auto self = std::static_pointer_cast<Authentication3DSView>(shared_from_this());
    webView->setUIDelegate(std::static_pointer_cast<ui::WebUIDelegate>(self));
    webView->setNavigationDelegate(std::static_pointer_cast<ui::WebNavigationDelegate>(self));
    if (net::URL::fromString(url)) {
        ui::URLRequest request;
        request.url = url;
        request.cachePolicy = ui::URLRequest::CachePolicy::useProtocolCachePolicy;
        request.timeoutInterval = 60;
        webView->load(request);
    }
    this->errorBlock = std::move(errorBlock);
    this->successBlock = std::move(successBlock);
    this->userDidCancel = std::move(userDidCancel);
    this->cardAdded = std::move(cardAdded);
}

void Authentication3DSView::hideView() {
    // Whatever the page was still loading no longer concerns anyone.
    if (webView) webView->stopLoading();
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(
        0.3,
        [weak] {
            if (auto view = weak.lock()) view->setAlpha(0);
        },
        [weak](bool) {
            if (auto view = weak.lock()) view->removeFromSuperview();
        });
}

void Authentication3DSView::dismissWebViewButtonAction() {
    hideView();
    // Once the outcome is known, closing is no longer a cancellation.
    if (handled_) return;
    handled_ = true;
    if (userDidCancel) userDidCancel();
}

void Authentication3DSView::handleReturnURL(const std::optional<net::URL>& url) {
    if (!url) return;
    if (auto charge = chargeResponse(url)) {
        if (successBlock) successBlock(std::move(charge));
    }
    if (auto card = cardDetails(url)) {
        if (cardAdded) cardAdded(std::move(card));
    } else if (auto error = razuzError(url)) {
        if (errorBlock) errorBlock(std::move(error));
    }
}

void Authentication3DSView::checkForReturnURL(ui::WebView& web) {
    std::string current = web.url().value_or("");
    const std::string returnURL = rawValue(PaymentURLs::return3DURL);
    if (current.compare(0, returnURL.size(), returnURL) != 0 || handled_) return;
    handled_ = true;
    // The callbacks may release the owner; stay alive until the fade has begun.
    auto keepAlive = shared_from_this();
    handleReturnURL(net::URL::fromString(current));
    hideView();
}

void Authentication3DSView::reportNavigationFailure(const ui::WebError& error) {
    if (handled_) return;
    handled_ = true;
    auto keepAlive = shared_from_this();
    if (errorBlock) errorBlock(pageFailure(error));
    hideView();
}

void Authentication3DSView::decidePolicyFor(ui::WebView& web, const ui::NavigationAction&,
                                            std::function<void(ui::NavigationActionPolicy)> decisionHandler) {
    auto keepAlive = shared_from_this();
    decisionHandler(ui::NavigationActionPolicy::allow);
    checkForReturnURL(web);
}

void Authentication3DSView::didStartProvisionalNavigation(ui::WebView& web, const ui::WebNavigation&) {
    checkForReturnURL(web);
}

void Authentication3DSView::didFinish(ui::WebView& web, const ui::WebNavigation&) {
    web.evaluateJavaScript("document.body.style.webkitTouchCallout='none';");
    checkForReturnURL(web);
}

void Authentication3DSView::didFailProvisionalNavigation(ui::WebView&, const ui::WebNavigation&,
                                                         const ui::WebError& error) {
    reportNavigationFailure(error);
}

void Authentication3DSView::didFail(ui::WebView&, const ui::WebNavigation&, const ui::WebError& error) {
    reportNavigationFailure(error);
}

}  // namespace zidedova
