#pragma once
// The storyboard factory of a screen class: a new controller whose view is
// laid out by `loader` when it is first asked for.

#include <memory>

#include "zidedova/platform/ui/Storyboard.h"
#include "zidedova/platform/ui/ViewController.h"

namespace zidedova {

template <class C>
ui::Storyboard::SceneFactory sceneOf(void (*loader)(ui::ViewController&)) {
    return [loader] {
        auto controller = std::make_shared<C>();
        if (loader) controller->setViewLoader(loader);
        return controller;
    };
}

}  // namespace zidedova
