/*
 * Builds toast boxes and drives their life on a host view. present fades a toast in and only then
 * starts its timer. The timer, a tap or a hide call all end in dismiss, which fades the toast out,
 * takes it off the host's active list, runs its completion and presents the front queued toast, if
 * any. The per-host lists and the activity box are associated objects on the host, while the
 * timer, completion, queue placement and message are stored on each toast. The ToastStyle passed
 * to makeToast shapes only the box: fade timing and the padding used for positions come from the
 * shared manager's style.
 */
#include "zidedova/ui-kit/Toast.h"

#include <algorithm>
#include <any>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/ActivityIndicatorView.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/GestureRecognizer.h"
#include "zidedova/platform/ui/ImageView.h"
#include "zidedova/platform/ui/Label.h"
#include "zidedova/platform/ui/View.h"
#include "zidedova/platform/ui/Window.h"

namespace zidedova {

namespace {

// Keys of the state kept on views; each is the address of its own variable.
char timerKey = 0;
char durationKey = 0;
char pointKey = 0;
char completionKey = 0;
char dismissingKey = 0;
// This key and the next two are kept on the host view; the timer, duration, point, completion,
// dismissing and message keys are kept on each toast.
char activeToastsKey = 0;
char activityViewKey = 0;
char queueKey = 0;
char messageKey = 0;

using ToastList = std::vector<std::shared_ptr<ui::View>>;

// Stored on the toast through a shared_ptr and read back under exactly that type.
struct ToastCompletionWrapper {
    ToastCompletion completion;
};

// Finds a value only if it was stored as exactly T: std::any_cast on a pointer gives null for any
// other type, so a key stored as a double and read as a float finds nothing.
template <class T>
T* associated(ui::View& view, const void* key) {
    auto* value = view.associatedObject(key);
    return value ? std::any_cast<T>(value) : nullptr;
}

// The two lists are made empty, and kept, the first time they are read.
ToastList& toastList(ui::View& host, const void* key) {
    // The list is kept behind a shared_ptr so the returned reference stays valid while the host
    // holds it. Any first read creates it, so even activeToasts leaves an empty list behind.
    if (auto* list = associated<std::shared_ptr<ToastList>>(host, key)) return **list;
    auto list = std::make_shared<ToastList>();
    host.setAssociatedObject(key, list);
    return *list;
}

bool contains(const ToastList& list, const std::shared_ptr<ui::View>& toast) {
    return std::find(list.begin(), list.end(), toast) != list.end();
}

// Example at the top: toast height 60, padding 10 and a top inset of 47 give y = 30 + 10 + 47 =
// 87, so the toast's top edge is 10 below the inset.
ui::Point centerPoint(ToastPosition position, double height, const ui::View& host) {
    double padding = ToastManager::shared().style.verticalPadding;
    auto insets = host.safeAreaInsets();
    auto bounds = host.bounds();
    switch (position) {
    case ToastPosition::top:
        return {bounds.width() / 2, height / 2 + padding + insets.top};
    case ToastPosition::center:
        return {bounds.width() / 2, bounds.height() / 2};
    case ToastPosition::bottom:
        break;
    }
    // Bottom: host height 844, toast height 60, padding 10 and a bottom inset of 34 give y = 844 −
    // 30 − 44 = 770.
    return {bounds.width() / 2, bounds.height() - height / 2 - (padding + insets.bottom)};
}

void startTimer(const std::weak_ptr<ui::View>& weakHost, const std::shared_ptr<ui::View>& toast, double duration) {
    std::weak_ptr<ui::View> weakToast = toast;
    // Held weakly: the toast holds its timer.
    auto timer = dispatch::Timer::scheduledTimer(duration, [weakHost, weakToast] {
        auto host = weakHost.lock();
        auto toast = weakToast.lock();
        // Nothing happens if either is gone; toastTimerDidFinish also checks that the toast is
        // still active.
        if (host && toast) toastTimerDidFinish(host, toast);
    });
    toast->setAssociatedObject(&timerKey, timer);
}

void present(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast, double duration,
             ui::Point point) {
    // Starts invisible; the fade-in below raises alpha to 1.
    toast->setCenter(point);
    toast->setAlpha(0);
    std::weak_ptr<ui::View> weakHost = host;
    std::weak_ptr<ui::View> weakToast = toast;
    // Read at presentation time, so a toast shown while tap-to-dismiss is off never gets a
    // recogniser, even if the setting is turned on later.
    if (ToastManager::shared().isTapToDismissEnabled) {
        auto recognizer = std::make_shared<ui::TapGestureRecognizer>([weakHost](ui::GestureRecognizer& tap) {
            if (auto host = weakHost.lock()) handleToastTapped(host, tap);
        });
        toast->addGestureRecognizer(recognizer);
        toast->setUserInteractionEnabled(true);
        toast->setExclusiveTouch(true);
    }
    // Listed as active before it is shown, so a showToast arriving during the fade-in already
    // queues behind it when queueing is on.
    toastList(*host, &activeToastsKey).push_back(toast);
    host->addSubview(toast);
    ui::View::animate(
        ToastManager::shared().style.fadeDuration, 0, ui::curveEaseOut | ui::allowUserInteraction,
        [toast] { toast->setAlpha(1); },
        [weakHost, weakToast, duration](bool) {
            if (auto toast = weakToast.lock()) startTimer(weakHost, toast, duration);
        });
}

void dismiss(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast, bool fromTap) {
    // A toast already fading out is not dismissed again, so its completion runs once.
    if (toast->associatedObject(&dismissingKey)) return;
    // Only the key's presence matters. Both this guard and the repeat check in showToast(text)
    // test presence, not the stored value.
    toast->setAssociatedObject(&dismissingKey, true);
    // Stops a pending timer so it cannot fire during or after the fade-out.
    if (auto* timer = associated<std::shared_ptr<dispatch::Timer>>(*toast, &timerKey)) (*timer)->invalidate();
    std::weak_ptr<ui::View> weakHost = host;
    ui::View::animate(
        ToastManager::shared().style.fadeDuration, 0, ui::curveEaseIn | ui::beginFromCurrentState,
        [toast] { toast->setAlpha(0); },
        [weakHost, toast, fromTap](bool) {
            toast->removeFromSuperview();
            // The timer and dismissing marks are cleared, so a toast view shown again starts
            // fresh. Its completion and message keys stay.
            toast->removeAssociatedObject(&timerKey);
            toast->removeAssociatedObject(&dismissingKey);
            auto host = weakHost.lock();
            // Without a host, the toast still leaves the screen and its completion still runs, but
            // no queued toast follows.
            if (host) {
                auto& active = toastList(*host, &activeToastsKey);
                active.erase(std::remove(active.begin(), active.end(), toast), active.end());
            }
            if (auto* wrapper = associated<std::shared_ptr<ToastCompletionWrapper>>(*toast, &completionKey)) {
                auto completion = (*wrapper)->completion;
                // Gets true only when the toast was tapped away.
                if (completion) completion(fromTap);
            }
            if (!host) return;
            auto& queue = toastList(*host, &queueKey);
            if (queue.empty()) return;
            // The oldest queued toast comes first: showToast appends to the queue and this takes
            // from the front.
            auto next = queue.front();
            auto* duration = associated<double>(*next, &durationKey);
            auto* point = associated<ui::Point>(*next, &pointKey);
            // Only entries carrying both values are presented, and showToast stores both on every
            // toast it queues.
            if (!duration || !point) return;
            queue.erase(queue.begin());
            // The next toast becomes active here, so queued toasts appear one after another.
            present(host, next, *duration, *point);
        });
}

// Uses the shared manager's style. Unlike the toast box, its shadow uses style.shadowColor.
std::shared_ptr<ui::View> makeActivityView() {
    const auto& style = ToastManager::shared().style;
    auto box = ui::make<ui::View>(ui::Rect(0, 0, style.activitySize.width, style.activitySize.height));
    box->setBackgroundColor(style.activityBackgroundColor);
    box->setAutoresizingMask(ui::flexibleLeftMargin | ui::flexibleRightMargin | ui::flexibleTopMargin |
                             ui::flexibleBottomMargin);
    box->layer().cornerRadius = style.cornerRadius;
    if (style.displayShadow) {
        box->layer().shadowColor = style.shadowColor;
        box->layer().shadowOpacity = style.shadowOpacity();
        box->layer().shadowRadius = style.shadowRadius;
        box->layer().shadowOffset = style.shadowOffset;
    }
    auto indicator = ui::make<ui::ActivityIndicatorView>(ui::ActivityIndicatorView::Style::whiteLarge);
    // Centred in the box: with the default activitySize of 100×100, the indicator's centre is (50,
    // 50).
    indicator->setCenter({box->bounds().width() / 2, box->bounds().height() / 2});
    indicator->setColor(style.activityIndicatorColor);
    box->addSubview(indicator);
    indicator->startAnimating();
    return box;
}

void showActivity(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& box, ui::Point point) {
    box->setAlpha(0);
    box->setCenter(point);
    // Stored before the fade-in, so a second makeToastActivity during the animation sees the box
    // and returns.
    host->setAssociatedObject(&activityViewKey, box);
    host->addSubview(box);
    ui::View::animate(ToastManager::shared().style.fadeDuration, 0, ui::curveEaseOut, [box] { box->setAlpha(1); });
}

}  // namespace

ToastManager& ToastManager::shared() {
    static ToastManager* manager = [] {
        // The registered closure replaces the shared settings with a default-built manager.
        SharedStateRegistry::add("ToastManager", [] { *manager = ToastManager(); });
        return new ToastManager();  // lives for the process
    }();
    return *manager;
}

std::shared_ptr<ui::View> toastViewForMessage(const ui::View& host, const std::optional<std::string>& message,
                                              const std::optional<std::string>& title,
                                              const std::shared_ptr<ui::Image>& image, const ToastStyle& style,
                                              ToastError* error) {
    // Any one of message, title or image is enough to build a box.
    if (!message && !title && !image) {
        if (error) *error = ToastError::missingParameters;
        return nullptr;
    }
    const double width = host.bounds().width();
    const double height = host.bounds().height();

    auto wrapper = ui::make<ui::View>();
    wrapper->setBackgroundColor(style.backgroundColor);
    wrapper->setAutoresizingMask(ui::flexibleLeftMargin | ui::flexibleRightMargin | ui::flexibleTopMargin |
                                 ui::flexibleBottomMargin);
    wrapper->layer().cornerRadius = style.cornerRadius;
    if (style.displayShadow) {
        wrapper->layer().shadowColor = ui::Color::black();
        wrapper->layer().shadowOpacity = style.shadowOpacity();
        wrapper->layer().shadowRadius = style.shadowRadius;
        wrapper->layer().shadowOffset = style.shadowOffset;
    }

    std::shared_ptr<ui::ImageView> imageView;
    ui::Rect imageRect;
    if (image) {
        imageView = ui::make<ui::ImageView>(image);
        imageView->setContentMode(ui::ContentMode::scaleAspectFit);
        imageView->setFrame(
            ui::Rect(style.horizontalPadding, style.verticalPadding, style.imageSize.width, style.imageSize.height));
        // The labels are laid out from imageRect, starting one padding to its right.
        imageRect = ui::Rect(imageView->frame().origin, imageView->bounds().size);
    }

    // The labels' limit is the chosen fraction of the host's width minus the image's width, and
    // the fraction of its height. For example, width 390 × 0.8 = 312, minus an 80-wide image,
    // gives 232.
    const ui::Size maxSize{width * style.maxWidthPercentage() - imageRect.width(),
                           height * style.maxHeightPercentage()};

    std::shared_ptr<ui::Label> titleLabel;
    if (title) {
        titleLabel = ui::make<ui::Label>();
        titleLabel->setNumberOfLines(style.titleNumberOfLines);
        titleLabel->setFont(style.titleFont);
        titleLabel->setTextAlignment(style.titleAlignment);
        titleLabel->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
        titleLabel->setTextColor(style.titleColor);
        titleLabel->setBackgroundColor(ui::Color::clear());
        titleLabel->setText(*title);
        // The title is sized to fit the limit but, unlike the message, is not clamped to it.
        auto size = titleLabel->sizeThatFits(maxSize);
        titleLabel->setFrame(ui::Rect(0, 0, size.width, size.height));
    }

    std::shared_ptr<ui::Label> messageLabel;
    if (message) {
        messageLabel = ui::make<ui::Label>();
        messageLabel->setText(*message);
        messageLabel->setNumberOfLines(style.messageNumberOfLines);
        messageLabel->setFont(style.messageFont);
        messageLabel->setTextAlignment(style.messageAlignment);
        messageLabel->setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
        messageLabel->setTextColor(style.messageColor);
        messageLabel->setBackgroundColor(ui::Color::clear());
        auto size = messageLabel->sizeThatFits(maxSize);
        // Clamped, so a message reported larger than the limit is cut to it and truncated at its
        // tail.
        messageLabel->setFrame(
            ui::Rect(0, 0, std::min(size.width, maxSize.width), std::min(size.height, maxSize.height)));
    }

    ui::Rect titleRect;
    if (titleLabel) {
        titleRect = ui::Rect(imageRect.minX() + imageRect.width() + style.horizontalPadding, style.verticalPadding,
                             titleLabel->bounds().width(), titleLabel->bounds().height());
    }
    ui::Rect messageRect;
    if (messageLabel) {
        messageRect = ui::Rect(imageRect.minX() + imageRect.width() + style.horizontalPadding,
                               titleRect.minY() + titleRect.height() + style.verticalPadding,
                               messageLabel->bounds().width(), messageLabel->bounds().height());
    }
    // Example: padding 10, image 80×80 at (10, 10), title 150×20 and message 200×40. The title
    // sits at (100, 10) and the message at (100, 40). This gives longerWidth 200 and longerX 100.
    const double longerWidth = std::max(titleRect.width(), messageRect.width());
    const double longerX = std::max(titleRect.minX(), messageRect.minX());
    // For the same example, the width is max(80 + 20, 100 + 200 + 10) = 310 and the height is
    // max(40 + 40 + 10, 80 + 20) = 100.
    const double wrapperWidth =
        std::max(imageRect.width() + style.horizontalPadding * 2, longerX + longerWidth + style.horizontalPadding);
    const double wrapperHeight = std::max(messageRect.minY() + messageRect.height() + style.verticalPadding,
                                          imageRect.height() + style.verticalPadding * 2);
    wrapper->setFrame(ui::Rect(0, 0, wrapperWidth, wrapperHeight));

    if (titleLabel) {
        // Both labels are widened to the wider of the two, so their alignments act across the same
        // width.
        titleLabel->setFrame(ui::Rect(titleRect.minX(), titleRect.minY(), longerWidth, titleRect.height()));
        wrapper->addSubview(titleLabel);
    }
    if (messageLabel) {
        messageLabel->setFrame(ui::Rect(messageRect.minX(), messageRect.minY(), longerWidth, messageRect.height()));
        wrapper->addSubview(messageLabel);
    }
    if (imageView) wrapper->addSubview(imageView);
    return wrapper;
}

void makeToast(const std::shared_ptr<ui::View>& host, std::optional<std::string> message, double duration,
               ToastPosition position, std::optional<std::string> title, std::shared_ptr<ui::Image> image,
               const ToastStyle& style, ToastCompletion completion) {
    auto toast = toastViewForMessage(*host, message, title, image, style);
    // Only the case of message, title and image all absent reaches here; the text is printed and
    // nothing is shown.
    if (!toast) {
        console::print("Error: message, title, and image are all nil");
        return;
    }
    showToast(host, toast, duration, position, std::move(completion));
}

void makeToast(const std::shared_ptr<ui::View>& host, std::optional<std::string> message, double duration,
               ui::Point point, std::optional<std::string> title, std::shared_ptr<ui::Image> image,
               const ToastStyle& style, ToastCompletion completion) {
    auto toast = toastViewForMessage(*host, message, title, image, style);
    if (!toast) {
        console::print("Error: message, title, and image cannot all be nil");
        return;
    }
    showToast(host, toast, duration, point, std::move(completion));
}

void showToast(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast, double duration,
               ToastPosition position, ToastCompletion completion) {
    // The centre comes from the toast's own height, so its edge keeps the padding and safe-area
    // inset away from the host's edge.
    showToast(host, toast, duration, centerPoint(position, toast->bounds().height(), *host), std::move(completion));
}

void showToast(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast, double duration,
               ui::Point point, ToastCompletion completion) {
    // The completion is stored first, so a queued toast keeps it until it is finally dismissed.
    toast->setAssociatedObject(&completionKey,
                               std::make_shared<ToastCompletionWrapper>(ToastCompletionWrapper{std::move(completion)}));
    // A toast is queued only when queueing is on and this host already has an active toast. A
    // toast that is fading out still counts as active until its fade ends.
    if (ToastManager::shared().isQueueEnabled && !toastList(*host, &activeToastsKey).empty()) {
        toast->setAssociatedObject(&durationKey, duration);
        toast->setAssociatedObject(&pointKey, point);
        toastList(*host, &queueKey).push_back(toast);
        return;
    }
    present(host, toast, duration, point);
}

void hideToast(const std::shared_ptr<ui::View>& host) {
    auto& active = toastList(*host, &activeToastsKey);
    if (active.empty()) return;
    // The front entry is the oldest, because present appends to the active list.
    hideToast(host, active.front());
}

void hideToast(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast) {
    // A toast not active on this host is ignored; one already fading out is stopped by dismiss's
    // own guard.
    if (!toast || !contains(toastList(*host, &activeToastsKey), toast)) return;
    dismiss(host, toast, false);
}

void hideAllToasts(const std::shared_ptr<ui::View>& host, bool includeActivity, bool clearQueue) {
    if (clearQueue) clearToastQueue(host);
    // Works on a copy and re-checks each toast against the live list, so changes to the list while
    // dismissing cannot upset the loop.
    auto snapshot = toastList(*host, &activeToastsKey);
    for (const auto& toast : snapshot) {
        // Unless the queue was cleared first, each dismissal ends by presenting a queued toast, so
        // queued toasts still appear after this call.
        if (contains(toastList(*host, &activeToastsKey), toast)) dismiss(host, toast, false);
    }
    if (includeActivity) hideToastActivity(host);
}

void clearToastQueue(const std::shared_ptr<ui::View>& host) { toastList(*host, &queueKey).clear(); }

void makeToastActivity(const std::shared_ptr<ui::View>& host, ToastPosition position) {
    // Only one activity box per host; a call while one exists, even one that is fading out, does
    // nothing.
    if (toastActivityView(*host)) return;
    auto box = makeActivityView();
    showActivity(host, box, centerPoint(position, box->bounds().height(), *host));
}

void makeToastActivity(const std::shared_ptr<ui::View>& host, ui::Point point) {
    if (toastActivityView(*host)) return;
    showActivity(host, makeActivityView(), point);
}

void hideToastActivity(const std::shared_ptr<ui::View>& host) {
    auto box = toastActivityView(*host);
    if (!box) return;
    // The key stays set until the fade-out ends, so toastActivityView still returns this box
    // meanwhile.
    std::weak_ptr<ui::View> weakHost = host;
    ui::View::animate(
        ToastManager::shared().style.fadeDuration, 0, ui::curveEaseIn | ui::beginFromCurrentState,
        [box] { box->setAlpha(0); },
        [weakHost, box](bool) {
            box->removeFromSuperview();
            if (auto host = weakHost.lock()) {
                // Only this box is forgotten; if the key now names another box, that box is kept.
                if (toastActivityView(*host) == box) host->removeAssociatedObject(&activityViewKey);
            }
        });
}

void handleToastTapped(const std::shared_ptr<ui::View>& host, ui::GestureRecognizer& recognizer) {
    // The recogniser's view is the toast it was added to, and a tap passes true to the completion.
    if (auto toast = recognizer.view()) dismiss(host, toast, true);
}

void toastTimerDidFinish(const std::shared_ptr<ui::View>& host, const std::shared_ptr<ui::View>& toast) {
    // A toast that is no longer active on this host is left alone.
    if (contains(toastList(*host, &activeToastsKey), toast)) dismiss(host, toast, false);
}

// Both return copies, so changing the result does not affect what the kit keeps.
std::vector<std::shared_ptr<ui::View>> activeToasts(ui::View& host) { return toastList(host, &activeToastsKey); }
std::vector<std::shared_ptr<ui::View>> queuedToasts(ui::View& host) { return toastList(host, &queueKey); }

std::shared_ptr<ui::View> toastActivityView(ui::View& host) {
    auto* box = associated<std::shared_ptr<ui::View>>(host, &activityViewKey);
    return box ? *box : nullptr;
}

void showToast(const std::optional<std::string>& text) {
    if (!text || text->empty()) return;
    const auto& windows = ui::Application::shared().windows();
    if (windows.empty()) return;
    // Only the first window is used, even when more are shown.
    std::shared_ptr<ui::View> window = windows.front();
    auto& manager = ToastManager::shared();
    // The same refusal met again (a key held down, each digit past a limit)
    // is one message to read: the one on screen stays longer instead.
    for (const auto& toast : toastList(*window, &activeToastsKey)) {
        auto* message = associated<std::string>(*toast, &messageKey);
        // A matching toast that is already fading out does not count, so the same text then gets a
        // new toast.
        if (!message || *message != *text || toast->associatedObject(&dismissingKey)) continue;
        // Still fading in, it has no timer yet and gets a whole one when shown.
        if (auto* timer = associated<std::shared_ptr<dispatch::Timer>>(*toast, &timerKey)) {
            (*timer)->invalidate();
            // The restart uses the shared duration as it is now.
            startTimer(window, toast, manager.duration);
        }
        return;
    }
    for (const auto& toast : toastList(*window, &queueKey)) {
        auto* message = associated<std::string>(*toast, &messageKey);
        if (message && *message == *text) return;
    }
    auto toast = toastViewForMessage(*window, *text, std::nullopt, nullptr, manager.style);
    if (!toast) return;
    // The text is kept on the toast so later calls can find it in either list.
    toast->setAssociatedObject(&messageKey, *text);
    // Goes through the same queue check as any toast, with the shared duration and position and no
    // completion.
    showToast(window, toast, manager.duration, manager.position, nullptr);
}

}  // namespace zidedova
