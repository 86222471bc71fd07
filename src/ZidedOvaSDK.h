#pragma once
// The one header a host includes: the launch functions, the launch models,
// the configuration, and the result records and codes the callbacks carry.

#include "zidedova/core/ZidedOvaSDKVersion.h"

// Launching and checking payments.
#include "zidedova/core/FrameworkHelper.h"

// What a launch is given.
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

// Settings.
#include "zidedova/core/RazuzSDKConfigurationManager.h"

// What the callbacks carry.
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"

// The main queue the host runs and the screen it launches from.
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/ViewController.h"
