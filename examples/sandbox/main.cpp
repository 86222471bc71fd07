// zidedova-sandbox [--port N] [--data DIR] [--public-address URL]
//                  [--tls-cert FILE --tls-key FILE]
//
// A sandbox payment platform on loopback, for trying the component without a
// platform account. Port 0 (the default) takes a free port; the address is
// printed on the first line of the output. With a certificate and its key it
// serves HTTPS. --public-address is the address its 3-D Secure pages and
// redirects name, when a proxy in front of it is what the component reaches.
// Runs until interrupted.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "examples/sandbox/SandboxServer.h"

namespace {

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--port N] [--data DIR] [--public-address URL] [--tls-cert FILE --tls-key FILE]\n",
                 program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace zidedova::sandbox;
    int port = 0;
    std::string directory = SandboxData::defaultDirectory();
    std::string publicAddress, certificate, privateKey;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return usage(argv[0]), 0;
        if (i + 1 >= argc) return usage(argv[0]);
        if (arg == "--port") {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0 || value > 65535) return usage(argv[0]);
            port = static_cast<int>(value);
        } else if (arg == "--data") {
            directory = argv[++i];
        } else if (arg == "--public-address") {
            publicAddress = argv[++i];
            if (publicAddress.rfind("http://", 0) != 0 && publicAddress.rfind("https://", 0) != 0)
                return usage(argv[0]);
        } else if (arg == "--tls-cert") {
            certificate = argv[++i];
        } else if (arg == "--tls-key") {
            privateKey = argv[++i];
        } else {
            return usage(argv[0]);
        }
    }

    if (certificate.empty() != privateKey.empty()) {
        std::fprintf(stderr, "zidedova-sandbox: --tls-cert and --tls-key go together\n");
        return 2;
    }

    std::string error;
    auto data = SandboxData::load(directory, &error);
    if (!data) {
        std::fprintf(stderr, "zidedova-sandbox: %s\n", error.c_str());
        return 1;
    }

    // Wait for the end signal in this thread; the server's threads never see it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    std::optional<SandboxTLSFiles> tls;
    if (!certificate.empty()) tls = SandboxTLSFiles{certificate, privateKey};
    SandboxServer server(std::move(*data), tls);
    if (!server.isValid()) {
        std::fprintf(stderr, "zidedova-sandbox: cannot read the certificate %s and key %s\n", certificate.c_str(),
                     privateKey.c_str());
        return 1;
    }
    if (!publicAddress.empty()) server.setPublicAddress(publicAddress);
    server.setRequestLog([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    if (!server.start(port)) {
        std::fprintf(stderr, "zidedova-sandbox: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("zidedova-sandbox listening on %s\n", server.baseURL().c_str());
    std::printf("data: %s\n", directory.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    std::printf("zidedova-sandbox stopped\n");
    return 0;
}
