#include "zidedova/platform/dispatch/MainQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "zidedova/platform/dispatch/MainThreadCheck.h"

namespace zidedova::dispatch {

double SteadyClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::advance(double seconds) {
    std::lock_guard lock(mutex_);
    now_ += seconds;
}

MainQueue& MainQueue::main() {
    static MainQueue* queue = new MainQueue();  // lives for the process; never destroyed mid-post
    return *queue;
}

// The queue's thread never depends on which thread first touched the component.
MainQueue::MainQueue() : clock_(std::make_shared<SteadyClock>()) {}

namespace {
bool isProcessMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }
}  // namespace

void MainQueue::notifyPosted() {
    wake_.notify_all();
    std::shared_ptr<const std::function<void()>> handler;
    {
        std::lock_guard lock(mutex_);
        handler = wakeUpHandler_;
        wakeIdleWaiter();
    }
    if (handler && *handler) (*handler)();
}

void MainQueue::wakeIdleWaiter() {
    // Under the lock: the waiter is not removed meanwhile. The main thread
    // posting from inside the waiter needs no wake.
    if (inIdleWaiter_ && !isMainThread()) idleWaiter_->wake();
}

void MainQueue::waitForWork(std::unique_lock<std::mutex>& lock, double seconds) {
    if (seconds < 0) seconds = 0;
    if (idleWaiter_ && !wakeUpHandler_) {
        IdleWaiter* waiter = idleWaiter_;
        uint64_t posted = sequence_;
        inIdleWaiter_ = true;
        lock.unlock();
        bool waited = waiter->waitOnMainThread(seconds);
        lock.lock();
        inIdleWaiter_ = false;
        // A post while the waiter found nothing to do is run before sleeping.
        if (waited || sequence_ != posted) return;
    }
    wake_.wait_for(lock, std::chrono::duration<double>(seconds));
}

MainQueue::LoopScope::~LoopScope() { queue.leaveLoop(); }

void MainQueue::leaveLoop() {
    IdleWaiter* waiter;
    {
        std::lock_guard lock(mutex_);
        waiter = idleWaiter_;
    }
    if (waiter) waiter->leaveMainThread();
}

void MainQueue::async(Work work) {
    {
        std::lock_guard lock(mutex_);
        items_.push(Item{clock_->now(), sequence_++, std::move(work)});
    }
    notifyPosted();
}

void MainQueue::asyncAfter(double delaySeconds, Work work) {
    {
        std::lock_guard lock(mutex_);
        // NaN and negative delays mean "now"; an infinite one never comes due.
        double due = clock_->now() + (delaySeconds > 0 ? delaySeconds : 0);
        items_.push(Item{due, sequence_++, std::move(work)});
    }
    notifyPosted();
}

bool MainQueue::runOne() {
    Work work;
    {
        std::lock_guard lock(mutex_);
        if (items_.empty() || items_.top().due > clock_->now()) return false;
        work = std::move(const_cast<Item&>(items_.top()).work);
        items_.pop();
    }
    if (work) work();
    return true;
}

size_t MainQueue::runUntilIdle() {
    enterFromOwner("runUntilIdle");
    // Work that keeps posting more (a page re-arming a zero timer) must not hold the caller for ever.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maximumIdleRunSeconds);
    size_t count = 0;
    while (runOne()) {
        ++count;
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    return count;
}

bool MainQueue::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    enterFromOwner("runUntil");
    LoopScope scope{*this};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (true) {
        while (runOne()) {
            if (done()) return true;
            // Work that keeps coming does not stretch the timeout.
            if (std::chrono::steady_clock::now() >= deadline) return false;
        }
        if (done()) return true;
        std::unique_lock lock(mutex_);
        if (std::chrono::steady_clock::now() >= deadline) return false;
        auto wakeAt = deadline;
        if (!items_.empty()) {
            double wait = items_.top().due - clock_->now();
            auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait < 0 ? 0 : wait);
            if (next < wakeAt) wakeAt = next;
        }
        // Items due on a manual clock never become due by waiting: poll briefly instead.
        auto cap = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
        if (cap < wakeAt) wakeAt = cap;
        waitForWork(lock, std::chrono::duration<double>(wakeAt - std::chrono::steady_clock::now()).count());
    }
}

size_t MainQueue::runDue() {
    enterFromOwner("runDue");
    double now;
    uint64_t postedBefore;
    {
        std::lock_guard lock(mutex_);
        now = clock_->now();
        postedBefore = sequence_;
    }
    size_t count = 0;
    while (true) {
        Work work;
        {
            std::lock_guard lock(mutex_);
            // Later posts have a later due time or, on the same time, a later
            // sequence: once the top is not of this round, nothing behind it is.
            if (items_.empty() || items_.top().due > now || items_.top().sequence >= postedBefore) break;
            work = std::move(const_cast<Item&>(items_.top()).work);
            items_.pop();
        }
        if (work) work();
        ++count;
    }
    return count;
}

