#pragma once
// The merchant's bank installment plans, fetched once and kept until a launch
// brings another merchant or customer. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "zidedova/core/RazuzError.h"
#include "zidedova/records/checkout/InstallmentPlansData.h"

namespace zidedova {

class InstallmentPlansInfo {
public:
    using Completion =
        std::function<void(std::optional<std::vector<InstallmentPlansData>> plans, std::shared_ptr<RazuzError> error)>;

    static InstallmentPlansInfo& shared();

    // GET of the launch merchant's plans. A decoded reply (an empty list
    // included) replaces `plansData` before the completion runs; a failure,
    // a missing body or one that does not decode completes with an error
    // (102 for the last two) and leaves `plansData` as it was. Completes once,
    // on the main queue.
    void fetchInstallmentPlans(Completion completion);

    // Forgets the plans; a launch for another merchant or customer calls it.
    void resetCustomerState();

    std::optional<std::vector<InstallmentPlansData>> plansData;

private:
    InstallmentPlansInfo() = default;
};

}  // namespace zidedova
