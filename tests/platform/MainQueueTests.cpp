/*
 * Tests the main queue, Observable and PublishSubject, each test driving the queue through its own
 * MainQueuePump. Posted work runs only when the pump drains or runs the queue. Delayed work and
 * timers fire only as the pump advances its manual clock. Observable notifications go through the
 * queue. PublishSubject delivers synchronously unless it is observed on MainScheduler.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/rx/PublishSubject.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/ui-kit/Loader.h"
#include "zidedova/ui-kit/Observable.h"

using namespace zidedova;

// The item posted from inside 1 queues behind 2, which was already waiting, so the order is
// strictly first-in first-out.
TEST(MainQueue, AsyncNeverRunsInlineAndKeepsOrder) {
    test::MainQueuePump pump;
    std::vector<int> order;
    runOnMainQueue([&] {
        order.push_back(1);
        runOnMainQueue([&] { order.push_back(3); });
    });
    runOnMainQueue([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    pump.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// After 0.999 s nothing is due. Advancing 5 s more fires "one" at 1 and "two" at 2, skips the
// invalidated 1.5 timer, fires the timer at 2.5, and fires "three" at 2 + 1 = 3.
TEST(MainQueue, DelayedWorkAndTimersFollowTheManualClock) {
    test::MainQueuePump pump;
    auto& queue = dispatch::MainQueue::main();
    std::vector<std::string> fired;
    queue.asyncAfter(2.0, [&] {
        fired.push_back("two");
        queue.asyncAfter(1.0, [&] { fired.push_back("three"); });
    });
    queue.asyncAfter(1.0, [&] { fired.push_back("one"); });
    auto cancelled = dispatch::Timer::scheduledTimer(1.5, [&] { fired.push_back("cancelled"); });
    auto timer = dispatch::Timer::scheduledTimer(2.5, [&] { fired.push_back("timer"); });
    cancelled->invalidate();

    pump.advance(0.999);
    EXPECT_TRUE(fired.empty());
    pump.advance(5);
    EXPECT_EQ(fired, (std::vector<std::string>{"one", "two", "timer", "three"}));
    EXPECT_FALSE(timer->isValid());
}

// The worker's earlier post wakes the loop without satisfying the predicate, so runUntil must keep
// waiting for the poster's item.
TEST(MainQueue, RunUntilWakesWhenAnotherThreadPosts) {
    test::MainQueuePump pump;
    bool done = false;
    std::thread worker([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        runOnMainQueue([] {});
    });
    std::thread poster([&done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        runOnMainQueue([&done] { done = true; });
    });
    EXPECT_TRUE(pump.runUntil([&] { return done; }, 5));
    EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
    worker.join();
    poster.join();
    EXPECT_FALSE(pump.runUntil([] { return false; }, 0.05));
}

// Each write posts a notification that reads the value when it runs, so two writes give {2, 2};
// writing an unchanged value still notifies.
TEST(Observable, EveryWriteNotifiesLaterWithTheCurrentValue) {
    test::MainQueuePump pump;
    Observable<int> number(0);
    std::vector<int> seen;
    number.setValueChanged([&](int v) { seen.push_back(v); });
    number.setValue(1);
    number.setValue(2);
    EXPECT_TRUE(seen.empty());
    pump.drain();
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));

    number.setValue(2);
    pump.drain();
    EXPECT_EQ(seen.size(), 3u);
}

// The listener in place when the notification runs is used, so the copy's replacement receives "b"
// and clearing it drops "c".
TEST(Observable, ListenerReplacedOrClearedBeforeTheRun) {
    test::MainQueuePump pump;
    Observable<std::string> text("a");
    Observable<std::string> shared = text;  // copies share value and listener
    std::vector<std::string> first, second;
    text.setValueChanged([&](const std::string& v) { first.push_back(v); });
    text.setValue("b");
    shared.setValueChanged([&](const std::string& v) { second.push_back(v); });
    pump.drain();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, (std::vector<std::string>{"b"}));

    text.setValue("c");
    text.setValueChanged(nullptr);
    pump.drain();
    EXPECT_EQ(second.size(), 1u);
}

// bind hands over the current value at once; construction posts nothing, so drain runs zero items.
TEST(Observable, BindCallsAtOnceAndConstructionNotifiesNobody) {
    test::MainQueuePump pump;
    Observable<bool> loading(false);
    EXPECT_EQ(pump.drain(), 0u);
    std::vector<bool> seen;
    loading.bind([&](bool v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<bool>{false}));
    EXPECT_EQ(&Loader::shared(), &Loader::shared());
}

// Only values sent while subscribed arrive; disposing twice is harmless and leaves no observers.
TEST(PublishSubject, MulticastWithoutReplay) {
    rx::PublishSubject<int> subject;
    subject.onNext(1);  // nobody listens: lost
    std::vector<int> a, b;
    auto first = subject.subscribe([&](int v) { a.push_back(v); });
    {
        rx::DisposeBag bag;
        rx::disposed(subject.subscribe([&](int v) { b.push_back(v); }), bag);
        subject.onNext(2);
    }
    subject.onNext(3);
    first.dispose();
    first.dispose();
    subject.onNext(4);
    EXPECT_EQ(a, (std::vector<int>{2, 3}));
    EXPECT_EQ(b, (std::vector<int>{2}));
    EXPECT_FALSE(subject.hasObservers());
}

// Assigning a new bag disposes whatever the old one held.
TEST(PublishSubject, BagReplacementDisposesTheOldSubscriptions) {
    rx::PublishSubject<int> subject;
    int count = 0;
    rx::DisposeBag bag;
    bag.insert(subject.subscribe([&](int) { ++count; }));
    bag = rx::DisposeBag();
    subject.onNext(1);
    EXPECT_EQ(count, 0);
}

// On the main thread the first delivery runs inline; the nested one, or one from another thread,
// waits for the next drain.
TEST(PublishSubject, MainSchedulerDeliveryIsInlineOnMainAndOrderedOtherwise) {
    test::MainQueuePump pump;
    rx::PublishSubject<int> subject;
    std::vector<int> seen;
    rx::DisposeBag bag;
    bag.insert(subject.observeOn(rx::MainScheduler::instance()).subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) subject.onNext(2);  // nested: queued behind the running delivery
        EXPECT_TRUE(dispatch::MainQueue::main().isMainThread());
    }));
    subject.onNext(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    pump.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    std::thread([&] { subject.onNext(3); }).join();
    EXPECT_EQ(seen.size(), 2u);
    pump.drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

    // A value queued before disposal is dropped.
    std::thread([&] { subject.onNext(4); }).join();
    bag = rx::DisposeBag();
    pump.drain();
    EXPECT_EQ(seen.size(), 3u);
}

// Once the pending delivery is discarded, the scheduler is no longer busy, so a main-thread value
// goes out inline.
TEST(PublishSubject, DeliveryDroppedWithThePendingWorkDoesNotHoldBackLaterOnes) {
    test::MainQueuePump pump;
    rx::PublishSubject<int> subject;
    std::vector<int> seen;
    auto subscription =
        subject.observeOn(rx::MainScheduler::instance()).subscribe([&](int v) { seen.push_back(v); });
    std::thread([&] { subject.onNext(1); }).join();
    dispatch::MainQueue::main().discardPending();

    subject.onNext(2);  // nothing queued or running any more: delivered at once
    EXPECT_EQ(seen, (std::vector<int>{2}));
    subscription.dispose();
}
