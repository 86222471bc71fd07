#include "zidedova/platform/ui/Nib.h"

#include <map>
#include <mutex>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

namespace {
// Filled on the first use of the component's entry object, on whichever thread makes it.
std::mutex nibsMutex;
std::map<std::string, Nib::Factory>& registry() {
    static std::map<std::string, Nib::Factory> nibs;
    return nibs;
}

void awakeTree(const std::shared_ptr<View>& view) {
    auto children = view->subviews();
    for (auto& child : children) awakeTree(child);
    view->awakeFromNib();
}
}  // namespace

bool Nib::exists() const {
    std::lock_guard lock(nibsMutex);
    return registry().count(name_) > 0;
}

std::vector<std::shared_ptr<View>> Nib::instantiate(const std::shared_ptr<Responder>& owner) const {
    Factory factory;
    {
        std::lock_guard lock(nibsMutex);
        auto it = registry().find(name_);
        if (it == registry().end() || !it->second) return {};
        factory = it->second;  // called outside the lock: a factory may register more layouts
    }
    auto views = factory(owner);
    for (auto& view : views) {
        if (view) awakeTree(view);
    }
    return views;
}

void Nib::registerNib(const std::string& name, Factory factory) {
    std::lock_guard lock(nibsMutex);
    registry()[name] = std::move(factory);
}

void Nib::unregisterNib(const std::string& name) {
    std::lock_guard lock(nibsMutex);
    registry().erase(name);
}

}  // namespace zidedova::ui
