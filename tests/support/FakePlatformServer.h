#pragma once
// A real HTTP server on 127.0.0.1 (an ephemeral port) standing in for the
// payment platform in tests. Script replies per method and path, then assert
// on what went over the wire:
//
//     test::FakePlatformServer server;   // listening once constructed
//     server.route("POST", "/zidedova-api/api/payments/charge",
//                  test::FakeReply::json(200, R"({"statusCode":200})"));
//     RazuzSDKConfigurationManager::shared().serverAddress = server.baseURL();
//     … make the call, pump the main queue …
//     auto sent = server.requests().back();   // method, path, query, headers, body
//
// A request without a route gets 404 with an empty body (and is recorded).
// Everything is thread-safe; the destructor stops the server and cuts short
// any reply that is still waiting out its delay.

#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zidedova::test {

struct FakeReply {
    int status = 200;
    // Sent as given, each name once (the last listing of a name wins). A reply
    // with a body and no Content-Type listed goes out as "text/plain" (the
    // server library's default); an empty one goes out without.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // Seconds to wait before answering (a server that is slow or never
    // answers); a client that hangs up meanwhile ends the wait.
    double delaySeconds = 0;
    // Sends the status line, the headers and half of the body, then closes the
    // connection (a server that goes away mid-reply).
    bool dropConnection = false;
    // Sends the status line and the headers (the body's length declared), then
    // nothing for this long, then closes the connection (a server that stalls
    // after the headers).
    double stallAfterHeadersSeconds = 0;
    // Sends the body in chunks, its length not declared beforehand.
    bool chunked = false;
    // Sends the status line, the headers and half of the body, then nothing
    // for this long, then closes the connection (a server that stalls in the
    // middle of the body).
    double stallMidBodySeconds = 0;
    // Takes the request (recorded, and counted by the route's responder),
    // then closes the connection without a byte of reply (a server that went
    // away after it took the request).
    bool closeWithoutReply = false;
    // Sends the body gzip-compressed, with "Content-Encoding: gzip" (the
    // other options apply to the compressed bytes).
    bool gzip = false;

    // Content-Type "application/json".
    static FakeReply json(int status, std::string body);
    // Any content type, "text/html" by default.
    static FakeReply text(int status, std::string body, std::string contentType = "text/html");
    // No body, no Content-Type.
    static FakeReply empty(int status);
};

// The gzip form of `bytes`.
std::string gzipped(const std::string& bytes);

struct RecordedRequest {
    std::string method;
    std::string path;   // as sent, without the query
    std::string query;  // raw, as sent, without "?"
    // As received, grouped by name (the server library keeps them by name);
    // the server's own pseudo-headers (REMOTE_ADDR, …) are left out.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The first header of that name (case-insensitive).
    std::optional<std::string> header(const std::string& name) const;
    // The body parsed as JSON; a discarded value when it is not JSON.
    nlohmann::ordered_json jsonBody() const;
};

// The certificate and private key (PEM) of a server that speaks HTTPS.
struct TLSIdentity {
    std::string certificatePEM;
    std::string privateKeyPEM;
};

class FakePlatformServer {
public:
    using Responder = std::function<FakeReply(const RecordedRequest&)>;

    FakePlatformServer();
    // Serves HTTPS with that certificate; baseURL() is "https://127.0.0.1:<port>/".
    explicit FakePlatformServer(const TLSIdentity& identity);
    ~FakePlatformServer();
    FakePlatformServer(const FakePlatformServer&) = delete;
    FakePlatformServer& operator=(const FakePlatformServer&) = delete;

    // "http://127.0.0.1:<port>/" (https for a TLS server), ready for paths to be appended.
    std::string baseURL() const;
    int port() const { return port_; }

    // Replaces the reply for `method` (upper case) and `path` (starting with "/").
    void route(const std::string& method, const std::string& path, FakeReply reply);
    // Computes each reply from the request (retries, echoes, counters).
    void route(const std::string& method, const std::string& path, Responder responder);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount(const std::string& method, const std::string& path) const;
    // TCP connections accepted so far.
    size_t connectionCount() const;
    // Connections to the server that this process holds open now (its
    // clients' ends, the component's among them).
    size_t openClientConnections() const;
    // Forgets the recorded requests (routes stay).
    void clearRequests();

    // The platform goes down: nothing listens on the port (a connection is
    // refused) until restart(), which listens on the same port again with the
    // same routes and recorded requests. Plain HTTP servers only.
    void stop();
    void restart();
    // The platform stalls: each request is recorded as it arrives and waits
    // unanswered until goOn(), then gets the reply its route gives at that time.
    void hold();
    void goOn();

    struct Impl;

private:
    void start();
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    bool tls_ = false;
};

}  // namespace zidedova::test
