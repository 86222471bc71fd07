#pragma once
// The HTTP session: one libcurl multi handle, connections kept alive and
// reused per host. The shared session's transfers run on the main thread
// while the main queue's own loop (run(), runUntil()) waits for work, so a
// request and its reply cost no hop to another thread and back; whenever the
// main thread is busy elsewhere with transfers still going, or is driven by a
// host loop, or a request is started on another thread, one worker thread
// (the only thread the component creates) runs them. Other sessions always
// use their worker.
//
// Completions. start() hands back a RequestHandle. A request that nobody
// cancels completes exactly once, on the main queue, with its reply or its
// failure (failures found before sending, such as an address that is not
// http(s), also arrive there, never inline). A request that its owner cancels
// (cancel(), or the handle destroyed or overwritten) stops: the transfer is
// taken off the connection and the owner, who asked for silence, gets no
// completion at all, not even one whose reply was already on its way to the
// main queue. That guarantee holds when cancelling on the main queue's thread,
// where completions run; cancelling from another thread stops the transfer but
// cannot stop a completion that is already running.
//
// Fire-and-forget: `session.start(request, completion).detach();` nobody can
// cancel the request any more and it completes exactly once. Whatever must
// always be delivered (a charge: the server may have taken the money) is
// detached at once; nothing in the component cancels it.
//
// The session's destructor (at process exit, or a session of a test's own)
// drops transfers still in flight without a completion.
//
// Connections. At most `maximumConnections` are open at once, whatever their
// hosts: a request started while all are busy waits for one to come free (its
// time limit runs meanwhile). Of those that go idle, at most
// `maximumIdleConnections` stay open to be reused, the oldest closed first. A
// cancelled transfer's connection is closed at once, its reply cut short
// (over HTTP/2 only its stream ends). An idle connection the server has
// closed is let go at the session's next request, or when a newer one takes
// its place.
//
// A completion is released on the main queue's thread whoever drops it (a
// cancel from any thread, a destroyed session): what it captured, a view
// model or a screen, never dies on the worker or a host's thread.

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::net {

namespace detail {
struct Call;
}

inline constexpr long maximumConnections = 8;
inline constexpr long maximumIdleConnections = 4;

// The owner's hold on one started request. Moved, never copied; a default
// made or moved-from handle holds nothing, and cancel() or detach() on it does
// nothing.
class [[nodiscard]] RequestHandle {
public:
    RequestHandle() = default;
    ~RequestHandle() { cancel(); }
    RequestHandle(RequestHandle&& other) noexcept = default;
    // Cancels the request this handle held before taking the other one's.
    RequestHandle& operator=(RequestHandle&& other) noexcept;
    RequestHandle(const RequestHandle&) = delete;
    RequestHandle& operator=(const RequestHandle&) = delete;

    // Stops the transfer; the completion never runs (see the session's notes).
    // Idempotent; after the completion has run it does nothing.
    void cancel() noexcept;
    // Gives the request up to run to its end; it completes exactly once.
    void detach() noexcept { call_.reset(); }
    // Held, neither completed nor cancelled yet.
    bool isPending() const noexcept;

private:
    friend class Session;
    explicit RequestHandle(std::shared_ptr<detail::Call> call) : call_(std::move(call)) {}
    std::shared_ptr<detail::Call> call_;
};

class Session : private dispatch::IdleWaiter {
public:
    using Completion = std::function<void(Response)>;

    // Lives until the process exits; shut down by its destructor then.
    static Session& shared();

    Session();
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Sends the request's headers and no other of its own (no implicit Accept
    // or Expect) but Accept-Encoding, naming the codings it decodes; the body
    // handed on is decoded. HTTP/2 where a TLS server offers it. Redirects are
    // not followed; TLS peers and host names are verified (against the
    // request's CA file when it names one, else the system's). A decoded
    // reply body larger than the request's limit aborts the transfer with
    // URLError::dataLengthExceedsMaximum. Thread-safe.
    RequestHandle start(Request request, Completion completion);

    // What the worker and the handles share; outlives the session while a
    // handle still refers to it.
    struct Shared;

private:
    struct Transfer;
    enum class MainThread { waits, runsTransfers };
    explicit Session(MainThread mainThread);
    void run();
    // One round: takes what was started or cancelled, moves the transfers on
    // and hands the finished ones over; then, if none finished and some are
    // going, waits up to `seconds` for their sockets or a wake.
    void step(double seconds);
    Transfer* begin(std::unique_ptr<Transfer> transfer);
    void finish(Transfer* transfer, int result);
    void recycle(Transfer& transfer);
    // Under the shared mutex.
    bool hasWork() const;
    void startWorker();

    bool waitOnMainThread(double seconds) override;
    void wake() override;
    void leaveMainThread() override;

    const bool mainThreadRuns_;
    std::shared_ptr<Shared> shared_;
    // Whoever runs the transfers (Shared::driver) alone touches these.
    std::unordered_map<detail::Call*, Transfer*> active_;
    std::vector<void*> idleHandles_;
    std::thread worker_;  // under the shared mutex
};

}  // namespace zidedova::net
