#include "zidedova/platform/foundation/SharedState.h"

#include <mutex>
#include <utility>

namespace zidedova {

namespace {
// Objects register on first use, which may be on any thread a host calls from.
std::mutex entriesMutex;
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
    std::lock_guard lock(entriesMutex);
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
    std::lock_guard lock(entriesMutex);
    std::vector<std::string> result;
    for (const auto& entry : entries()) result.push_back(entry.name);
    return result;
}

void resetSharedState() {
    // By index, on a copy and outside the lock: a reset may use an object for
    // the first time, which registers it.
    for (size_t i = 0;; ++i) {
        std::function<void()> reset;
        {
            std::lock_guard lock(entriesMutex);
            if (i >= entries().size()) break;
            reset = entries()[i].reset;
        }
        if (reset) reset();
    }
}

}  // namespace zidedova
