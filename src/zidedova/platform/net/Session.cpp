#include "zidedova/platform/net/Session.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/URL.h"

namespace zidedova::net {

namespace detail {

// One started request, shared by its handle, the worker's transfer and the
// reply on its way to the main queue. The completion runs or is dropped under
// `mutex`'s verdict, so it runs at most once and never after a cancel.
struct Call {
    enum class State { pending, cancelled, completed };
    std::mutex mutex;
    State state = State::pending;
    Session::Completion completion;
    // Set before the handle is handed out, when the request went to the worker.
    std::shared_ptr<Session::Shared> session;
};

}  // namespace detail

struct Session::Shared {
    // Who runs the transfers now: nobody (nothing going, or requests the
    // main thread started and will send once its loop waits), the worker,
    // or the main thread inside the main queue's wait.
    enum class Driver { none, worker, mainThread };

    std::mutex mutex;
    std::condition_variable handover;                          // the worker parks on it; hand-overs are told on it
    std::deque<std::unique_ptr<Transfer>> incoming;            // under mutex
    std::vector<std::shared_ptr<detail::Call>> cancellations;  // under mutex
    Driver driver = Driver::none;                              // under mutex
    bool mainThreadWaiting = false;                            // under mutex: for the worker to hand over
    bool mainThreadInRound = false;                            // under mutex: the main thread is in step()
    bool closed = false;                                       // under mutex: the session is shutting down
    CURLM* multi = nullptr;

    void cancel(std::shared_ptr<detail::Call> call) {
        std::lock_guard lock(mutex);
        if (closed) return;
        cancellations.push_back(std::move(call));
        // Under the lock: the session cannot clean the multi handle up meanwhile.
        if (driver != Driver::none) curl_multi_wakeup(multi);
    }
};

namespace {

// The reply body as it arrives, up to its limit.
struct BodySink {
    std::string received;
    size_t limit = defaultMaximumReplySize;
    bool tooLarge = false;
};

// A body handed to libcurl through its read callback: one that cannot be
// rewound, so a connection that died after the body went out fails the
// transfer rather than sending it again.
struct OnceBody {
    const std::string* bytes = nullptr;
    size_t offset = 0;
};

}  // namespace

struct Session::Transfer {
    CURL* easy = nullptr;
    OnceBody onceBody;
    curl_slist* headerList = nullptr;
    Request request;
    std::shared_ptr<detail::Call> call;
    BodySink body;
    HTTPHeaders responseHeaders;
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        if (headerList) curl_slist_free_all(headerList);
        if (easy) curl_easy_cleanup(easy);
    }
    // Hands the handle back for another transfer (a reset handle keeps its buffers).
    CURL* releaseHandle() {
        CURL* handle = easy;
        easy = nullptr;
        curl_easy_reset(handle);
        return handle;
    }
};

namespace {

// Whatever a completion holds (a view model, a screen) is the main thread's:
// it is released there, at once when that is the calling thread, else by a
// post to the main queue. (At exit the queue does not run again: what it
// holds then is never released at all, which is no worse.)
void releaseOnMainQueue(std::vector<Session::Completion> completions) {
    if (completions.empty()) return;
    auto& queue = dispatch::MainQueue::main();
    if (queue.isMainThread()) return;  // released on leaving
    queue.async([completions = std::move(completions)] {});
}

void releaseOnMainQueue(Session::Completion completion) {
    if (!completion) return;
    std::vector<Session::Completion> one;
    one.push_back(std::move(completion));
    releaseOnMainQueue(std::move(one));
}

// Takes the completion of a call that will never complete (its session is
// going away); the call then counts as cancelled.
Session::Completion takeAbandoned(detail::Call& call) {
    std::lock_guard lock(call.mutex);
    if (call.state != detail::Call::State::pending) return {};
    call.state = detail::Call::State::cancelled;
    return std::move(call.completion);
}

}  // namespace

RequestHandle& RequestHandle::operator=(RequestHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        call_ = std::move(other.call_);
    }
    return *this;
}

