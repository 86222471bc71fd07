/*
 * Request paths that tests use to route requests on the fake server, each an exact string.
 */
#pragma once
// The platform server's paths the tests route on the fake server.

#include <string>

namespace zidedova::test {

// Inline variables give one object per program however many translation units include this.
inline const std::string kMerchantPath = "/zidedova-api/api/merchant/info";
inline const std::string kChargePath = "/zidedova-api/api/payments/charge";
inline const std::string kInitPaymentPath = "/zidedova-api/api/payments/init";
inline const std::string kCheckPaymentPath = "/zidedova-api/api/mobile-wallet/check-payment";
inline const std::string kCouponPath = "/zidedova-api/api/merchant/promo/coupons/validate";
inline const std::string kCardsPath = "/zidedova-api/api/cards/cardToken";
// This path alone ends with a slash.
inline const std::string kCouriersPath = "/zidedova-api/api/couriers/";
// This path alone lies under "/ECommerceWeb" rather than "/zidedova-api".
inline const std::string kPlansPath = "/ECommerceWeb/api/merchant/installment-plans";
inline const std::string kAuthDataPath = "/zidedova-api/api/customers/auth-data";
inline const std::string kAddressesPath = "/zidedova-api/api/customers/addresses";
inline const std::string kGeocodePath = "/maps/api/geocode/json";

}  // namespace zidedova::test
