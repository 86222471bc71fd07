#include "examples/sandbox/SandboxServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <httplib.h>
#include <thread>

namespace zidedova::sandbox {

namespace {

// An idle keep-alive connection would hold the server's stop for its whole
// timeout; shutting down our side of those sockets ends the wait.
void shutDownAcceptedSockets(int port) {
    // The process's open descriptors are listed by number; stdio and this directory's own
    // descriptor are skipped.
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        int fd = std::atoi(entry->d_name);
        if (fd <= 2 || fd == dirfd(dir)) continue;
        sockaddr_in address{};
        socklen_t length = sizeof address;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) continue;
        if (address.sin_family != AF_INET || ntohs(address.sin_port) != port) continue;
        sockaddr_in peer{};
        socklen_t peerLength = sizeof peer;
        // Only connected sockets have a peer, so the listening socket on the same port is passed
        // over and only accepted connections are shut down.
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        shutdown(fd, SHUT_RDWR);
    }
    closedir(dir);
}

}  // namespace

constexpr size_t kSandboxWorkers = 64;
constexpr time_t kSandboxIdleConnectionSeconds = 5;

struct SandboxServer::Impl {
    Impl(SandboxData data, const std::optional<SandboxTLSFiles>& tls)
        : platform(std::move(data)),
          server(tls ? std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->privateKey.c_str())
                     : std::make_unique<httplib::Server>()) {}

    void handle(const httplib::Request& req, httplib::Response& res) {
        SandboxRequest request;
        request.method = req.method;
        request.path = req.path;
        auto question = req.target.find('?');
        // The query is cut from the raw target, so it reaches the platform undecoded and without
        // the "?".
        if (question != std::string::npos) request.query = req.target.substr(question + 1);
        request.authorization = req.get_header_value("Authorization");
        request.contentType = req.get_header_value("Content-Type");
        request.body = req.body;
        SandboxReply reply = platform.handle(request);
        res.status = reply.status;
        if (!reply.location.empty()) res.set_header("Location", reply.location);
        res.set_content(reply.body, reply.contentType.c_str());
    }

    // Declared before server, so the platform is destroyed only after the server whose handlers
    // call it.
    SandboxPlatform platform;
    std::function<void(const std::string&)> log;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
};

SandboxServer::SandboxServer(SandboxData data, std::optional<SandboxTLSFiles> tls)
    : impl_(std::make_unique<Impl>(std::move(data), tls)), tls_(tls.has_value()) {
    auto* impl = impl_.get();
    // A worker waits on a kept-alive connection until its next request comes or
    // the keep-alive time runs out, so the connections a browser or a host's
    // pool leaves idle hold workers: many workers, and idle connections let go
    // after a few seconds, keep one request from waiting behind them.
    impl->server->new_task_queue = [] { return new httplib::ThreadPool(kSandboxWorkers); };
    // A connection is never closed for its request count, only by the idle timeout.
    impl->server->set_keep_alive_max_count(1000000);
    impl->server->set_keep_alive_timeout(kSandboxIdleConnectionSeconds);
    impl->server->set_tcp_nodelay(true);
    // Bodies over 1 MiB are refused by the library, and the error handler below gives them the
    // platform's error body.
    impl->server->set_payload_max_length(1 << 20);
    auto handler = [impl](const httplib::Request& req, httplib::Response& res) { impl->handle(req, res); };
    impl->server->Get(".*", handler);
    impl->server->Post(".*", handler);
    impl->server->Put(".*", handler);
    impl->server->Patch(".*", handler);
    impl->server->Delete(".*", handler);
    // What the server library refuses before a handler runs still gets the platform's error body.
    impl->server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A body already set is left as it is; only the library's bare refusals are filled in.
        if (!res.body.empty()) return;
        auto body = SandboxPlatform::errorBody(res.status, "BAD_REQUEST", "The request could not be read");
        res.set_content(body.dump(), "application/json");
    });
    impl->server->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        auto body = SandboxPlatform::errorBody(500, "INTERNAL_ERROR", "The sandbox could not handle this request");
        res.set_content(body.dump(), "application/json");
    });
}

SandboxServer::~SandboxServer() { stop(); }

void SandboxServer::setRequestLog(std::function<void(const std::string&)> log) {
    impl_->log = std::move(log);
    auto* impl = impl_.get();
    impl->server->set_logger([impl](const httplib::Request& req, const httplib::Response& res) {
        if (!impl->log) return;
        // A 3-D Secure page's address is the key to that page.
        std::string path = req.path;
        // The prefix test masks every 3-D Secure path, so the log never holds a session's address.
        if (path.rfind("/sandbox/3ds/", 0) == 0) path = "/sandbox/3ds/…";
        impl->log(req.method + " " + path + " " + std::to_string(res.status));
    });
}

bool SandboxServer::start(int port) {
    // A second start while the thread runs changes nothing.
    if (impl_->thread.joinable()) return true;
    auto* impl = impl_.get();
    if (port == 0) {
        port_ = impl->server->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
    } else {
        if (!impl->server->bind_to_port("127.0.0.1", port)) return false;
        port_ = port;
    }
    // The base address is set before listening begins, so the first request already sees it.
    impl->platform.setBaseURL(publicAddress_.empty() ? baseURL() : publicAddress_);
    impl->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls every millisecond, for up to five seconds, until the listener reports that it is
    // running.
    while (!impl->server->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void SandboxServer::stop() {
    if (!impl_->thread.joinable()) return;
    impl_->server->stop();
    // After the listener stops, workers may still wait on idle keep-alive connections. Shutting
    // those down lets join return without waiting out the five-second timeout.
    shutDownAcceptedSockets(port_);
    impl_->thread.join();
}

bool SandboxServer::isValid() const { return impl_->server->is_valid(); }

void SandboxServer::setPublicAddress(std::string address) {
    // A trailing slash is added so the address joins paths like baseURL's. Before start the
    // address is only stored, and start applies it. An empty address falls back to the local one.
    if (!address.empty() && address.back() != '/') address += '/';
    publicAddress_ = std::move(address);
    if (port_ > 0) impl_->platform.setBaseURL(publicAddress_.empty() ? baseURL() : publicAddress_);
}

std::string SandboxServer::baseURL() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + "/";
}

SandboxPlatform& SandboxServer::platform() { return impl_->platform; }

}  // namespace zidedova::sandbox