void RequestHandle::cancel() noexcept {
    auto call = std::move(call_);
    if (!call) return;
    Session::Completion dropped;
    {
        std::lock_guard lock(call->mutex);
        if (call->state != detail::Call::State::pending) return;
        call->state = detail::Call::State::cancelled;
        dropped = std::move(call->completion);
    }
    if (call->session) call->session->cancel(call);
    releaseOnMainQueue(std::move(dropped));
}

bool RequestHandle::isPending() const noexcept {
    if (!call_) return false;
    std::lock_guard lock(call_->mutex);
    return call_->state == detail::Call::State::pending;
}

namespace {

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    size_t length = size * count;
    if (sink->received.size() > sink->limit || length > sink->limit - sink->received.size()) {
        sink->tooLarge = true;
        return 0;  // anything short of `length` aborts the transfer
    }
    sink->received.append(data, length);
    return length;
}

size_t readOnceBody(char* buffer, size_t size, size_t count, void* user) {
    auto* body = static_cast<OnceBody*>(user);
    size_t left = body->bytes ? body->bytes->size() - body->offset : 0;
    size_t length = std::min(left, size * count);
    if (length > 0) std::memcpy(buffer, body->bytes->data() + body->offset, length);
    body->offset += length;
    return length;
}

// libcurl rewinds a body only to send it again on another connection.
int refuseRewind(void*, curl_off_t, int) { return CURL_SEEKFUNC_FAIL; }

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<HTTPHeaders*>(user);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        // A new status line (after a 1xx reply): only the final reply's headers count.
        *headers = HTTPHeaders();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        headers->append(line.substr(0, colon), value);
    }
    return size * count;
}

int64_t urlErrorCode(CURLcode code) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return URLError::timedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return URLError::cannotFindHost;
    case CURLE_COULDNT_CONNECT:
        return URLError::cannotConnectToHost;
    case CURLE_SEND_ERROR:
    case CURLE_SEND_FAIL_REWIND:  // a body sent once, on a connection that died
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return URLError::networkConnectionLost;
    case CURLE_URL_MALFORMAT:
        return URLError::badURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return URLError::unsupportedURL;
    case CURLE_WEIRD_SERVER_REPLY:
        return URLError::badServerResponse;
    case CURLE_BAD_CONTENT_ENCODING:
        return URLError::cannotDecodeContentData;
    case CURLE_FILESIZE_EXCEEDED:
        return URLError::dataLengthExceedsMaximum;
    case CURLE_PEER_FAILED_VERIFICATION:
        return URLError::serverCertificateUntrusted;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return URLError::secureConnectionFailed;
    default:
        return URLError::unknown;
    }
}

bool hasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool isCertificateFailure(CURLcode code) {
    return code == CURLE_PEER_FAILED_VERIFICATION || code == CURLE_SSL_CONNECT_ERROR ||
           code == CURLE_SSL_CACERT_BADFILE || code == CURLE_SSL_CERTPROBLEM;
}

// What went wrong, in words a host can act on. curl_easy_strerror names the
// kind only; the URL and the bodies stay out of it. For TLS, name resolution
// and timeouts libcurl's own detail (which certificate check failed, which
// host could not be resolved, how long it waited) holds no secret.
Error transferError(CURL* easy, CURLcode result, const char* detail) {
    Error error{std::string(URLErrorDomain), urlErrorCode(result), curl_easy_strerror(result)};
    if (result == CURLE_COULDNT_CONNECT) {
        long systemError = 0;
        curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &systemError);
        error.systemError = static_cast<int>(systemError);
        if (systemError != 0)
            error.description = "Could not connect to the server: " +
                                std::error_code(error.systemError, std::generic_category()).message();
    } else if (result == CURLE_SEND_FAIL_REWIND) {
        // libcurl wanted to send the body again on a new connection; a body is sent once.
        error.description = "The connection closed before the reply; nothing was sent again";
    } else if ((isCertificateFailure(result) || result == CURLE_COULDNT_RESOLVE_HOST ||
                result == CURLE_OPERATION_TIMEDOUT) &&
               detail[0] != '\0') {
        error.description = detail;
    }
    return error;
}

