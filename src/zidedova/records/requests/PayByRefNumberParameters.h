#pragma once
// The charge body that asks for a reference number to pay at an outlet.

#include <optional>
#include <string>
#include <tuple>

#include "zidedova/records/requests/CashChargeFields.h"

namespace zidedova {

class PayByRefNumberParameters : public CashChargeFields {
public:
    std::optional<std::string> paymentSource;

    // Reads the launch state, the configuration, the applied coupon and the
    // chosen courier; signs the record.
    PayByRefNumberParameters(std::optional<double> amount, const DeliveryAddress& address);
    PayByRefNumberParameters() = default;  // for decoding

    std::string generateSignature() const;

    static auto keyTable() {
        return std::tuple_cat(sharedKeys(),
                              std::tuple{json::field("paymentSource", &PayByRefNumberParameters::paymentSource)});
    }
};
ZIDEDOVA_JSON_DECLARE_RECORD(PayByRefNumberParameters);

}  // namespace zidedova
