#pragma once
// The HTTP session: one libcurl multi handle driven by one worker thread (the
// only thread the component creates), connections kept alive and reused per
// host. Every completion runs on the main queue, exactly once.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::net {

class Session {
public:
    using Completion = std::function<void(Response)>;

    // Lives until the process exits; shut down by its destructor then.
    static Session& shared();

    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sends exactly the request's headers (no implicit Accept or Expect);
    // redirects are not followed; TLS peers are verified.
    void start(Request request, Completion completion);

private:
    struct Transfer;
    void run();
    Transfer* begin(std::unique_ptr<Transfer> transfer);
    void finish(Transfer* transfer, int result);

    std::mutex mutex_;
    std::deque<std::unique_ptr<Transfer>> incoming_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> pending_{false};   // incoming_ holds work
    std::atomic<bool> sleeping_{false};  // the worker is (about to be) blocked in poll
    void* multi_ = nullptr;
    std::vector<void*> idleHandles_;  // worker thread only
    std::thread worker_;
};

}  // namespace zidedova::net
