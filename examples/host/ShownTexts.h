#pragma once
// The texts a person reads on the component's screens, in English, that the
// scenarios look for: kept in one place so that a change of copy is one edit.

namespace zidedova::host::shown {

inline constexpr const char* kOK = "OK";
// The names of the controls that show only a picture.
inline constexpr const char* kBack = "Back";
inline constexpr const char* kClose = "Close";
inline constexpr const char* kAcceptTerms = "Accept the terms and conditions";
inline constexpr const char* kChooseCard = "Choose this card";
inline constexpr const char* kSendNotification = "Send a payment request to my wallet";
inline constexpr const char* kScanQR = "Scan a QR code";
inline constexpr const char* kMobileNumber = "Wallet mobile number";
inline constexpr const char* kScanToPay = "Scan this code with your wallet app to pay.";
inline constexpr const char* kWalletNotPaid = "We haven't received your wallet payment yet.";
inline constexpr const char* kWalletPaid = "Your wallet payment is confirmed.";
inline constexpr const char* kWalletNotPaidYet =
    "We haven't received your wallet payment yet. Approve it in your wallet app, then tap Verify Payment again.";
inline constexpr const char* kTotal = "Total";
inline constexpr const char* kPointsHistory = " Points history";
inline constexpr const char* kVouchersHistory = " Vouchers history";
inline constexpr const char* kCreateVoucher = "Create a voucher";
inline constexpr const char* kBuyVoucher = "Create voucher";
inline constexpr const char* kRemove = "Remove";
inline constexpr const char* kDeleteAddress = "Delete address";
inline constexpr const char* kDeleteCard = "Delete card";
inline constexpr const char* kEditAddress = "Edit address";
inline constexpr const char* kSaveAddress = "Save address";
inline constexpr const char* kAddNewAddress = "Add a new address";
inline constexpr const char* kCurrentLocation = "Use my current location";
inline constexpr const char* kFilledFromLocation = "Filled in from your location.";
inline constexpr const char* kBuilding = "Building*";
inline constexpr const char* kFloor = "Floor";
inline constexpr const char* kApartment = "Apartment";
inline constexpr const char* kHome = "Home";

}  // namespace zidedova::host::shown
