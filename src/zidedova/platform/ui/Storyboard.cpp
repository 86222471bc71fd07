/*
 * Keeps a process-wide registry from storyboard name to its scene factories and initial scene, and
 * guards every read and write with one mutex. Lookups copy what they need under the lock and
 * release it before running a factory, so a factory may itself use the registry. Registering the
 * same identifier again replaces its factory, and the last scene registered as initial becomes the
 * initial one.
 */
#include "zidedova/platform/ui/Storyboard.h"

#include <map>
#include <mutex>

#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {

namespace {
struct Board {
    std::map<std::string, Storyboard::SceneFactory> scenes;
    std::string initial;
};
// The component registers its scenes on the first use of its entry object,
// which a host may make on any thread while its UI thread makes screens.
std::mutex storyboardsMutex;
std::map<std::string, Board>& boards() {
    // A function-local static, so the map is built on first use, whichever caller comes first.
    static std::map<std::string, Board> registry;
    return registry;
}
}  // namespace

bool Storyboard::exists() const {
    std::lock_guard lock(storyboardsMutex);
    auto it = boards().find(name_);
    // A board whose scenes were all unregistered still has an entry, but counts as absent here.
    return it != boards().end() && !it->second.scenes.empty();
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
    SceneFactory factory;
    {
        std::lock_guard lock(storyboardsMutex);
        auto board = boards().find(name_);
        if (board == boards().end()) return nullptr;
        auto scene = board->second.scenes.find(identifier);
        // A registered but empty factory gives null, the same as an unknown identifier.
        if (scene == board->second.scenes.end() || !scene->second) return nullptr;
        factory = scene->second;
    }
    return factory();  // outside the lock: a scene may make others
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const {
    std::string initial;
    {
        std::lock_guard lock(storyboardsMutex);
        auto board = boards().find(name_);
        if (board == boards().end() || board->second.initial.empty()) return nullptr;
        // Only the name is copied; the lock must be dropped before the next call, which takes the
        // same non-recursive mutex again.
        initial = board->second.initial;
    }
    return instantiateViewController(initial);
}

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory,
                               bool isInitial) {
    std::lock_guard lock(storyboardsMutex);
    auto& board = boards()[storyboard];
    board.scenes[identifier] = std::move(factory);
    if (isInitial) board.initial = identifier;
}

void Storyboard::unregisterScene(const std::string& storyboard, const std::string& identifier) {
    std::lock_guard lock(storyboardsMutex);
    auto board = boards().find(storyboard);
    if (board == boards().end()) return;
    board->second.scenes.erase(identifier);
    if (board->second.initial == identifier) board->second.initial.clear();
}

bool Storyboard::hasScene(const std::string& storyboard, const std::string& identifier) {
    std::lock_guard lock(storyboardsMutex);
    auto board = boards().find(storyboard);
    return board != boards().end() && board->second.scenes.count(identifier) > 0;
}

}  // namespace zidedova::ui