// Runs the completion on the main queue unless the call was cancelled first.
void deliver(std::shared_ptr<detail::Call> call, Response response) {
    dispatch::MainQueue::main().async([call = std::move(call), response = std::move(response)]() mutable {
        Session::Completion completion;
        {
            std::lock_guard lock(call->mutex);
            if (call->state != detail::Call::State::pending) return;
            call->state = detail::Call::State::completed;
            completion = std::move(call->completion);
        }
        if (completion) completion(std::move(response));
    });
}

Response failure(std::string_view domain, int64_t code, std::string description) {
    return Response{std::nullopt, std::nullopt, Error{std::string(domain), code, std::move(description)}};
}

}  // namespace

Session& Session::shared() {
    // Only where libcurl resolves names off the calling thread: a lookup
    // must never block the main thread.
    static Session session(curl_version_info(CURLVERSION_NOW)->features & CURL_VERSION_ASYNCHDNS
                               ? MainThread::runsTransfers
                               : MainThread::waits);
    return session;
}

Session::Session() : Session(MainThread::waits) {}

Session::Session(MainThread mainThread)
    : mainThreadRuns_(mainThread == MainThread::runsTransfers), shared_(std::make_shared<Shared>()) {
    // Made first so that it outlives the session at exit: the worker may
    // still post a reply while the session shuts down.
    auto& queue = dispatch::MainQueue::main();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    shared_->multi = curl_multi_init();
    // However many requests a host's launches leave going, the sockets stay few.
    curl_multi_setopt(shared_->multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, maximumConnections);
    curl_multi_setopt(shared_->multi, CURLMOPT_MAXCONNECTS, maximumIdleConnections);
    if (mainThreadRuns_) queue.setIdleWaiter(this);
}

Session::~Session() {
    if (mainThreadRuns_) dispatch::MainQueue::main().setIdleWaiter(nullptr);
    std::thread worker;
    {
        std::unique_lock lock(shared_->mutex);
        shared_->closed = true;
        shared_->handover.notify_all();
        curl_multi_wakeup(shared_->multi);
        // Destroyed on another thread while the main thread runs a round: it ends that round first.
        shared_->handover.wait(lock, [&] { return !shared_->mainThreadInRound; });
        worker = std::move(worker_);
    }
    if (worker.joinable()) worker.join();
    // Transfers still going, and requests never sent, are dropped without a
    // completion; the completions are released on the main queue, not here.
    std::vector<Completion> abandoned;
    for (auto& [call, transfer] : active_) {
        if (auto completion = takeAbandoned(*call)) abandoned.push_back(std::move(completion));
        curl_multi_remove_handle(shared_->multi, transfer->easy);
        delete transfer;
    }
    active_.clear();
    for (auto& transfer : shared_->incoming)
        if (auto completion = takeAbandoned(*transfer->call)) abandoned.push_back(std::move(completion));
    releaseOnMainQueue(std::move(abandoned));
    shared_->incoming.clear();
    shared_->cancellations.clear();
    for (void* handle : idleHandles_) curl_easy_cleanup(static_cast<CURL*>(handle));
    idleHandles_.clear();
    curl_multi_cleanup(shared_->multi);
    shared_->multi = nullptr;
    curl_global_cleanup();
}

RequestHandle Session::start(Request request, Completion completion) {
    auto call = std::make_shared<detail::Call>();
    call->completion = std::move(completion);

    // Only absolute http(s) addresses reach the network; anything else would
    // have libcurl guess a scheme or a host.
    auto components = URLComponents::fromString(request.url);
    if (!components || !components->scheme) {
        deliver(call, failure(URLErrorDomain, URLError::unsupportedURL, "unsupported URL"));
        return RequestHandle(std::move(call));
    }
    for (const auto& header : request.headers) {
        if (header.name.empty() || hasLineBreakOrNul(header.name) || hasLineBreakOrNul(header.value) ||
            header.name.find(':') != std::string::npos) {
            deliver(call, failure(SessionErrorDomain, SessionError::invalidHeader,
                                  "A request header is not a valid header line."));
            return RequestHandle(std::move(call));
        }
    }
    call->session = shared_;
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->call = call;
    // Started on the main thread of a queue that its own loop runs: sent
    // once the loop waits, on this thread, which is soon (the work in hand
    // returns to the loop).
    auto& queue = dispatch::MainQueue::main();
    const bool onMainThread = queue.isMainThread();
    const bool mainThreadSends = mainThreadRuns_ && onMainThread && !queue.hasWakeUpHandler();
    std::lock_guard lock(shared_->mutex);
    shared_->incoming.push_back(std::move(transfer));
    switch (shared_->driver) {
    case Shared::Driver::none:
        if (!mainThreadSends) {
            shared_->driver = Shared::Driver::worker;
            startWorker();
            shared_->handover.notify_all();
        }
        break;
    case Shared::Driver::worker:
        curl_multi_wakeup(shared_->multi);
        break;
    case Shared::Driver::mainThread:
        if (!onMainThread) curl_multi_wakeup(shared_->multi);
        break;
    }
    return RequestHandle(std::move(call));
}

