#pragma once

namespace zidedova {

// Declared for the billing vocabulary; nothing creates one.
class BillingInfo {};

}  // namespace zidedova
