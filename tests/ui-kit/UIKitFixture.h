#pragma once
// A window with a plain screen on it, the kit's scenes registered and the
// main queue under a manual clock.

#include <gtest/gtest.h>

#include <memory>

#include "tests/support/UIDriver.h"
#include "zidedova/entry/ComponentScenes.h"
#include "zidedova/platform/ui/Application.h"
#include "zidedova/platform/ui/Window.h"
#include "zidedova/ui-kit/BaseViewController.h"

namespace zidedova::test {

class UIKitFixture : public ::testing::Test {
protected:
    void SetUp() override {
        registerComponentScenes();
        window = ui::make<ui::Window>();
        root = std::make_shared<BaseViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pump.drain();
        ui::Application::shared().reset();
    }

    // Ends a touch at a point of `view` (in its own coordinates) on `responder`.
    static void touchEnded(ui::Responder& responder, const std::shared_ptr<ui::View>& view, ui::Point point) {
        ui::TouchSet touches{ui::Touch(view, view->convertToWindow(point))};
        responder.touchesEnded(touches, ui::Event{});
    }

    UIDriver ui;  // acts as a person would; owns the main-queue pump
    MainQueuePump& pump = ui.pump();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<BaseViewController> root;
};

}  // namespace zidedova::test
