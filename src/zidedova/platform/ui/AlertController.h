#pragma once
// An alert or action sheet: a title, a message, actions in order and text
// fields. A person answers it by tapping one action: the alert closes, then
// that action's handler runs.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {

class TextField;

class AlertAction {
public:
    enum class Style { defaultStyle, cancel, destructive };
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::optional<std::string> title, Style style, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    static std::shared_ptr<AlertAction> create(std::optional<std::string> title, Style style, Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    const std::optional<std::string>& title() const { return title_; }
    Style style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const Handler& handler() const { return handler_; }

private:
    std::optional<std::string> title_;
    Style style_;
    Handler handler_;
    bool enabled_ = true;
};

class AlertController : public ViewController {
public:
    enum class Style { actionSheet, alert };

    AlertController(std::optional<std::string> title, std::optional<std::string> message, Style style);
    static std::shared_ptr<AlertController> create(std::optional<std::string> title, std::optional<std::string> message,
                                                   Style style = Style::alert) {
        return std::make_shared<AlertController>(std::move(title), std::move(message), style);
    }

    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message) { message_ = std::move(message); }
    Style preferredStyle() const { return style_; }

    void addAction(std::shared_ptr<AlertAction> action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    const std::shared_ptr<AlertAction>& preferredAction() const { return preferredAction_; }
    void setPreferredAction(std::shared_ptr<AlertAction> action) { preferredAction_ = std::move(action); }

    // Only alerts take text fields; `configure` runs at once on the new field.
    void addTextField(const std::function<void(TextField&)>& configure = {});
    const std::vector<std::shared_ptr<TextField>>& textFields() const { return textFields_; }

    // A person taps action `index`. False when there is no such enabled action.
    bool tapAction(size_t index);

    void loadView() override;

private:
    std::optional<std::string> message_;
    Style style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertAction> preferredAction_;
    std::vector<std::shared_ptr<TextField>> textFields_;
};

}  // namespace zidedova::ui
