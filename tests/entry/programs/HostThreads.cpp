// A host process whose other threads call the component from the start, as
// the host guide allows; it exits 0 when every call went as the guide says.
// Each run is a child forked before the component was touched, so that every
// run starts as a fresh process does.
//   test_host_threads RUNS first-call reference|status
//       a worker's first call is getMerchantReferenceNumber() or
//       checkPaymentStatus(), made while the UI thread makes its window as
//       the README does
//   test_host_threads RUNS status-then-launch
//       a worker asks for an order's status before the UI thread ever ran the
//       queue; then the UI thread launches the checkout as the guide's
//       "Launching the checkout" does, which must open

#include <ZidedOvaSDK.h>
#include <ZidedOvaSDKDriver.h>

#include <sys/wait.h>
#include <unistd.h>

#include <any>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace zidedova;

namespace {

// The status check's callbacks run on the main queue, whichever thread asked.
struct StatusAnswer {
    std::atomic<int> answers{0};
    std::atomic<int> offMain{0};
    void heard() {
        if (!dispatch::MainQueue::main().isMainThread()) ++offMain;
        ++answers;
    }
};

void askStatus(StatusAnswer& answer) {
    auto merchant = std::make_shared<LaunchMerchantModel>("M1", "ORD-1", "secure-key");
    FrameworkHelper::shared().checkPaymentStatus(
        merchant, "ORD-1", [&answer](std::shared_ptr<RazuzError>) { answer.heard(); },
        [&answer](std::any) { answer.heard(); });
}

int firstCall(const std::string& call) {
    auto& queue = dispatch::MainQueue::main();
    queue.adoptCurrentThread();  // the thread that owns the UI runs the component's queue
    std::atomic<bool> go{false};
    StatusAnswer answer;
    std::thread worker([&] {
        while (!go.load()) std::this_thread::yield();
        if (call == "reference")
            (void)FrameworkHelper::shared().getMerchantReferenceNumber();
        else
            askStatus(answer);
    });
    go = true;
    auto hostScreen = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(hostScreen);
    window->makeKeyAndVisible();
    worker.join();
    if (call == "status") {
        queue.runUntil([&] { return answer.answers > 0; }, 10);
        if (answer.answers != 1 || answer.offMain != 0) {
            std::printf("status check answered %d times, %d off the main thread\n", answer.answers.load(),
                        answer.offMain.load());
            return 1;
        }
    }
    return 0;
}

int statusThenLaunch() {
    StatusAnswer answer;
    std::thread([&] { askStatus(answer); }).join();
    if (answer.answers != 0) {
        std::puts("the worker's status check ran on the worker");
        return 1;
    }

    // The guide's launch, on the process's main thread, which never adopted the queue.
    auto& queue = dispatch::MainQueue::main();
    auto hostScreen = std::make_shared<ui::ViewController>();
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(hostScreen);
    window->makeKeyAndVisible();
    auto customer = std::make_shared<LaunchCustomerModel>("Mona", "mona@example.com", "01000000000");
    auto merchant = std::make_shared<LaunchMerchantModel>(
        "MERCHANT-CODE", FrameworkHelper::shared().getMerchantReferenceNumber(), "secure-key");
    ChargeItemList items{std::make_shared<ChargeItemsParamsModel>("sku-1", "Coffee", 45.0, 2)};
    auto launch = std::make_shared<RazuzLaunchModel>(customer, merchant, items, std::nullopt);
    launch->paymentWithCardToken = false;
    launch->skipReceipt = false;
    std::atomic<int> refusedOffMain{0};
    auto refused = [&](std::shared_ptr<RazuzError> error) {
        if (error && error->errorCode == rawValue(ErrorCode::notOnMainThread)) ++refusedOffMain;
    };
    FrameworkHelper::shared().launchAnonymousSDK(
        hostScreen, true, false, std::nullopt, nullptr, launch, "http://127.0.0.1:9/", "en-gb", "EGP", true, false,
        [](auto) {}, refused, refused, [](std::any) {}, [](std::any) {});
    bool presented = hostScreen->presentedViewController() != nullptr;
    queue.runUntil([&] { return answer.answers > 0; }, 10);
    if (refusedOffMain || !presented) {
        std::printf("the launch was %s\n", refusedOffMain ? "refused with 121" : "not presented");
        return 1;
    }
    if (answer.answers != 1 || answer.offMain != 0) {
        std::puts("the status check did not answer once on the main queue");
        return 1;
    }
    return 0;
}

int run(int argc, char** argv) {
    std::string mode = argc > 2 ? argv[2] : "";
    if (mode == "first-call" && argc == 4) return firstCall(argv[3]);
    if (mode == "status-then-launch") return statusThenLaunch();
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    int failed = 0;
    for (int i = 0; i < runs; ++i) {
        std::fflush(nullptr);
        pid_t child = fork();
        if (child < 0) return 3;
        if (child == 0) {
            int code = run(argc, argv);
            std::fflush(nullptr);
            _exit(code);  // the child's threads and sockets end with it
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++failed;
            if (WIFSIGNALED(status))
                std::printf("run %d: signal %d\n", i, WTERMSIG(status));
            else
                std::printf("run %d: exit %d\n", i, WEXITSTATUS(status));
        }
    }
    std::printf("%d of %d runs failed\n", failed, runs);
    return failed == 0 && runs > 0 ? 0 : 1;
}
