#pragma once

namespace zidedova::ui {

// The progress overlay: headless, it keeps what it shows for whoever asks.
class ProgressHUD {
public:
    enum class MaskType { none, clear, black, gradient, custom };

    static void show();
    static void dismiss();
    static void setDefaultMaskType(MaskType type);

    static bool isVisible();
    static MaskType defaultMaskType();
    static int showCount();
    static int dismissCount();
    // Back to hidden with zero counts (tests).
    static void reset();
};

}  // namespace zidedova::ui
