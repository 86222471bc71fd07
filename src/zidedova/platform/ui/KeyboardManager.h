#pragma once

namespace zidedova::ui {

// The keyboard-avoidance manager: headless, so only its settings are kept.
class KeyboardManager {
public:
    static KeyboardManager& shared();
    bool enable = false;
    bool enableAutoToolbar = true;
    bool shouldResignOnTouchOutside = false;

    void reset() { *this = KeyboardManager(); }

private:
    KeyboardManager() = default;
};

}  // namespace zidedova::ui
