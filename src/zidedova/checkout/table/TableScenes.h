#pragma once

namespace zidedova {

// Registers the layouts of the checkout table's rows, tiles and headers.
void registerCheckoutTableNibs();

}  // namespace zidedova