void Session::startWorker() {
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

bool Session::hasWork() const {
    return !active_.empty() || !shared_->incoming.empty() || !shared_->cancellations.empty();
}

Session::Transfer* Session::begin(std::unique_ptr<Transfer> transfer) {
    CURL* easy = nullptr;
    if (!idleHandles_.empty()) {
        easy = static_cast<CURL*>(idleHandles_.back());
        idleHandles_.pop_back();
    } else {
        easy = curl_easy_init();
    }
    transfer->easy = easy;
    const Request& request = transfer->request;
    transfer->body.limit = request.maximumReplySize;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMilliseconds(request.timeoutInterval));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (request.certificateAuthorityFile)
        curl_easy_setopt(easy, CURLOPT_CAINFO, request.certificateAuthorityFile->c_str());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Compressed replies, in every coding this libcurl decodes; the body
    // handed on, and the reply limit, are the decoded bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // HTTP/2 where a TLS server offers it, one connection multiplexed: a
    // request started beside another waits for that connection rather than
    // opening its own.
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
    curl_easy_setopt(easy, CURLOPT_PIPEWAIT, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->body);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->responseHeaders);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    switch (request.method) {
    case HTTPMethod::get:
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        break;
    case HTTPMethod::head:
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        break;
    default:
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, std::string(methodName(request.method)).c_str());
        break;
    }
    // POST, PUT and PATCH always state their length ("Content-Length: 0" without a body).
    bool sendsBody = request.body ? request.method != HTTPMethod::get && request.method != HTTPMethod::head
                                  : request.method == HTTPMethod::post || request.method == HTTPMethod::put ||
                                        request.method == HTTPMethod::patch;
    if (sendsBody && request.sentAtMostOnce && request.body) {
        transfer->onceBody = OnceBody{&*request.body, 0};
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, readOnceBody);
        curl_easy_setopt(easy, CURLOPT_READDATA, &transfer->onceBody);
        curl_easy_setopt(easy, CURLOPT_SEEKFUNCTION, refuseRewind);
    } else if (sendsBody) {
        static const char nothing[] = "";
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body ? request.body->size() : 0));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body ? request.body->data() : nothing);
    }

    // Exactly the caller's headers: blank out what libcurl would add on its own.
    curl_slist* list = nullptr;
    for (const auto& header : request.headers) {
        std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
        list = curl_slist_append(list, line.c_str());
    }
    if (!request.headers.contains("Accept")) list = curl_slist_append(list, "Accept:");
    if (!request.headers.contains("Expect")) list = curl_slist_append(list, "Expect:");
    if (sendsBody && !request.headers.contains("Content-Type")) list = curl_slist_append(list, "Content-Type:");
    transfer->headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    curl_multi_add_handle(shared_->multi, easy);
    return transfer.release();  // owned by the worker's active set until finish() or a cancel
}

void Session::recycle(Transfer& transfer) {
    curl_multi_remove_handle(shared_->multi, transfer.easy);
    if (idleHandles_.size() < 8) idleHandles_.push_back(transfer.releaseHandle());
}

void Session::finish(Transfer* raw, int resultCode) {
    std::unique_ptr<Transfer> transfer(raw);
    auto result = static_cast<CURLcode>(resultCode);

    Response response;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status > 0) response.response = HTTPURLResponse{static_cast<int>(status), std::move(transfer->responseHeaders)};
    if (transfer->body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        // What arrived is cut short; none of it is handed on.
        response.error = Error{
            std::string(URLErrorDomain), URLError::dataLengthExceedsMaximum,
            "The reply is larger than the limit of " + std::to_string(transfer->request.maximumReplySize) + " bytes."};
    } else {
        if (!transfer->body.received.empty()) response.data = std::move(transfer->body.received);
        if (result != CURLE_OK) response.error = transferError(transfer->easy, result, transfer->errorText);
    }
    recycle(*transfer);
    deliver(std::move(transfer->call), std::move(response));
}

