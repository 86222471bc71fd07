#pragma once
// For the driver and the screen text: "is this view a T?", asked of every view
// of a screen on each find and rendering. A dynamic_cast compares type names
// along the class tree each time; the answer depends only on the view's
// dynamic type, so it is found once per type and kept.

#include <typeinfo>
#include <unordered_map>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

// `view` as a T, or null when it is not one. T is a class below View (single,
// non-virtual inheritance, as every toolkit class is).
template <class T>
const T* viewAs(const View& view) {
    thread_local std::unordered_map<const std::type_info*, bool> known;
    const std::type_info* type = &typeid(view);
    auto it = known.find(type);
    if (it == known.end()) it = known.emplace(type, dynamic_cast<const T*>(&view) != nullptr).first;
    return it->second ? static_cast<const T*>(&view) : nullptr;
}

template <class T>
T* viewAs(View& view) {
    return const_cast<T*>(viewAs<T>(static_cast<const View&>(view)));
}

}  // namespace zidedova::ui
