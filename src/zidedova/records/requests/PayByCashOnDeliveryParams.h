#pragma once
// The charge body of an order paid in cash on delivery.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/records/requests/CashChargeFields.h"

namespace zidedova {

class PayByCashOnDeliveryParams : public CashChargeFields {
public:
    std::optional<std::string> orderPlacementChannel;

    // Reads the launch state, the configuration, the applied coupon and the
    // chosen courier; signs the record.
    PayByCashOnDeliveryParams(std::optional<double> amount, const DeliveryAddress& address);
    PayByCashOnDeliveryParams() = default;  // for decoding

    std::string generateSignature() const;

    static auto keyTable() {
        return std::tuple_cat(sharedKeys(), std::tuple{json::field("orderPlacementChannel",
                                                                   &PayByCashOnDeliveryParams::orderPlacementChannel)});
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayByCashOnDeliveryParams);

}  // namespace zidedova
