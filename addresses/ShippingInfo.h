#pragma once
// The shipping selection of the current checkout. The charge builders read the
// courier the customer chose; the checkout writes it. Main thread only.

#include <memory>

#include "addresses/Courier.h"

namespace zidedova {

class ShippingInfo {
public:
    static ShippingInfo& shared();

    std::shared_ptr<Courier> selectedCourier;

private:
    ShippingInfo() = default;
};

}  // namespace zidedova