void Session::step(double seconds) {
    Shared& shared = *shared_;
    std::deque<std::unique_ptr<Transfer>> starting;
    std::vector<std::shared_ptr<detail::Call>> cancelled;
    {
        std::lock_guard lock(shared.mutex);
        starting.swap(shared.incoming);
        cancelled.swap(shared.cancellations);
    }
    for (auto& transfer : starting) {
        bool wanted;
        {
            std::lock_guard lock(transfer->call->mutex);
            wanted = transfer->call->state == detail::Call::State::pending;
        }
        if (!wanted) continue;  // cancelled before it was sent
        detail::Call* key = transfer->call.get();
        active_.emplace(key, begin(std::move(transfer)));
    }
    for (const auto& call : cancelled) {
        auto it = active_.find(call.get());
        if (it == active_.end()) continue;  // already over, or never sent
        std::unique_ptr<Transfer> transfer(it->second);
        active_.erase(it);
        recycle(*transfer);
    }
    if (active_.empty()) return;
    bool finished = false;
    auto moveOn = [&] {
        int running = 0;
        curl_multi_perform(shared.multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(shared.multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            active_.erase(transfer->call.get());
            finish(transfer, message->data.result);
            finished = true;
        }
    };
    moveOn();
    if (finished || active_.empty()) return;
    // Until a socket of a transfer is ready, libcurl's own timer is due (poll
    // waits no longer than that), or a start, cancel or post wakes it.
    curl_multi_poll(shared.multi, nullptr, 0, static_cast<int>(seconds * 1000), nullptr);
    moveOn();
}

void Session::run() {
    Shared& shared = *shared_;
    std::unique_lock lock(shared.mutex);
    while (true) {
        // Parked while there is nothing to do or the main thread runs the transfers.
        shared.handover.wait(lock, [&] { return shared.closed || shared.driver == Shared::Driver::worker; });
        if (shared.closed) break;
        lock.unlock();
        step(1.0);
        lock.lock();
        if (shared.mainThreadWaiting || !hasWork()) {
            shared.driver = Shared::Driver::none;
            shared.handover.notify_all();
        }
    }
    if (shared.driver == Shared::Driver::worker) shared.driver = Shared::Driver::none;
}

bool Session::waitOnMainThread(double seconds) {
    Shared& shared = *shared_;
    {
        std::unique_lock lock(shared.mutex);
        if (shared.closed) return false;
        if (shared.driver == Shared::Driver::worker) {
            // Taken over from the worker, which hands over after its round.
            shared.mainThreadWaiting = true;
            curl_multi_wakeup(shared.multi);
            shared.handover.wait(lock, [&] { return shared.closed || shared.driver != Shared::Driver::worker; });
            shared.mainThreadWaiting = false;
            if (shared.closed) return false;
        }
        if (!hasWork()) {
            if (shared.driver == Shared::Driver::mainThread) shared.driver = Shared::Driver::none;
            return false;
        }
        shared.driver = Shared::Driver::mainThread;
        shared.mainThreadInRound = true;
    }
    step(seconds);
    std::lock_guard lock(shared.mutex);
    shared.mainThreadInRound = false;
    if (shared.closed) shared.driver = Shared::Driver::none;
    shared.handover.notify_all();
    return true;
}

void Session::wake() { curl_multi_wakeup(shared_->multi); }

void Session::leaveMainThread() {
    Shared& shared = *shared_;
    std::lock_guard lock(shared.mutex);
    if (shared.driver == Shared::Driver::worker) return;
    if (hasWork() && !shared.closed) {
        // Transfers still going go on without the main thread.
        shared.driver = Shared::Driver::worker;
        startWorker();
    } else {
        shared.driver = Shared::Driver::none;
    }
    shared.handover.notify_all();
}

}  // namespace zidedova::net