void MainQueue::setWakeUpHandler(std::function<void()> handler) {
    auto shared = handler ? std::make_shared<const std::function<void()>>(std::move(handler)) : nullptr;
    bool hostLoop = shared != nullptr;
    {
        std::lock_guard lock(mutex_);
        wakeUpHandler_ = std::move(shared);
    }
    // A host loop never waits in the queue: what the waiter holds goes on without it.
    if (hostLoop) leaveLoop();
}

std::optional<double> MainQueue::timeUntilNextDue() const {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    double wait = items_.top().due - clock_->now();
    return wait > 0 ? wait : 0;
}

void MainQueue::run() {
    enterFromOwner("run");
    LoopScope scope{*this};
    {
        std::lock_guard lock(mutex_);
        stopped_ = false;
    }
    while (true) {
        while (runOne()) {
        }
        std::unique_lock lock(mutex_);
        if (stopped_) return;
        // Nothing queued: a second at a time (a post or a stop wakes it sooner).
        double wait = items_.empty() ? 1 : std::min(items_.top().due - clock_->now(), 0.02);
        if (wait > 0) waitForWork(lock, wait);
    }
}

void MainQueue::stop() {
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        wakeIdleWaiter();
    }
    wake_.notify_all();
}

void MainQueue::setIdleWaiter(IdleWaiter* waiter) {
    std::lock_guard lock(mutex_);
    idleWaiter_ = waiter;
}

bool MainQueue::hasWakeUpHandler() const {
    std::lock_guard lock(mutex_);
    return wakeUpHandler_ != nullptr;
}

bool MainQueue::isMainThread() const {
    auto me = std::this_thread::get_id();
    auto owner = mainThread_.load(std::memory_order_acquire);
    if (owner != std::thread::id()) return owner == me;
    if (!isProcessMainThread()) return false;
    // The process's main thread acted as the queue's: it stays the queue's.
    mainThread_.compare_exchange_strong(owner, me, std::memory_order_acq_rel);
    return owner == std::thread::id() || owner == me;
}

void MainQueue::adoptCurrentThread() {
    auto me = std::this_thread::get_id();
    auto owner = std::thread::id();
    if (mainThread_.compare_exchange_strong(owner, me, std::memory_order_acq_rel) || owner == me) return;
    throw WrongThread(
        "ZidedOvaSDK: adoptCurrentThread() was called on a thread other than the main queue's; the queue "
        "belongs to the thread that ran or adopted it first, for the life of the process");
}

void MainQueue::enterFromOwner(const char* loop) {
    if (isMainThread()) return;
    auto owner = std::thread::id();
    // Nothing fixed yet and not the process's main thread: the host never adopted this thread.
    bool unowned = mainThread_.load(std::memory_order_acquire) == owner;
    throw WrongThread(std::string("ZidedOvaSDK: MainQueue::") + loop + "() was called on a thread other than " +
                      (unowned ? "the process's main thread, which owns the main queue unless the host "
                                 "calls adoptCurrentThread() on its UI thread first"
                               : "the main queue's (the thread that ran or adopted it first)") +
                      "; nothing was run");
}

void MainQueue::setClock(std::shared_ptr<Clock> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

std::shared_ptr<ManualClock> MainQueue::useManualClock() {
    auto clock = std::make_shared<ManualClock>();
    setClock(clock);
    return clock;
}

void MainQueue::useSteadyClock() { setClock(std::make_shared<SteadyClock>()); }

void MainQueue::discardPending() {
    decltype(items_) dropped;
    {
        std::lock_guard lock(mutex_);
        std::swap(items_, dropped);
    }
}

size_t MainQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

std::optional<double> MainQueue::nextDueTime() const {
    std::lock_guard lock(mutex_);
    if (items_.empty()) return std::nullopt;
    return items_.top().due;
}

std::shared_ptr<Timer> Timer::scheduledTimer(double interval, std::function<void()> block) {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    std::shared_ptr<Timer> timer(new Timer());
    timer->block_ = std::move(block);
    // The queue keeps the timer alive until it fires, as a scheduled timer is kept by its run loop.
    MainQueue::main().asyncAfter(interval, [timer] {
        if (!timer->valid_) return;
        timer->valid_ = false;
        auto block = std::move(timer->block_);
        if (block) block();
    });
    return timer;
}

void Timer::invalidate() {
    ZIDEDOVA_ASSERT_MAIN_THREAD();
    valid_ = false;
    block_ = nullptr;
}

bool isMainThread() noexcept { return MainQueue::main().isMainThread(); }

void mainThreadViolation(const char* function, const char* file, int line) noexcept {
    std::fprintf(stderr, "ZidedOvaSDK: %s must run on the main queue's thread (%s:%d)\n", function, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace zidedova::dispatch

namespace zidedova {
void runOnMainQueue(std::function<void()> work) { dispatch::MainQueue::main().async(std::move(work)); }
}  // namespace zidedova
