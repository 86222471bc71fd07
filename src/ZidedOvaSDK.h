#pragma once
// The one header a host includes: the launch functions, the route that opens
// the screens a host presents itself, the launch models, the settings, and the
// result records and codes the callbacks carry. The UI driver, with which a
// host (or its tests) acts on the screens as a person would, is
// <ZidedOvaSDKDriver.h>.

#include "zidedova/core/ZidedOvaSDKVersion.h"

// Launching and checking payments.
#include "zidedova/core/FrameworkHelper.h"

// The screens no launch opens: address book, nearby addresses, map, delivery
// location, points, voucher creation, QR-code payment, cart.
#include "zidedova/entry/HostScreens.h"

// What a launch is given.
#include "zidedova/records/launch/LaunchCustomerModel.h"
#include "zidedova/records/launch/LaunchMerchantModel.h"
#include "zidedova/records/launch/RazuzLaunchModel.h"
#include "zidedova/records/requests/ChargeItemsParamsModel.h"

// Settings: server, language, currency, request timeout, reply limit, CA file; the maps
// service; where fixes come from; where the resources are; where the
// component's console lines go.
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/location/LocationManager.h"
#include "zidedova/platform/location/MapsServiceSettings.h"

// What the callbacks carry.
#include "zidedova/core/ErrorCode.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/core/RazuzSDKStatusCode.h"
#include "zidedova/records/addresses/AddressList.h"
#include "zidedova/records/addresses/LocationModel.h"
#include "zidedova/records/responses/CardDetails.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/records/responses/VoucherSubmitionResponse.h"

// The main queue the host runs and the screen it launches from.
#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/ui/ViewController.h"

// The component's texts, and the keys its strings tables lacked (a host that
// points the component at tables of its own checks them with it).
#include "zidedova/platform/foundation/LocalizedText.h"
