#pragma once
// The sandbox platform on loopback: an HTTP server in front of a
// SandboxPlatform, answering on a thread of its own until stopped.
//
//     auto data = SandboxData::load(SandboxData::defaultDirectory());
//     SandboxServer server(std::move(*data));
//     if (!server.start(0)) …;          // 0: a free port is chosen
//     server.baseURL();                // "http://127.0.0.1:<port>/"
//     …
//     server.stop();                   // also done by the destructor

#include <functional>
#include <memory>
#include <string>

#include "examples/sandbox/SandboxPlatform.h"

namespace zidedova::sandbox {

class SandboxServer {
public:
    explicit SandboxServer(SandboxData data);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Called with one line per answered request: method, path and status.
    // Queries and bodies are left out, since they carry signatures and card data.
    void setRequestLog(std::function<void(const std::string&)> log);

    // Listens on 127.0.0.1 only. False when the port cannot be had.
    bool start(int port);
    void stop();

    int port() const { return port_; }
    std::string baseURL() const;
    SandboxPlatform& platform();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace zidedova::sandbox
