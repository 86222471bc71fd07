/*
 * Declares the tab controller: the tabs are its children, and the selected index picks which one
 * is on screen.
 */
#pragma once
#include <memory>
#include <vector>

#include "zidedova/platform/ui/ViewController.h"

namespace zidedova::ui {

// Tabs of screens; the selected one is on screen.
class TabBarController : public ViewController {
public:
    void setViewControllers(const std::vector<std::shared_ptr<ViewController>>& controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
    size_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;

private:
    // Index 0 with no tabs means that no tab is selected.
    size_t selectedIndex_ = 0;
};

}  // namespace zidedova::ui
