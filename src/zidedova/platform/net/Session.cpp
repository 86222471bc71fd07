#include "zidedova/platform/net/Session.h"

#include <curl/curl.h>

#include <chrono>
#include <set>
#include <vector>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/net/URL.h"

namespace zidedova::net {

struct Session::Transfer {
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    Request request;
    Completion completion;
    std::string received;
    HTTPHeaders responseHeaders;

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

size_t onBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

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
        std::string name(line.substr(0, colon));
        if (auto existing = headers->value(name)) {
            headers->add(name, *existing + ", " + std::string(value));
        } else {
            headers->add(name, std::string(value));
        }
    }
    return size * count;
}

int64_t urlErrorCode(CURLcode code) {
    switch (code) {
        case CURLE_OPERATION_TIMEDOUT: return URLError::timedOut;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return URLError::cannotFindHost;
        case CURLE_COULDNT_CONNECT: return URLError::cannotConnectToHost;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE: return URLError::networkConnectionLost;
        case CURLE_URL_MALFORMAT: return URLError::badURL;
        case CURLE_UNSUPPORTED_PROTOCOL: return URLError::unsupportedURL;
        case CURLE_WEIRD_SERVER_REPLY: return URLError::badServerResponse;
        case CURLE_BAD_CONTENT_ENCODING: return URLError::cannotDecodeContentData;
        case CURLE_FILESIZE_EXCEEDED: return URLError::dataLengthExceedsMaximum;
        case CURLE_PEER_FAILED_VERIFICATION: return URLError::serverCertificateUntrusted;
        case CURLE_SSL_CONNECT_ERROR: return URLError::secureConnectionFailed;
        default: return URLError::unknown;
    }
}

bool hasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

void deliver(Session::Completion completion, Response response) {
    dispatch::MainQueue::main().async(
        [completion = std::move(completion), response = std::move(response)]() mutable { completion(std::move(response)); });
}

}  // namespace

Session& Session::shared() {
    static Session session;
    return session;
}

Session::Session() {
    // Made first so that it outlives the session at exit: the worker may
    // still post a reply while the session shuts down.
    dispatch::MainQueue::main();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
}

Session::~Session() {
    stopping_.store(true);
    if (worker_.joinable()) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        worker_.join();
    }
    incoming_.clear();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    curl_global_cleanup();
}

void Session::start(Request request, Completion completion) {
    // Only absolute http(s) addresses reach the network; anything else would
    // have libcurl guess a scheme or a host.
    auto components = URLComponents::fromString(request.url);
    if (!components || !components->scheme) {
        deliver(std::move(completion),
                Response{std::nullopt, std::nullopt,
                         Error{std::string(URLErrorDomain), URLError::unsupportedURL, "unsupported URL"}});
        return;
    }
    for (const auto& header : request.headers) {
        if (header.name.empty() || hasLineBreakOrNul(header.name) || hasLineBreakOrNul(header.value) ||
            header.name.find(':') != std::string::npos) {
            deliver(std::move(completion),
                    Response{std::nullopt, std::nullopt,
                             Error{std::string(SessionErrorDomain), SessionError::invalidHeader,
                                   "A request header is not a valid header line."}});
            return;
        }
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->completion = std::move(completion);
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
        pending_.store(true);
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    if (sleeping_.load()) curl_multi_wakeup(static_cast<CURLM*>(multi_));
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

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    long timeoutMs = request.timeoutInterval > 0 ? static_cast<long>(request.timeoutInterval * 1000) : 0L;
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->received);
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
    if (sendsBody) {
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

    curl_multi_add_handle(static_cast<CURLM*>(multi_), easy);
    return transfer.release();  // owned by the worker's active set until finish()
}

void Session::finish(Transfer* raw, int resultCode) {
    std::unique_ptr<Transfer> transfer(raw);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    auto result = static_cast<CURLcode>(resultCode);

    Response response;
    long status = 0;
    curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    if (status > 0) response.response = HTTPURLResponse{static_cast<int>(status), std::move(transfer->responseHeaders)};
    if (!transfer->received.empty()) response.data = std::move(transfer->received);
    if (result != CURLE_OK) {
        // curl_easy_strerror names the kind only; the URL and the bodies stay out of it.
        response.error = Error{std::string(URLErrorDomain), urlErrorCode(result), curl_easy_strerror(result)};
    }
    if (idleHandles_.size() < 8) idleHandles_.push_back(transfer->releaseHandle());
    deliver(std::move(transfer->completion), std::move(response));
}

void Session::run() {
    using Clock = std::chrono::steady_clock;
    // After any activity the worker keeps checking for a while instead of
    // sleeping: the next request of a sequence, and the reply of a near
    // server, then cost no thread wake-up.
    constexpr auto spinWindow = std::chrono::microseconds(500);
    auto* multi = static_cast<CURLM*>(multi_);
    std::set<Transfer*> active;
    auto lastActivity = Clock::now();
    while (!stopping_.load()) {
        if (pending_.load()) {
            std::deque<std::unique_ptr<Transfer>> starting;
            {
                std::lock_guard lock(mutex_);
                pending_.store(false);
                starting.swap(incoming_);
            }
            for (auto& transfer : starting) active.insert(begin(std::move(transfer)));
            lastActivity = Clock::now();
        }
        if (!active.empty()) {
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                Transfer* transfer = nullptr;
                curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
                active.erase(transfer);
                finish(transfer, message->data.result);
                lastActivity = Clock::now();
            }
        }
        if (Clock::now() - lastActivity < spinWindow) {
            if (!active.empty()) curl_multi_poll(multi, nullptr, 0, 0, nullptr);
            continue;
        }
        sleeping_.store(true);
        if (!pending_.load() && !stopping_.load()) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        sleeping_.store(false);
        lastActivity = Clock::now();
    }
    // Shutting down (process exit): transfers still in flight are dropped without a callback.
    for (Transfer* transfer : active) {
        curl_multi_remove_handle(multi, transfer->easy);
        delete transfer;
    }
    for (void* handle : idleHandles_) curl_easy_cleanup(static_cast<CURL*>(handle));
    idleHandles_.clear();
}

}  // namespace zidedova::net
