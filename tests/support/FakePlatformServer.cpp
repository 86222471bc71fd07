#include "tests/support/FakePlatformServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <httplib.h>
#include <poll.h>
#include <stdexcept>
#include <zlib.h>

#include "zidedova/platform/foundation/Text.h"

namespace zidedova::test {

namespace {

bool sameName(const std::string& a, const std::string& b) { return foundation::asciiEqualIgnoringCase(a, b); }

// Answered by every fake server and never recorded: the constructor's probe.
constexpr const char* readinessPath = "/__fake-platform-server/ready";

// Hands each accepted connection to a thread pool, counting them. A kept-alive
// connection holds its thread, so the pool has room for many requests in flight.
class CountingQueue : public httplib::TaskQueue {
public:
    CountingQueue(std::atomic<size_t>& counter) : pool_(32), counter_(counter) {}
    void enqueue(std::function<void()> fn) override {
        ++counter_;
        pool_.enqueue(std::move(fn));
    }
    void shutdown() override { pool_.shutdown(); }

private:
    httplib::ThreadPool pool_;
    std::atomic<size_t>& counter_;
};

// This process's connected TCP sockets for which `wanted(own port, peer's port)` holds.
template <class Wanted>
std::vector<int> connectedSockets(Wanted wanted) {
    std::vector<int> found;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return found;
    while (dirent* entry = readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        if (fd <= 2 || fd == dirfd(dir)) continue;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        if (address.sin_family != AF_INET) continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;  // not connected
        if (wanted(ntohs(address.sin_port), ntohs(peer.sin_port))) found.push_back(fd);
    }
    closedir(dir);
    return found;
}

// The server's accepted sockets on `port` (to `peerPort` alone, when given).
std::vector<int> acceptedSockets(int port, int peerPort = 0) {
    return connectedSockets([&](int own, int peer) { return own == port && (peerPort == 0 || peer == peerPort); });
}

// The server library lets an idle keep-alive connection wait out its whole
// timeout before it stops; shutting down our side of those sockets ends the
// wait. With a peer port, only the one connection to that port ends.
void shutDownAcceptedSockets(int port, int peerPort = 0) {
    for (int fd : acceptedSockets(port, peerPort)) shutdown(fd, SHUT_RDWR);
}

// Whether the client has closed its side of the connection.
bool hungUp(int fd) {
    pollfd watched{fd, POLLRDHUP, 0};
    return poll(&watched, 1, 0) > 0 && (watched.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

}  // namespace

std::string gzipped(const std::string& bytes) {
    z_stream stream{};
    // 16 + the largest window: the gzip wrapper rather than zlib's.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

FakeReply FakeReply::json(int status, std::string body) {
    return FakeReply{status, {{"Content-Type", "application/json"}}, std::move(body)};
}

FakeReply FakeReply::text(int status, std::string body, std::string contentType) {
    return FakeReply{status, {{"Content-Type", std::move(contentType)}}, std::move(body)};
}

FakeReply FakeReply::empty(int status) { return FakeReply{status, {}, {}}; }

std::optional<std::string> RecordedRequest::header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return std::nullopt;
}

nlohmann::ordered_json RecordedRequest::jsonBody() const { return nlohmann::ordered_json::parse(body, nullptr, false); }

struct FakePlatformServer::Impl {
    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server;
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    bool holding = false;  // requests wait unanswered until the platform goes on
    std::map<std::pair<std::string, std::string>, Responder> routes;
    std::vector<RecordedRequest> requests;
    std::atomic<size_t> connections{0};

    explicit Impl(std::unique_ptr<httplib::Server> made) : owned(std::move(made)), server(*owned) {}

    // Waits `seconds` or until the server stops, whichever comes first.
    void pause(double seconds) {
        std::unique_lock lock(mutex);
        stopped.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping; });
    }

