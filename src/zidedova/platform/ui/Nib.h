#pragma once
// Layout files by name. Each subsystem registers a factory per name (by an
// explicit registration function); instantiating builds the file's top-level
// views, connects them to the owner and calls awakeFromNib on every view made.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zidedova::ui {

class Responder;
class View;

class Nib {
public:
    // Builds the top-level views; `owner` (may be null) is the object whose
    // outlets and actions the file connects.
    using Factory = std::function<std::vector<std::shared_ptr<View>>(const std::shared_ptr<Responder>& owner)>;

    explicit Nib(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool exists() const;
    // Nothing when no layout of this name is registered.
    std::vector<std::shared_ptr<View>> instantiate(const std::shared_ptr<Responder>& owner = nullptr) const;

    static void registerNib(const std::string& name, Factory factory);
    static void unregisterNib(const std::string& name);

private:
    std::string name_;
};

}  // namespace zidedova::ui
