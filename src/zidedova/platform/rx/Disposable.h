#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace zidedova::rx {

// Ends a subscription. Copies share one subscription; dispose() is idempotent.
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose);
    void dispose() const;
    bool isDisposed() const;

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

// Disposes what it holds when destroyed or replaced by assignment.
class DisposeBag {
public:
    DisposeBag() = default;
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;
    DisposeBag(DisposeBag&& other) noexcept;
    DisposeBag& operator=(DisposeBag&& other) noexcept;
    ~DisposeBag();

    void insert(Disposable disposable);
    size_t size() const { return items_.size(); }

private:
    void disposeAll();
    std::vector<Disposable> items_;
};

inline void disposed(const Disposable& disposable, DisposeBag& bag) { bag.insert(disposable); }

}  // namespace zidedova::rx
