#include "zidedova/platform/foundation/SharedState.h"

#include <utility>

namespace zidedova {

namespace {
struct Entry {
    std::string name;
    std::function<void()> reset;
};
std::vector<Entry>& entries() {
    // Never destroyed: objects may still register or reset while statics are torn down.
    static auto* list = new std::vector<Entry>();
    return *list;
}
}  // namespace

bool SharedStateRegistry::add(std::string name, std::function<void()> reset) {
    for (auto& entry : entries()) {
        if (entry.name == name) {
            entry.reset = std::move(reset);
            return true;
        }
    }
    entries().push_back({std::move(name), std::move(reset)});
    return true;
}

std::vector<std::string> SharedStateRegistry::names() {
    std::vector<std::string> result;
    for (const auto& entry : entries()) result.push_back(entry.name);
    return result;
}

void resetSharedState() {
    // By index and on a copy: a reset may use an object for the first time, which registers it.
    for (size_t i = 0; i < entries().size(); ++i) {
        auto reset = entries()[i].reset;
        if (reset) reset();
    }
}

}  // namespace zidedova
