/*
 * makeCartDetailsAPI reads the launch's mock flag on each call, so every load follows the current
 * launch settings.
 */
#include "zidedova/checkout/cart/CartDetailsAPI.h"

#include "zidedova/core/ApiManager.h"
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/FailureText.h"
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

namespace zidedova {

void CartDetailsAPIViewModel::fetchCartDetails(Completion completion) {
    // Deferring the call means the completion never runs before fetchCartDetails has returned.
    runOnMainQueue([completion = std::move(completion)] {
        completion(std::nullopt, componentFailure(ErrorCode::failed, "Cart details are not available"));
    });
}

void MockCartDetailsAPIViewModel::fetchCartDetails(Completion completion) {
    auto bytes = foundation::Bundle::framework().contentsOfResource("mockCartList", "json");
    auto reply = ApiManager::decodeReply<CartDetails>(bytes, nullptr);
    // When decoding fails, the error from decodeReply reaches the caller unchanged.
    if (!reply.record) {
        completion(std::nullopt, std::move(reply.error));
        return;
    }
    completion(std::move(reply.record->cartList), nullptr);
}

std::unique_ptr<CartDetailsAPI> makeCartDetailsAPI() {
    if (SDKInitializeModel::shared().isMock) return std::make_unique<MockCartDetailsAPIViewModel>();
    return std::make_unique<CartDetailsAPIViewModel>();
}

}  // namespace zidedova
