#pragma once

#include <memory>

namespace zidedova {

namespace ui {
class View;
}

// Shows and hides the progress overlay.
class Loader {
public:
    static Loader& shared();
    void show();
    // Leaves `uncovered` within reach (a way out while nothing moves money).
    void show(const std::shared_ptr<ui::View>& uncovered);
    void hide();

private:
    Loader() = default;
};

}  // namespace zidedova
