#pragma once
// Where the cart screen gets its lines: the sample cart of the component's
// bundle in mock mode, else the live source. Either completes exactly once,
// on the main thread, with the lines or with an error.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/checkout/CartDetails.h"

namespace zidedova {

class CartDetailsAPI {
public:
    using Completion =
        std::function<void(std::optional<std::vector<CartItems>> lines, std::shared_ptr<RazuzError> error)>;
    virtual ~CartDetailsAPI() = default;
    virtual void fetchCartDetails(Completion completion) = 0;
};

// No server offers the cart: completes, on a later turn of the main queue,
// with an error saying the cart is not available.
class CartDetailsAPIViewModel : public CartDetailsAPI {
public:
    void fetchCartDetails(Completion completion) override;
};

// Reads "mockCartList.json" of the component's bundle and completes before it
// returns: with its "cartList" (none when the file has none), or with 102
// "Response could not be parsed" when the file is missing or does not decode.
class MockCartDetailsAPIViewModel : public CartDetailsAPI {
public:
    void fetchCartDetails(Completion completion) override;
};

// The source for one load: the sample one while the launch is in mock mode.
std::unique_ptr<CartDetailsAPI> makeCartDetailsAPI();

}  // namespace zidedova
