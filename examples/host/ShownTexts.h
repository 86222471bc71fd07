#pragma once
// The texts a person reads on the component's screens, in English, that the
// scenarios look for: kept in one place so that a change of copy is one edit.

namespace zidedova::host::shown {

inline constexpr const char* kOK = "ok_title";
inline constexpr const char* kSendNotification = "send_notification";
inline constexpr const char* kScanQR = "scan_qr";
inline constexpr const char* kMobileNumber = "mobile_number";
inline constexpr const char* kScanToPay = "scan_qr_code_to_pay";
inline constexpr const char* kTotal = "total";
inline constexpr const char* kPointsHistory = " points_history";
inline constexpr const char* kVouchersHistory = " vouchers_history";
inline constexpr const char* kCreateVoucher = "create_voucher";
inline constexpr const char* kBuyVoucher = "create_voucher_btn";
inline constexpr const char* kRemove = "Remove";
inline constexpr const char* kDeleteAddress = "Delete address";
inline constexpr const char* kDeleteCard = "Delete card";
inline constexpr const char* kEditAddress = "edit_address";
inline constexpr const char* kSaveAddress = "save_address";

}  // namespace zidedova::host::shown
