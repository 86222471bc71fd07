#pragma once

namespace zidedova {

// Shows and hides the progress overlay.
class Loader {
public:
    static Loader& shared();
    void show();
    void hide();

private:
    Loader() = default;
};

}  // namespace zidedova
