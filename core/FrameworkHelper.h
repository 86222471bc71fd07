#pragma once
// The component's public entry object, kept for the life of the process.

#include <memory>

namespace zidedova::ui {
class ViewController;
}

namespace zidedova {

class FrameworkHelper {
public:
    static FrameworkHelper& shared();

    // The view controller over which the component presents (the host's, or
    // the customer-input screen once it is shown). Dismissing it closes
    // everything the component presented above it.
    std::shared_ptr<ui::ViewController> baseController;

private:
    FrameworkHelper() = default;
};

}  // namespace zidedova
