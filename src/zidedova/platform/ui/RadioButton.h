#pragma once
// Radio buttons: the buttons inside one container form a group in which at
// most one is on. A tap turns the tapped button on and the others off, and
// tells the container's delegate; turning a button on from code tells nobody.

#include <memory>
#include <vector>

#include "zidedova/platform/ui/Button.h"

namespace zidedova::ui {

class RadioButton;

class RadioButtonDelegate {
public:
    virtual ~RadioButtonDelegate() = default;
    virtual void radioButtonDidSelect(RadioButton& button) {}
    virtual void radioButtonDidDeselect(RadioButton& button) {}
};

class RadioButtonContainerView : public View {
public:
    using View::View;

    std::shared_ptr<RadioButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<RadioButtonDelegate> delegate) { delegate_ = std::move(delegate); }

    // The group: every radio button below this container, in tree order.
    std::vector<std::shared_ptr<RadioButton>> buttons() const;
    std::shared_ptr<RadioButton> selectedButton() const;

private:
    std::weak_ptr<RadioButtonDelegate> delegate_;
};

class RadioButton : public Button {
public:
    using Button::Button;

    bool isOn() const { return isSelected(); }
    // From code: the others of the group go off; no delegate call.
    void setOn(bool on);

    std::shared_ptr<RadioButtonContainerView> container() const;

    // A tap turns the button on (when it is not already) and tells the group's delegate.
    void sendActions(ControlEvent event) override;
};

}  // namespace zidedova::ui
