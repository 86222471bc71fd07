/*
 * Lists, saves and deletes the customer's tokenised cards on one cards/cardToken path, choosing
 * the action by HTTP method. The list and delete URLs carry the launch merchant code, customer
 * profile id and a signature as encoded query items. Save sends a CardTokenizationParams body
 * instead. A successful list also refreshes the shared savedCards cache, which the registered
 * reset clears.
 */
#include "zidedova/services/CardInfo.h"

#include "zidedova/core/APIHeader.h"
#include "zidedova/core/ApiManager.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/requests/CardTokenizationParams.h"
#include "zidedova/records/requests/QueryURL.h"
#include "zidedova/records/requests/RequestSignature.h"

namespace zidedova {

namespace {

constexpr const char* kCardTokenPath = "zidedova-api/api/cards/cardToken";

std::string cardTokenAddress() { return RazuzSDKConfigurationManager::shared().getServerAddress() + kCardTokenPath; }

// Merchant code and customer profile id of the launch, each empty when absent.
std::vector<EncodedQueryItem> launchQueryItems() {
    const auto& state = SDKInitializeModel::shared();
    std::string merchantCode = state.merchant ? state.merchant->merchantCode.value_or("") : "";
    std::string profileId = state.customer ? state.customer->customerProfileId.value_or("") : "";
    return {{"merchantCode", encodeQueryValue(merchantCode)}, {"customerProfileId", encodeQueryValue(profileId)}};
}

}  // namespace

std::string makeSavedCardsURL() {
    auto items = launchQueryItems();
    items.emplace_back("signature", encodeQueryValue(makeSavedCardsSignature()));
    return urlWithEncodedQuery(cardTokenAddress(), items);
}

std::string makeDeleteCardURL(const std::string& cardToken) {
    auto items = launchQueryItems();
    // The signature is made from the raw token, while the token item carries its encoded form.
    items.emplace_back("signature", encodeQueryValue(makeDeleteCardSignature(cardToken)));
    items.emplace_back("cardToken", encodeQueryValue(cardToken));
    return urlWithEncodedQuery(cardTokenAddress(), items);
}

CardInfo& CardInfo::shared() {
    static CardInfo instance;
    // The static bool makes registration happen once, on the first shared() call. From then on, a
    // registry reset drops savedCards, so the next customer does not see the cached list.
    static const bool registered = SharedStateRegistry::add("CardInfo", [] { instance.savedCards.reset(); });
    (void)registered;
    return instance;
}

void CardInfo::getSavedCards(ListCompletion completion) {
    BaseApiManager::request(
        makeSavedCardsURL(), net::HTTPMethod::get, json::Json::object(), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<CardDetails>(dictionary, data, std::move(error));
            if (!reply.record) {
                completion(std::nullopt, std::move(reply.error));
                return;
            }
            // The cache is written before the completion runs, so the completion already sees the
            // new list in CardInfo::shared().savedCards. This assignment copies the cards, since
            // they are moved to the caller only afterwards.
            CardInfo::shared().savedCards = reply.record->cards;
            completion(std::move(reply.record->cards), nullptr);
        });
}

void CardInfo::saveCard(std::shared_ptr<CardDetailsModel> cardDetails, std::optional<bool> isDefault,
                        SaveCompletion completion) {
    CardTokenizationParams params(cardDetails, isDefault);
    BaseApiManager::request(
        cardTokenAddress(), net::HTTPMethod::post, asDictionary(params), APIHeader::getHeaders(), false,
        [completion = std::move(completion)](std::optional<json::Json> dictionary, std::optional<std::string> data,
                                             std::shared_ptr<RazuzError> error) {
            auto reply = ApiManager::decodeReply<CardDetails>(dictionary, data, std::move(error));
            if (!reply.record) {
                completion(nullptr, std::move(reply.error));
                return;
            }
            // A decoded reply is moved into a new shared CardDetails. A failure gives a null
            // pointer and decodeReply's error.
            completion(std::make_shared<CardDetails>(std::move(*reply.record)), nullptr);
        });
}

void CardInfo::deleteCard(const std::optional<SavedCard>& card, DeleteCompletion completion) {
    // No card, or a card without a token, puts the same empty token into both the signature and
    // the query.
    std::string token = card ? card->token.value_or("") : "";
    BaseApiManager::request(makeDeleteCardURL(token), net::HTTPMethod::delete_, json::Json::object(),
                            APIHeader::getHeaders(), false,
                            [completion = std::move(completion)](std::optional<json::Json>, std::optional<std::string>,
                                                                 std::shared_ptr<RazuzError> error) {
                                // Success is reported as RazuzSDKStatusCode::success whatever the
                                // body held; an error gives no status.
                                if (error) {
                                    completion(std::nullopt, std::move(error));
                                    return;
                                }
                                completion(RazuzSDKStatusCode::success, nullptr);
                            });
}

}  // namespace zidedova
