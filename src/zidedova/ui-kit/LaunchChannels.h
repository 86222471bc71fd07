#pragma once
// What the component's screens share with the launch or presentation that
// opened them: the streams they report outcomes into, the host's screen they
// present from and dismiss, the first screen the launch put up, and the last
// checkout launch's callbacks. The component's own: no public header reaches
// it, so a host can neither rebind an open launch nor report an outcome.
// Main thread.

#include <any>
#include <memory>

#include "zidedova/core/FrameworkHelper.h"
#include "zidedova/core/RazuzError.h"
#include "zidedova/platform/rx/Disposable.h"
#include "zidedova/platform/rx/PublishSubject.h"

namespace zidedova::ui {
class NavigationController;
class ViewController;
}  // namespace zidedova::ui

namespace zidedova {

class LaunchChannels {
public:
    // Made on first use, never replaced.
    static LaunchChannels& shared();

    LaunchChannels(const LaunchChannels&) = delete;
    LaunchChannels& operator=(const LaunchChannels&) = delete;

    std::shared_ptr<ui::NavigationController> navigationController;  // no operation sets it
    // What the component's next screen is presented from; the host owns its screen.
    std::weak_ptr<ui::ViewController> baseController;
    rx::PublishSubject<std::shared_ptr<RazuzError>> error;
    rx::PublishSubject<std::any> success;
    // The outcome of every payment attempt, success or failure.
    rx::PublishSubject<std::any> paymentCompleted;
    // The bindings of the streams to the last launch's or presentation's
    // callbacks; every launch and presentation renews it, so an outcome
    // reaches the callbacks of the launch whose screen reported it alone.
    rx::DisposeBag disposeBag;
    // The first screen the last launch or presentation put up. While it is
    // still presented, every other launch and presentation is refused
    // (entry/LaunchChecks.h): they would change the state it runs on.
    std::weak_ptr<ui::ViewController> openedScreen;
    // The last checkout launch's callbacks; kept, never called.
    FrameworkHelper::ValueBlock successCardBlock;
    FrameworkHelper::ErrorBlock errorCardBlock;
    FrameworkHelper::ValueBlock onPaymentCompletedBlock;

    // Back to a fresh process's state: no subscriptions, screens or callbacks kept.
    void reset();

private:
    LaunchChannels() = default;
};

}  // namespace zidedova