    // The same, or until the client of the request on `port` from `peerPort` hangs up.
    void pauseForClient(double seconds, int port, int peerPort) {
        auto sockets = acceptedSockets(port, peerPort);
        if (sockets.size() != 1) return pause(seconds);
        using Clock = std::chrono::steady_clock;
        const auto until =
            Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        std::unique_lock lock(mutex);
        while (!stopping && !hungUp(sockets.front()) && Clock::now() < until)
            stopped.wait_until(lock, std::min(until, Clock::now() + std::chrono::milliseconds(20)));
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        if (req.target == readinessPath) {
            res.status = 204;
            return;
        }
        RecordedRequest recorded;
        recorded.method = req.method;
        auto question = req.target.find('?');
        recorded.path = req.target.substr(0, question);
        if (question != std::string::npos) recorded.query = req.target.substr(question + 1);
        for (const auto& [name, value] : req.headers) {
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
                continue;
            recorded.headers.emplace_back(name, value);
        }
        recorded.body = req.body;

        Responder responder;
        {
            std::unique_lock lock(mutex);
            requests.push_back(recorded);
            // A held platform has the request and answers it once it goes on,
            // with the routes as they are then.
            stopped.wait(lock, [this] { return !holding || stopping; });
            auto it = routes.find({recorded.method, recorded.path});
            if (it != routes.end()) responder = it->second;
        }
        FakeReply reply = responder ? responder(recorded) : FakeReply::empty(404);
        // The server library would compress replies of its own accord for a
        // client that accepts it (brotli at its slowest setting); a test gets
        // the bytes it scripted, compressed only when it asks (`gzip`).
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");

        if (reply.delaySeconds > 0) pauseForClient(reply.delaySeconds, req.local_port, req.remote_port);
        if (reply.closeWithoutReply) {
            shutDownAcceptedSockets(req.local_port, req.remote_port);
            return;
        }
        res.status = reply.status;
        if (reply.gzip) {
            reply.body = gzipped(reply.body);
            reply.headers.emplace_back("Content-Encoding", "gzip");
        }
        // Content-Type goes out once: the body setters below state it themselves.
        std::string contentType;
        for (const auto& [name, value] : reply.headers) {
            if (sameName(name, "Content-Type")) {
                contentType = value;
                continue;
            }
            res.headers.erase(name);
            res.set_header(name, value);
        }
        if (reply.stallMidBodySeconds > 0) {
            auto body = std::make_shared<std::string>(reply.body);
            double stall = reply.stallMidBodySeconds;
            auto sent = std::make_shared<bool>(false);
            res.set_content_provider(body->size(), contentType,
                                     [this, body, stall, sent](size_t, size_t, httplib::DataSink& sink) {
                                         if (!*sent) {
                                             *sent = true;
                                             sink.write(body->data(), body->size() / 2);
                                             return true;
                                         }
                                         pause(stall);
                                         return false;  // closes the connection short of the promised length
                                     });
            dropEmptyContentType(res, contentType);
            return;
        }
        if (reply.dropConnection) {
            auto half = std::make_shared<std::string>(reply.body.substr(0, reply.body.size() / 2));
            size_t length = reply.body.size() + 16;
            res.set_content_provider(length, contentType, [half](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset == 0 && !half->empty()) sink.write(half->data(), half->size());
                return false;  // closes the connection short of the promised length
            });
            dropEmptyContentType(res, contentType);
            return;
        }
        if (reply.stallAfterHeadersSeconds > 0) {
            double stall = reply.stallAfterHeadersSeconds;
            res.set_content_provider(reply.body.size() + 1, contentType,
                                     [this, stall](size_t, size_t, httplib::DataSink&) {
                                         pause(stall);
                                         return false;  // closes the connection without a byte of the body
                                     });
            dropEmptyContentType(res, contentType);
            return;
        }
        if (reply.chunked) {
            auto body = std::make_shared<std::string>(reply.body);
            res.set_chunked_content_provider(contentType, [body](size_t offset, httplib::DataSink& sink) {
                if (offset >= body->size()) {
                    sink.done();
                    return true;
                }
                size_t piece = std::min<size_t>(64 * 1024, body->size() - offset);
                return sink.write(body->data() + offset, piece);
            });
            dropEmptyContentType(res, contentType);
            return;
        }
        if (!contentType.empty()) res.set_header("Content-Type", contentType);
        res.body = reply.body;
    }

    // The body setters state the type even when none was listed: then the
    // server library's own default applies, as for a plain body.
    static void dropEmptyContentType(httplib::Response& res, const std::string& contentType) {
        if (contentType.empty()) res.headers.erase("Content-Type");
    }
};

FakePlatformServer::FakePlatformServer() : impl_(std::make_unique<Impl>(std::make_unique<httplib::Server>())) {
    start();
}

