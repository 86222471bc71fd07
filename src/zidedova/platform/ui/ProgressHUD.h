#pragma once
#include <optional>
#include <string>

namespace zidedova::ui {

// The progress overlay: headless, it keeps what it shows for whoever asks.
class ProgressHUD {
public:
    enum class MaskType { none, clear, black, gradient, custom };

    static void show();
    static void show(const std::string& status);
    static void dismiss();
    // Dismisses once `delay` seconds have passed on the main queue's clock.
    static void dismiss(double delay);
    static void setDefaultMaskType(MaskType type);

    static bool isVisible();
    static const std::optional<std::string>& status();
    static MaskType defaultMaskType();
    static int showCount();
    static int dismissCount();
    // Back to hidden with zero counts (tests).
    static void reset();
};

}  // namespace zidedova::ui
