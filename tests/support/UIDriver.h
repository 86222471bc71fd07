#pragma once
// Drives headless screens as a person would: taps, typing through the field's
// delegate, rows, alerts, touches; and reads what is shown: the top
// controller, cells, toasts, the progress overlay, the pasteboard and the
// addresses opened.
//
// A UIDriver owns the test's main-queue pump (manual clock) and resets the
// toolkit's shared state (windows, pasteboard, overlay, image cache, location
// provider) when it starts and ends. Use it instead of a separate pump.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/AlertController.h"
#include "zidedova/platform/ui/CollectionView.h"
#include "zidedova/platform/ui/Control.h"
#include "zidedova/platform/ui/TableView.h"
#include "zidedova/platform/ui/TextField.h"
#include "zidedova/platform/ui/ViewController.h"
#include "zidedova/platform/ui/WebView.h"
#include "zidedova/platform/ui/Window.h"
#include "tests/support/MainQueuePump.h"

namespace zidedova::test {

// A web engine a test steers by hand: each call reports one step to the web
// view (and so to its navigation delegate).
class ManualWebEngine : public ui::WebViewEngine {
public:
    void load(ui::WebView& web, const ui::URLRequest& request) override;
    // The web view goes to `url` (policy question, then provisional start).
    bool navigate(const std::string& url);
    // The current navigation is redirected to `url`.
    bool redirect(const std::string& url);
    // The page arrives (commit, finish).
    void finish();
    void failProvisional(const std::string& message = "failed");
    const std::vector<ui::URLRequest>& requests() const { return requests_; }

private:
    bool hop(const std::string& url, bool isRedirect);
    std::weak_ptr<ui::View> web_;
    std::shared_ptr<ui::WebNavigation> current_;
    std::vector<ui::URLRequest> requests_;
};

class UIDriver {
public:
    UIDriver();
    ~UIDriver();
    UIDriver(const UIDriver&) = delete;
    UIDriver& operator=(const UIDriver&) = delete;

    MainQueuePump& pump() { return pump_; }
    size_t drain() { return pump_.drain(); }
    void advance(double seconds) { pump_.advance(seconds); }

    // Puts `root` in a new key window and lets it appear.
    std::shared_ptr<ui::Window> show(std::shared_ptr<ui::ViewController> root);
    std::shared_ptr<ui::Window> window() const;

    // Taps a control as a person would; false when it is hidden, disabled or
    // does not take touches. Pending main-queue work runs afterwards.
    bool tap(const std::shared_ptr<ui::Control>& control);
    // Taps a view's tap gesture recognisers; false when none recognised.
    bool tapGesture(const std::shared_ptr<ui::View>& view);
    // Touches `view` at `point` (its coordinates): the deepest view there gets
    // the touch, which travels up the responder chain.
    bool touch(const std::shared_ptr<ui::View>& view, ui::Point point);
    bool tapRow(ui::TableView& table, ui::IndexPath indexPath);
    bool tapItem(ui::CollectionView& collection, ui::IndexPath indexPath);
    // Swipe-to-delete and confirm.
    bool deleteRow(ui::TableView& table, ui::IndexPath indexPath);
    void prefetchRows(ui::TableView& table, const std::vector<ui::IndexPath>& indexPaths);

    // Typing: each character goes through the field's delegate. The field
    // starts editing first if it is not. Returns how many were accepted.
    int type(const std::shared_ptr<ui::TextField>& field, const std::string& text);
    // One change with the whole text (a paste).
    bool paste(const std::shared_ptr<ui::TextField>& field, const std::string& text);
    int deleteBackward(const std::shared_ptr<ui::TextField>& field, int times = 1);
    void select(const std::shared_ptr<ui::TextField>& field, int64_t start, int64_t length = 0);
    void endEditing(const std::shared_ptr<ui::View>& view);

    // The controller on top: the key window's root, followed through what it presents.
    std::shared_ptr<ui::ViewController> topViewController() const;
    template <class T>
    std::shared_ptr<T> top() const {
        return std::dynamic_pointer_cast<T>(topViewController());
    }
    std::shared_ptr<ui::AlertController> alert() const { return top<ui::AlertController>(); }
    std::vector<std::string> alertActionTitles() const;
    // Fills the alert's fields with `texts` (by typing) and taps action `index`.
    bool answerAlert(size_t index, const std::vector<std::string>& texts = {});

    // Every materialised cell of the table, in order.
    std::vector<std::shared_ptr<ui::TableViewCell>> cells(ui::TableView& table);
    template <class T>
    std::shared_ptr<T> cell(ui::TableView& table, ui::IndexPath indexPath) {
        return std::dynamic_pointer_cast<T>(table.cellForRow(indexPath));
    }

    // Toasts: views put on the first window that belong to no controller; the
    // text of each is its last label's.
    std::vector<std::string> toasts() const;
    std::optional<std::string> lastToast() const;
    bool progressVisible() const;
    std::optional<std::string> pasteboard() const;
    const std::vector<std::string>& openedURLs() const;

    // Not hidden, not transparent, and taking touches, up to its root.
    static bool isReachable(const ui::View& view);

private:
    static void resetToolkit();
    MainQueuePump pump_;
};

}  // namespace zidedova::test
