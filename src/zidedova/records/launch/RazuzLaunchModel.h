#pragma once
// The public launch model in which a host describes a launch: who pays, for
// which merchant and order, what is charged and how the checkout behaves.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "zidedova/platform/json/KeyTable.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/Style.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

namespace zidedova {

class RazuzLaunchModel {
public:
    using Date = std::chrono::system_clock::time_point;

    RazuzLaunchModel() = default;  // for decoding
    RazuzLaunchModel(std::shared_ptr<LaunchCustomerModel> customer, std::shared_ptr<LaunchMerchantModel> merchant,
                     std::optional<ChargeItemList> chargeItems, std::optional<std::string> signature);
    RazuzLaunchModel(std::shared_ptr<LaunchCustomerModel> customer, std::shared_ptr<LaunchMerchantModel> merchant,
                     std::optional<ChargeItemList> chargeItems, std::optional<std::string> signature, bool allowVoucher,
                     std::optional<bool> paymentWithCardToken);

    // Given to the initialiser, or read from JSON.
    const std::shared_ptr<LaunchCustomerModel>& customer() const { return customer_; }
    const std::shared_ptr<LaunchMerchantModel>& merchant() const { return merchant_; }
    const std::optional<ChargeItemList>& chargeItems() const { return chargeItems_; }
    const std::optional<std::string>& signature() const { return signature_; }
    // Filled only from JSON.
    const std::shared_ptr<AddressList>& shippingAddress() const { return shippingAddress_; }
    const std::optional<Date>& scheduledTime() const { return scheduledTime_; }
    const std::optional<std::string>& beId() const { return beId_; }

    // The merchant's branding: the host's property list "Style" on first read,
    // else the default style. Later reads answer the kept value.
    const std::optional<Style>& style();

    bool skipReceipt = true;
    bool skipCustomerInput = true;
    bool allowVoucher = false;
    std::optional<std::string> beneficiaryName;
    std::optional<std::string> beneficiaryWalletNumber;
    std::optional<double> avlFees;
    std::optional<bool> paymentWithCardToken;

    // skipReceipt, skipCustomerInput and allowVoucher are required; style is
    // neither written nor read.
    static std::optional<RazuzLaunchModel> fromJson(const json::Json& j, json::DecodeContext& c);
    json::Json toJson() const;
    // The same as text, for a host that keeps or passes the model as JSON
    // (the delivery address, scheduled time and business entity are set this
    // way only). Text that does not decode gives nothing.
    static std::optional<RazuzLaunchModel> fromJsonText(std::string_view text);
    std::string toJsonText() const;

private:
    static auto fields();  // the JSON keys, in order

    std::shared_ptr<LaunchCustomerModel> customer_;
    std::shared_ptr<LaunchMerchantModel> merchant_;
    std::optional<ChargeItemList> chargeItems_;
    std::shared_ptr<AddressList> shippingAddress_;
    std::optional<Date> scheduledTime_;
    std::optional<std::string> beId_;
    std::optional<std::string> signature_;
    std::optional<Style> style_;
    bool styleLoaded_ = false;
};

}  // namespace zidedova
