#pragma once
// The one header a host includes: the launch functions, the launch models,
// the configuration, and the result records and codes the callbacks carry.

#include "core/ZidedOvaSDKVersion.h"

// Launching and checking payments.
#include "core/FrameworkHelper.h"

// What a launch is given.
#include "core/LaunchCustomerModel.h"
#include "core/LaunchMerchantModel.h"
#include "core/RazuzLaunchModel.h"
#include "models/requests/ChargeItemsParamsModel.h"

// Settings.
#include "core/RazuzSDKConfigurationManager.h"

// What the callbacks carry.
#include "core/ErrorCode.h"
#include "core/RazuzError.h"
#include "core/RazuzSDKStatusCode.h"
#include "models/responses/CardDetails.h"
#include "models/responses/PaymentChargeResponse.h"

// The main queue the host runs and the screen it launches from.
#include "platform/dispatch/MainQueue.h"
#include "platform/ui/ViewController.h"
