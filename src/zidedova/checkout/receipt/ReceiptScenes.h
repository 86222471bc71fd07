#pragma once

namespace zidedova {

// Registers the receipt screen ("Merchant" / "PaymentReceiptViewController")
// and its order-number row. Safe to call more than once.
void registerReceiptScenes();

}  // namespace zidedova
