#pragma once
// The main queue: one serial run loop on which every screen, listener and
// completion of the component runs. Other threads only post to it.
//
// The queue belongs to one thread for the life of the process: the process's
// main thread (the one main() runs on), unless the host calls
// adoptCurrentThread() on another thread before the queue first runs. Only
// that thread may run it; from any other, run(), runUntil(), runUntilIdle()
// and runDue() throw WrongThread and run nothing, so two items never overlap.
//
// A host either gives the queue a thread with run(), or drives it from its own
// event loop (a GUI toolkit, a game loop) without ever blocking in the queue:
//
//     queue.setWakeUpHandler([] { /* nudge the host loop, from any thread */ });
//     // in the host loop, on its UI thread:
//     queue.runDue();                        // runs what is due, never waits
//     auto wait = queue.timeUntilNextDue();  // when to call runDue() again

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zidedova::dispatch {

// Seconds on a monotonic time line.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double now() const override;
};

// Time moves only when a test says so.
class ManualClock final : public Clock {
public:
    double now() const override;
    void advance(double seconds);

private:
    mutable std::mutex mutex_;
    double now_ = 0;
};

// Something the queue's own loops (run(), runUntil()) wait in instead of
// sleeping, so that its work is done on the main thread while the queue
// has nothing to run: the HTTP session's transfers, which then need no hop
// to another thread and back.
class IdleWaiter {
public:
    virtual ~IdleWaiter() = default;
    // Does its work and waits up to `seconds` for more or for wake(); false
    // at once when it has nothing to do (the queue then sleeps on its own).
    virtual bool waitOnMainThread(double seconds) = 0;
    // Another thread posted to the queue: waitOnMainThread returns soon. Any thread.
    virtual void wake() = 0;
    // The loop returns to its caller, or a host loop takes the queue over:
    // what is left of the waiter's work must go on without the main thread.
    virtual void leaveMainThread() = 0;
};

// Thrown to a thread that runs (or adopts) the main queue while it belongs to another.
class WrongThread : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class MainQueue {
public:
    using Work = std::function<void()>;

    static MainQueue& main();

    // Thread-safe; never runs `work` inline.
    void async(Work work);
    // Runs `work` once the queue's clock has moved `delaySeconds` on.
    void asyncAfter(double delaySeconds, Work work);

    // Runs until stop() is called.
    void run();
    void stop();
    // Runs everything that is due (including work posted while running) and
    // returns without waiting for later timers, or once it has run for
    // maximumIdleRunSeconds of real time while work kept coming. Returns the
    // number of items run.
    size_t runUntilIdle();
    static constexpr double maximumIdleRunSeconds = 2;
    // Pumps until `done()` holds or `timeoutSeconds` of real time have passed
    // (also while work keeps arriving), sleeping while nothing is due and
    // waking when another thread posts.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);

    // For a host loop: runs the work that is due when the call starts and
    // returns at once, never waiting. Work that this work posts waits for the
    // next call (the wake-up handler announces it), so one call is bounded
    // however the work reposts itself. Returns the number of items run.
    size_t runDue();
    // Called after every post, from the posting thread (the HTTP worker, a
    // timer's poster, the main thread itself), outside the queue's lock. It
    // must be quick and must not run queue work itself: it only tells the
    // host loop to call runDue() soon. An empty function removes it.
    void setWakeUpHandler(std::function<void()> handler);
    // Seconds on the queue's clock until the earliest queued item is due (0
    // when something is due now); absent when nothing is queued.
    std::optional<double> timeUntilNextDue() const;

    // While no wake-up handler is set (a host loop never blocks in the
    // queue), run() and runUntil() wait in `waiter` rather than sleep. One
    // at a time; null removes it. Set and removed on the main thread.
    void setIdleWaiter(IdleWaiter* waiter);
    // A host loop drives the queue (a wake-up handler is set).
    bool hasWakeUpHandler() const;

    // Whether the calling thread is the queue's thread (lock-free).
    bool isMainThread() const;
    // Makes the calling thread the queue's thread, for a host whose UI runs on
    // another thread than the process's main one; call it on that thread
    // before anything else of the component. Throws WrongThread once the
    // queue belongs to another thread (it has run, or was adopted, there).
    void adoptCurrentThread();

    const Clock& clock() const { return *clock_; }
    double now() const { return clock_->now(); }
    // Replaces the clock; pending delayed work keeps its due time on the new clock's line.
    void setClock(std::shared_ptr<Clock> clock);
    // Installs a manual clock starting at 0 and returns it.
    std::shared_ptr<ManualClock> useManualClock();
    void useSteadyClock();

    // Drops everything queued (tests use it between cases).
    void discardPending();
    size_t pendingCount() const;
    // Due time of the earliest queued item, if any.
    std::optional<double> nextDueTime() const;

private:
    MainQueue();
    struct Item {
        double due;
        uint64_t sequence;
        Work work;
    };
    struct Later {
        bool operator()(const Item& a, const Item& b) const {
            return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
        }
    };
    bool runOne();
    // The queue's loops start here: the calling thread must be the queue's (else WrongThread).
    void enterFromOwner(const char* loop);
    void notifyPosted();
    // Waits up to `seconds` or until a post, in the idle waiter when there is
    // one (the lock is held on entry and on return).
    void waitForWork(std::unique_lock<std::mutex>& lock, double seconds);
    void leaveLoop();
    // Returns a waiting idle waiter to the loop; under mutex_.
    void wakeIdleWaiter();
    // run() and runUntil() leave the idle waiter's work to it on return, however they return.
    struct LoopScope {
        MainQueue& queue;
        ~LoopScope();
    };

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Item, std::vector<Item>, Later> items_;
    uint64_t sequence_ = 0;
    bool stopped_ = false;
    // The queue's thread once fixed (adopted, or the process's main thread
    // once it acted as such); until then, the process's main thread.
    mutable std::atomic<std::thread::id> mainThread_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<const std::function<void()>> wakeUpHandler_;  // under mutex_
    IdleWaiter* idleWaiter_ = nullptr;                            // under mutex_
    bool inIdleWaiter_ = false;                                   // under mutex_
};

// A one-shot timer on the main queue's clock; invalidate() cancels it.
class Timer : public std::enable_shared_from_this<Timer> {
public:
    // Both main thread only.
    static std::shared_ptr<Timer> scheduledTimer(double interval, std::function<void()> block);
    void invalidate();
    bool isValid() const { return valid_; }

private:
    Timer() = default;
    std::function<void()> block_;
    bool valid_ = true;
};

}  // namespace zidedova::dispatch

namespace zidedova {
// The one way the component hops to the main queue: always deferred.
void runOnMainQueue(std::function<void()> work);
}  // namespace zidedova
