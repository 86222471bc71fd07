#pragma once
// Toasts: a small rounded box with a message (and optionally a title and an
// image) that fades in over a host view, stays for a while and fades out. The
// component tells the customer about every failure through showToast(text).
// The kit also shows a centred activity box, can queue toasts so that one is
// visible at a time, and lets the customer tap a toast away. Its state lives
// on the host view (associated objects), as long as the view does.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/Color.h"
#include "zidedova/platform/ui/Font.h"
#include "zidedova/platform/ui/Geometry.h"
#include "zidedova/platform/ui/TextInput.h"

namespace zidedova::ui {
class View;
class Image;
class GestureRecognizer;
}  // namespace zidedova::ui

namespace zidedova {

enum class ToastPosition { top, center, bottom };

class ToastStyle {
public:
    ui::Color backgroundColor = ui::Color::black().withAlphaComponent(0.8);
    ui::Color titleColor = ui::Color::white();
    ui::Color messageColor = ui::Color::white();
    double horizontalPadding = 10;
    double verticalPadding = 10;
    double cornerRadius = 10;
    ui::Font titleFont = ui::Font::boldSystemFont(16);
    ui::Font messageFont = ui::Font::systemFont(16);
    ui::TextAlignment titleAlignment = ui::TextAlignment::left;
    ui::TextAlignment messageAlignment = ui::TextAlignment::left;
    int titleNumberOfLines = 0;
    int messageNumberOfLines = 0;
    bool displayShadow = false;
    ui::Color shadowColor = ui::Color::black();
    double shadowRadius = 6;
    ui::Size shadowOffset{4, 4};
    ui::Size imageSize{80, 80};
    ui::Size activitySize{100, 100};
    double fadeDuration = 0.2;
    ui::Color activityIndicatorColor = ui::Color::white();
    ui::Color activityBackgroundColor = ui::Color::black().withAlphaComponent(0.8);

    // Fractions of the host's size, and the shadow's opacity: kept within 0...1.
    double maxWidthPercentage() const { return maxWidthPercentage_; }
    void setMaxWidthPercentage(double value) { maxWidthPercentage_ = clamp01(value); }
    double maxHeightPercentage() const { return maxHeightPercentage_; }
    void setMaxHeightPercentage(double value) { maxHeightPercentage_ = clamp01(value); }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float value) { shadowOpacity_ = static_cast<float>(clamp01(value)); }

private:
    static double clamp01(double v) { return v > 1 ? 1 : (v < 0 ? 0 : v); }
    double maxWidthPercentage_ = 0.8;
    double maxHeightPercentage_ = 0.8;
    float shadowOpacity_ = 0.8f;
};

// The kit's shared settings; a host may change them, the component does not.
class ToastManager {
public:
    static ToastManager& shared();

    ToastStyle style;
    bool isTapToDismissEnabled = true;
    bool isQueueEnabled = false;
    double duration = 3.0;
    ToastPosition position = ToastPosition::bottom;

private:
    ToastManager() = default;
};

// Receives true when the toast was tapped away, false when it timed out or was hidden.
using ToastCompletion = std::function<void(bool didTap)>;

void makeToast(const std::shared_ptr<ui::View>& host, std::optional<std::string> message, double duration,
               ToastPosition position, std::optional<std::string> title, std::shared_ptr<ui::Image> image,
               const ToastStyle& style, ToastCompletion completion);
void makeToast(const std::shared_ptr<ui::View>& host, std::optional<std::string> message, double duration,
               ui::Point point, std::optional<std::string> title, std::shared_ptr<ui::Image> image,
               const ToastStyle& style, ToastCompletion completion);

// Shows an already built view as a toast.
void showToast(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast, double duration,
               ToastPosition position, ToastCompletion completion);
void showToast(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast, double duration,
               ui::Point point, ToastCompletion completion);

// Why no toast could be built.
enum class ToastError { missingParameters };

// Builds the toast's box for a host; nothing when message, title and image are
// all absent, and then `error` (when given) is missingParameters.
std::shared_ptr<ui::View> toastViewForMessage(const ui::View& host, const std::optional<std::string>& message,
                                              const std::optional<std::string>& title,
                                              const std::shared_ptr<ui::Image>& image, const ToastStyle& style,
                                              ToastError* error = nullptr);

// Dismisses the oldest active toast, if any.
void hideToast(const std::shared_ptr<ui::View>& host);
// Dismisses `toast` if it is active on `host`.
void hideToast(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast);
void hideAllToasts(const std::shared_ptr<ui::View>& host, bool includeActivity, bool clearQueue);
void clearToastQueue(const std::shared_ptr<ui::View>& host);

void makeToastActivity(const std::shared_ptr<ui::View>& host, ToastPosition position);
void makeToastActivity(const std::shared_ptr<ui::View>& host, ui::Point point);
void hideToastActivity(const std::shared_ptr<ui::View>& host);

// Targets of a toast's tap recogniser and of its timer.
void handleToastTapped(const std::shared_ptr<ui::View>& host, ui::GestureRecognizer& recognizer);
void toastTimerDidFinish(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast);

// What the kit keeps on a host view: toasts on screen (oldest first), toasts
// waiting, and the activity box.
std::vector<std::shared_ptr<ui::View>> activeToasts(ui::View& host);
std::vector<std::shared_ptr<ui::View>> queuedToasts(ui::View& host);
std::shared_ptr<ui::View> toastActivityView(ui::View& host);

// Shows `text` as a toast on the application's first window with the shared
// settings. Empty or absent text, or no window, shows nothing. A text already
// on screen is not shown twice: that toast stays, its time counted afresh (a
// text waiting in the queue is not queued again).
void showToast(const std::optional<std::string>& text);

}  // namespace zidedova