FakePlatformServer::FakePlatformServer(const TLSIdentity& identity) : tls_(true) {
    BIO* certificateText =
        BIO_new_mem_buf(identity.certificatePEM.data(), static_cast<int>(identity.certificatePEM.size()));
    BIO* keyText = BIO_new_mem_buf(identity.privateKeyPEM.data(), static_cast<int>(identity.privateKeyPEM.size()));
    X509* certificate = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
    // The server's context takes its own references.
    impl_ = std::make_unique<Impl>(std::make_unique<httplib::SSLServer>(certificate, key));
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateText);
    BIO_free(keyText);
    if (!impl_->server.is_valid()) throw std::runtime_error("the TLS identity was not accepted");
    start();
}

void FakePlatformServer::start() {
    auto* impl = impl_.get();
    impl->server.new_task_queue = [impl] { return new CountingQueue(impl->connections); };
    // One connection may serve a whole test run.
    impl->server.set_keep_alive_max_count(1000000);
    impl->server.set_keep_alive_timeout(60);
    // Headers and body go out in separate writes; without this each reply
    // waits for the client's delayed acknowledgement.
    impl->server.set_tcp_nodelay(true);
    auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    impl->server.Get(".*", handler);
    impl->server.Post(".*", handler);
    impl->server.Put(".*", handler);
    impl->server.Patch(".*", handler);
    impl->server.Delete(".*", handler);
    impl->server.Options(".*", handler);
    if (port_ == 0) {
        port_ = impl->server.bind_to_any_port("127.0.0.1");
    } else if (!impl->server.bind_to_port("127.0.0.1", port_)) {
        throw std::runtime_error("the fake server could not listen on its port again");
    }
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // stop() only reaches a server that is already running.
    while (!impl->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // It reports running before it starts its threads and accepts (a second
    // and more under ThreadSanitizer), while a client's connection waits
    // unanswered in the backlog and its time runs out: the server is ready
    // once it has answered a request.
    for (int attempt = 0; attempt < 100; ++attempt) {
        bool ready = false;
        if (tls_) {
            httplib::SSLClient probe("127.0.0.1", port_);
            probe.enable_server_certificate_verification(false);
            auto answer = probe.Get(readinessPath);
            ready = answer && answer->status == 204;
        } else {
            httplib::Client probe("127.0.0.1", port_);
            auto answer = probe.Get(readinessPath);
            ready = answer && answer->status == 204;
        }
        if (ready) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    impl->connections = 0;  // the probe's connection is not the test's
}

FakePlatformServer::~FakePlatformServer() { stop(); }

void FakePlatformServer::stop() {
    if (!impl_->server.is_running() && !impl_->thread.joinable()) return;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    shutDownAcceptedSockets(port_);
    if (impl_->thread.joinable()) impl_->thread.join();
}

void FakePlatformServer::restart() {
    if (tls_) throw std::logic_error("only a plain fake server restarts");
    stop();
    // A new listener on the same port, with the routes and the requests so far.
    auto next = std::make_unique<Impl>(std::make_unique<httplib::Server>());
    {
        std::lock_guard lock(impl_->mutex);
        next->routes = impl_->routes;
        next->requests = impl_->requests;
    }
    impl_ = std::move(next);
    start();
}

void FakePlatformServer::hold() {
    std::lock_guard lock(impl_->mutex);
    impl_->holding = true;
}

void FakePlatformServer::goOn() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->holding = false;
    }
    impl_->stopped.notify_all();
}

std::string FakePlatformServer::baseURL() const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + "/";
}

void FakePlatformServer::route(const std::string& method, const std::string& path, FakeReply reply) {
    route(method, path, Responder([reply = std::move(reply)](const RecordedRequest&) { return reply; }));
}

void FakePlatformServer::route(const std::string& method, const std::string& path, Responder responder) {
    std::lock_guard lock(impl_->mutex);
    impl_->routes[{method, path}] = std::move(responder);
}

std::vector<RecordedRequest> FakePlatformServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

size_t FakePlatformServer::requestCount(const std::string& method, const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    size_t count = 0;
    for (const auto& request : impl_->requests)
        if (request.method == method && request.path == path) ++count;
    return count;
}

size_t FakePlatformServer::connectionCount() const { return impl_->connections.load(); }

size_t FakePlatformServer::openClientConnections() const {
    return connectedSockets([this](int, int peer) { return peer == port_; }).size();
}

void FakePlatformServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

}  // namespace zidedova::test
