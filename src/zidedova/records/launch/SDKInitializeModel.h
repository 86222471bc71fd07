#pragma once
// The process-wide launch state that request builders, signatures and screens
// read. A launch rewrites it as a whole; a few screens write single fields.
// Main thread only.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

namespace zidedova {

class RazuzLaunchModel;

class SDKInitializeModel {
public:
    using Date = std::chrono::system_clock::time_point;

    static SDKInitializeModel& shared();

    SDKInitializeModel() = default;

    // Overwrites every field from the launch model; without one, the state of
    // a launch with nothing: an empty customer, both skip flags set. The
    // customer, merchant, items (their add-ons too) and delivery address are
    // copies: nothing shares them with the host.
    void configure(const std::shared_ptr<RazuzLaunchModel>& launchModel, bool isMock);

    std::shared_ptr<LaunchCustomerModel> customer;
    std::shared_ptr<LaunchMerchantModel> merchant;
    std::optional<ChargeItemList> chargeItems;
    bool isMock = false;
    std::shared_ptr<AddressList> shippingAddress;
    std::optional<Date> scheduledTime;
    std::optional<std::string> beId;
    std::optional<Style> style;
    bool skipReceipt = true;
    bool skipCustomerInput = true;
    bool allowVoucher = false;
    std::optional<std::string> beneficiaryName;
    std::optional<std::string> beneficiaryWalletNumber;
    std::optional<double> avlFees;
    std::optional<std::string> signature;
    std::optional<bool> paymentWithCardToken;

    static std::optional<SDKInitializeModel> fromJson(const json::Json& j, json::DecodeContext& c);
    json::Json toJson() const;

private:
    static auto fields();  // the JSON keys, in order
};

}  // namespace zidedova
