#include "zidedova/platform/ui/Storyboard.h"

#include <map>

#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {

namespace {
struct Board {
    std::map<std::string, Storyboard::SceneFactory> scenes;
    std::string initial;
};
std::map<std::string, Board>& boards() {
    static std::map<std::string, Board> registry;
    return registry;
}
}  // namespace

bool Storyboard::exists() const {
    auto it = boards().find(name_);
    return it != boards().end() && !it->second.scenes.empty();
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
    auto board = boards().find(name_);
    if (board == boards().end()) return nullptr;
    auto scene = board->second.scenes.find(identifier);
    if (scene == board->second.scenes.end() || !scene->second) return nullptr;
    auto factory = scene->second;
    return factory();
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const {
    auto board = boards().find(name_);
    if (board == boards().end() || board->second.initial.empty()) return nullptr;
    return instantiateViewController(board->second.initial);
}

void Storyboard::registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory,
                               bool isInitial) {
    auto& board = boards()[storyboard];
    board.scenes[identifier] = std::move(factory);
    if (isInitial) board.initial = identifier;
}

void Storyboard::unregisterScene(const std::string& storyboard, const std::string& identifier) {
    auto board = boards().find(storyboard);
    if (board == boards().end()) return;
    board->second.scenes.erase(identifier);
    if (board->second.initial == identifier) board->second.initial.clear();
}

bool Storyboard::hasScene(const std::string& storyboard, const std::string& identifier) {
    auto board = boards().find(storyboard);
    return board != boards().end() && board->second.scenes.count(identifier) > 0;
}

}  // namespace zidedova::ui
