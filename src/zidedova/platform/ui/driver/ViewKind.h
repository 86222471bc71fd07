#pragma once
// For the driver and the screen text: "is this view a T?", asked of every view
// of a screen on each find and rendering. A dynamic_cast compares type names
// along the class tree each time; the answer depends only on the view's
// dynamic type, so it is found once per type and kept.

#include <array>
#include <cstdint>
#include <typeinfo>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

// An answer that depends only on `view`'s dynamic type: `ask()` once per type,
// kept in a small open table keyed by the type's address (a full table only
// means asking again). Each `Ask` type has a table of its own.
template <class Value, class Ask>
Value perType(const View& view, Ask&& ask) {
    struct Known {
        const std::type_info* type;
        Value value;
    };
    thread_local std::array<Known, 128> known{};
    const std::type_info* type = &typeid(view);
    // Fibonacci hashing spreads type addresses that lie close together.
    size_t at = (reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 57;
    for (size_t probe = 0; probe < known.size(); ++probe, at = (at + 1) % known.size()) {
        Known& slot = known[at];
        if (slot.type == type) return slot.value;
        if (!slot.type) {
            slot = {type, ask()};
            return slot.value;
        }
    }
    return ask();
}

// `view` as a T, or null when it is not one. T is a class below View, not
// through a virtual base (no class of the component derives virtually).
template <class T>
const T* viewAs(const View& view) {
    bool is = perType<bool>(view, [&view] { return dynamic_cast<const T*>(&view) != nullptr; });
    return is ? static_cast<const T*>(&view) : nullptr;
}

template <class T>
T* viewAs(View& view) {
    return const_cast<T*>(viewAs<T>(static_cast<const View&>(view)));
}

// What a walk of a screen asks of every view, answered with one look: the
// kinds `view` is of, as bits.
enum ViewKindBit : unsigned {
    kindLabel = 1,
    kindButton = 2,
    kindTextField = 4,
    kindNamedByLabel = 8,  // a switch, segmented control or picker: named by the label before it
    kindTableView = 16,
    kindCollectionView = 32,
};
unsigned kindsOf(const View& view);

}  // namespace zidedova::ui
