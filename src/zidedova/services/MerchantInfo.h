#pragma once
// Fetches the merchant's record: payment methods, fees, card brands and
// configuration. Called and completing on the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/core/RazuzError.h"

namespace zidedova {

class Merchant;

class MerchantInfo {
public:
    using Completion = std::function<void(std::shared_ptr<Merchant>, std::shared_ptr<RazuzError>)>;

    static MerchantInfo& shared();

    // The server address + "zidedova-api/api/merchant/info" with the launch
    // merchant's code as "accountNumber", encoded once; the empty text when
    // the address does not form a URL.
    std::string merchantInfoURL() const;

    void getMerchantInfo(Completion completion);

private:
    MerchantInfo() = default;
};

}  // namespace zidedova
