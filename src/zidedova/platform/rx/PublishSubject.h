#pragma once
// Multicast streams without replay. A value sent while nobody is subscribed
// is lost; a value goes to the subscribers present when it is sent.
//
// Main-scheduler delivery (observeOn(MainScheduler)): a value is delivered
// inline when it is sent on the main thread and no other main-scheduler
// delivery is queued or running; otherwise it is posted to the main queue
// behind the earlier ones, so the order of values is always kept.

#include <functional>
#include <map>
#include <memory>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/rx/Disposable.h"

namespace zidedova::rx {

struct MainScheduler {
    static MainScheduler instance() { return {}; }
    // Runs `work` inline or posts it, by the rule above.
    static void schedule(std::function<void()> work);
};

template <class T>
class PublishSubject;

template <class T>
class ObservedOn {
public:
    Disposable subscribe(std::function<void(const T&)> onNext) const;

private:
    friend class PublishSubject<T>;
    explicit ObservedOn(const PublishSubject<T>& subject) : subject_(subject) {}
    const PublishSubject<T>& subject_;
};

template <class T>
class PublishSubject {
public:
    using Observer = std::function<void(const T&)>;

    PublishSubject() : state_(std::make_shared<State>()) {}
    PublishSubject(const PublishSubject&) = delete;
    PublishSubject& operator=(const PublishSubject&) = delete;

    Disposable subscribe(Observer onNext) const {
        auto id = state_->nextId++;
        state_->observers.emplace(id, std::make_shared<Observer>(std::move(onNext)));
        std::weak_ptr<State> weak = state_;
        return Disposable([weak, id] {
            if (auto state = weak.lock()) state->observers.erase(id);
        });
    }

    void onNext(const T& value) const {
        auto snapshot = state_->observers;  // observers added during delivery miss this value
        for (auto& [id, observer] : snapshot) {
            if (state_->observers.count(id)) (*observer)(value);
        }
    }

    ObservedOn<T> observeOn(MainScheduler) const { return ObservedOn<T>(*this); }
    bool hasObservers() const { return !state_->observers.empty(); }

private:
    struct State {
        std::map<uint64_t, std::shared_ptr<Observer>> observers;
        uint64_t nextId = 0;
    };
    std::shared_ptr<State> state_;
};

template <class T>
Disposable ObservedOn<T>::subscribe(std::function<void(const T&)> onNext) const {
    // A value scheduled before disposal is dropped once the subscription is disposed.
    auto alive = std::make_shared<bool>(true);
    auto observer = std::make_shared<std::function<void(const T&)>>(std::move(onNext));
    auto inner = subject_.subscribe([alive, observer](const T& value) {
        MainScheduler::schedule([alive, observer, value] {
            if (*alive) (*observer)(value);
        });
    });
    return Disposable([alive, inner] {
        *alive = false;
        inner.dispose();
    });
}

}  // namespace zidedova::rx
