#include "core/FrameworkHelper.h"

#include "platform/ui/ViewController.h"

namespace zidedova {

FrameworkHelper& FrameworkHelper::shared() {
    static FrameworkHelper* helper = new FrameworkHelper();  // lives for the process
    return *helper;
}

}  // namespace zidedova
