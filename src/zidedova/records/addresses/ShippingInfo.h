#pragma once
// The shipping selection of the current checkout. The charge builders read the
// courier the customer chose; the checkout writes it. Main thread only.

#include <memory>

#include "zidedova/records/addresses/Courier.h"

namespace zidedova {

class ShippingInfo {
public:
    static ShippingInfo& shared();

    // Forgets everything kept for the current merchant and customer; a launch
    // for another merchant or customer calls it.
    void resetCustomerState();

    std::shared_ptr<Courier> selectedCourier;

private:
    ShippingInfo() = default;
};

}  // namespace zidedova
