#pragma once
// The cart service. It keeps nothing and offers nothing yet; nothing makes one.

namespace zidedova {

class CartInfo {};

}  // namespace zidedova
