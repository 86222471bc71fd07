#pragma once
// Storyboards by name, each a set of scenes by identifier. Each subsystem
// registers its scenes' factories by an explicit registration function;
// an unknown storyboard or scene gives nothing.

#include <functional>
#include <memory>
#include <string>

namespace zidedova::ui {

class ViewController;

class Storyboard {
public:
    using SceneFactory = std::function<std::shared_ptr<ViewController>()>;

    explicit Storyboard(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    // Whether any scene of this storyboard is registered.
    bool exists() const;

    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;
    std::shared_ptr<ViewController> instantiateInitialViewController() const;

    static void registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory,
                              bool isInitial = false);
    static void unregisterScene(const std::string& storyboard, const std::string& identifier);
    static bool hasScene(const std::string& storyboard, const std::string& identifier);

private:
    std::string name_;
};

}  // namespace zidedova::ui
