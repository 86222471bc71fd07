#include "zidedova/platform/ui/Nib.h"

#include <map>

#include "zidedova/platform/ui/View.h"

namespace zidedova::ui {

namespace {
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

bool Nib::exists() const { return registry().count(name_) > 0; }

std::vector<std::shared_ptr<View>> Nib::instantiate(const std::shared_ptr<Responder>& owner) const {
    auto it = registry().find(name_);
    if (it == registry().end() || !it->second) return {};
    auto factory = it->second;  // a factory may register more layouts
    auto views = factory(owner);
    for (auto& view : views) {
        if (view) awakeTree(view);
    }
    return views;
}

void Nib::registerNib(const std::string& name, Factory factory) { registry()[name] = std::move(factory); }

void Nib::unregisterNib(const std::string& name) { registry().erase(name); }

}  // namespace zidedova::ui
