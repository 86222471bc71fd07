#pragma once
#include <memory>
#include <optional>
#include <string>

namespace zidedova::ui {

class View;

// The progress overlay: headless, it keeps what it shows for whoever asks.
class ProgressHUD {
public:
    enum class MaskType { none, clear, black, gradient, custom };

    static void show();
    static void show(const std::string& status);
    // Shows the overlay over everything but `uncovered` and what it holds (a
    // screen's way out, say), which a person can still reach while waiting.
    // Any other show or dismissal covers it again.
    static void show(const std::shared_ptr<View>& uncovered);
    static void dismiss();
    // Dismisses once `delay` seconds have passed on the main queue's clock.
    static void dismiss(double delay);
    static void setDefaultMaskType(MaskType type);

    static bool isVisible();
    // What the overlay leaves uncovered; none when it covers everything.
    static std::shared_ptr<View> uncovered();
    static const std::optional<std::string>& status();
    static MaskType defaultMaskType();
    static int showCount();
    static int dismissCount();
    // Back to hidden with zero counts (tests).
    static void reset();
};

}  // namespace zidedova::ui
