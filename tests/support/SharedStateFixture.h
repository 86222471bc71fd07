#pragma once
// Puts every process-wide object back to how a fresh process has it, before
// and after each test.

#include <gtest/gtest.h>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/records/addresses/ShippingInfo.h"
#include "zidedova/records/launch/SDKInitializeModel.h"
#include "zidedova/records/loyalty/LoyaltyInfo.h"

namespace zidedova::test {

using zidedova::resetSharedState;

class SharedStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }
    void TearDown() override { resetSharedState(); }
};

}  // namespace zidedova::test
