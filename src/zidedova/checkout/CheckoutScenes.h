#pragma once
// Each screen's folder lays out its scene and its cells in its own
// …Layouts.cpp; the checkout registers them all at once.

namespace zidedova {

// Registers the layouts of the checkout's views. Safe to call more than once.
void registerCheckoutScenes();

void registerCheckoutRowLayouts();     // rows/: the rows several screens show (totals, QR code)
void registerPaymentDetailsLayouts();  // "Merchant" / "PaymentDetailsViewController", its rows and headers
void registerQRCodeLayouts();          // "Merchant" / "QRCodeViewController" and its application row
void registerCartLayouts();            // "Merchant" / "CartDetailsViewController" and its rows
void registerReceiptLayouts();         // "Merchant" / "PaymentReceiptViewController" and its order-number row

}  // namespace zidedova
