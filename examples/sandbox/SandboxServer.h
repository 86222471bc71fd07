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
#include <optional>
#include <string>

#include "examples/sandbox/SandboxPlatform.h"

namespace zidedova::sandbox {

// A certificate and its private key, PEM files, for serving over TLS.
struct SandboxTLSFiles {
    std::string certificate;
    std::string privateKey;
};

class SandboxServer {
public:
    // Plain HTTP without `tls`; else HTTPS with that identity (check isValid()).
    explicit SandboxServer(SandboxData data, std::optional<SandboxTLSFiles> tls = std::nullopt);
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    // Called with one line per answered request: method, path and status.
    // Queries and bodies are left out, since they carry signatures and card data.
    void setRequestLog(std::function<void(const std::string&)> log);

    // False when the TLS files could not be read as a certificate and its key.
    bool isValid() const;
    // The address the 3-D Secure pages and redirects name, when the sandbox is
    // reached through another (a proxy in front of it); by default its own.
    void setPublicAddress(std::string address);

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
    bool tls_ = false;
    std::string publicAddress_;
};

}  // namespace zidedova::sandbox
