#pragma once
// Puts the process-wide launch, configuration, loyalty and shipping state back
// to how a fresh process has it, before and after each test.

#include <gtest/gtest.h>

#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"

namespace zidedova::test {

inline void resetSharedState() {
    SDKInitializeModel::shared() = SDKInitializeModel();
    auto& loyalty = LoyaltyInfo::shared();
    loyalty.customerInfo.reset();
    loyalty.loyaltyPoints.reset();
    loyalty.loyaltyPointsMonetary.reset();
    loyalty.voucher.reset();
    loyalty.discountAmount.reset();
    ShippingInfo::shared().selectedCourier.reset();
    auto& configuration = RazuzSDKConfigurationManager::shared();
    configuration.serverAddress.reset();
    configuration.appLanguage.reset();
    configuration.currency.reset();
    configuration.enable3Ds = false;
    configuration.authCaptureModePayment = false;
}

class SharedStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }
    void TearDown() override { resetSharedState(); }
};

}  // namespace zidedova::test
