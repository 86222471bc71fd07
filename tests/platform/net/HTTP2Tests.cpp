// HTTP/2 over TLS: a server that offers it gets it, and requests started side
// by side share one connection. The loopback fake server speaks HTTP/1.1
// only, so this runs against nghttpd (Debian's nghttp2-server), which speaks
// nothing but HTTP/2 over TLS and logs each connection by its id.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <spawn.h>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/TestCertificates.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/platform/net/Session.h"

// The process's environment array, handed unchanged to the spawned server.
extern char** environ;

namespace zidedova {
namespace {

// Full path of the first executable nghttpd found, or an empty string, which makes the test skip.
std::string nghttpdProgram() {
    for (const char* candidate : {"/usr/sbin/nghttpd", "/usr/bin/nghttpd"})
        if (access(candidate, X_OK) == 0) return candidate;
    return "";
}

// Binding to port 0 makes the kernel pick a free loopback port; getsockname reads it back, and the
// socket is closed before returning so nghttpd can bind that port itself.
int freeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

// True when a TCP connect to the loopback port succeeds; each probe opens and closes a real
// connection, which the server logs like any other.
bool accepts(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// nghttpd serving one folder over TLS on a loopback port, for the test's length.
class HTTP2Server {
public:
    // stdout and stderr both go to `log_`, truncated at start; the arguments ask for verbose
    // logging, the loopback address, the folder to serve, the port and the key and certificate
    // files.
    HTTP2Server(const std::string& program, const std::string& folder, const std::string& key,
                const std::string& certificate)
        : port_(freeLoopbackPort()), log_(folder + ".log") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        std::vector<std::string> args{program, "-v",       "--address=127.0.0.1", "-d", folder, std::to_string(port_),
                                      key,     certificate};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        // On spawn failure pid_ becomes -1, so the wait loop is skipped, stop() does nothing and
        // running() is false.
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // Polls every 10 ms, at most 500 times (about 5 seconds), until the port accepts a
        // connection.
        for (int i = 0; i < 500 && pid_ > 0 && !accepts(port_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~HTTP2Server() {
        stop();
        std::filesystem::remove(log_);
    }
    // SIGTERM and then waitpid, so the process has exited and its log is complete before
    // connectionIds reads it; later calls do nothing.
    void stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    bool running() const { return pid_ > 0 && accepts(port_); }
    int port() const { return port_; }
    // The ids of the connections it served.
    std::set<std::string> connectionIds() const {
        std::ifstream in(log_);
        std::stringstream text;
        text << in.rdbuf();
        std::string all = text.str();
        std::set<std::string> ids;
        std::regex id(R"(\[id=(\d+)\])");
        for (auto it = std::sregex_iterator(all.begin(), all.end(), id); it != std::sregex_iterator(); ++it)
            ids.insert((*it)[1]);
        return ids;
    }

private:
    pid_t pid_ = -1;
    int port_;
    std::string log_;
};

TEST(HTTP2, ATLSServerOfferingItGetsItOnOneConnection) {
    auto program = nghttpdProgram();
    if (program.empty()) GTEST_SKIP() << "nghttpd (Debian's nghttp2-server) is not installed";
    test::MainQueuePump pump;
    auto identity = test::makeSelfSignedIdentity("IP:127.0.0.1");
    test::TemporaryFile certificate(identity.certificatePEM);
    test::TemporaryFile key(identity.privateKeyPEM);
    // The folder name holds the process id so that runs side by side do not share it.
    auto folder = std::filesystem::temp_directory_path() / ("http2-site-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string body = R"({"statusCode":200,"referenceNumber":"REF-9"})";
    std::ofstream(folder / "status.json") << body;

    HTTP2Server server(program, folder.string(), key.path(), certificate.path());
    ASSERT_TRUE(server.running()) << "nghttpd did not start";
    // Gives the server time to log the connections made by the readiness probes, running()
    // included, before they are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t probes = server.connectionIds().size();  // the readiness checks' own
    net::Session session;
    constexpr int count = 6;
    std::vector<std::optional<net::Response>> replies(count);
    for (int i = 0; i < count; ++i) {
        net::Request request;
        request.url = "https://127.0.0.1:" + std::to_string(server.port()) + "/status.json?i=" + std::to_string(i);
        request.certificateAuthorityFile = certificate.path();
        // All six requests start before the pump runs, so they are in flight together; each
        // callback fills only its own slot, and the pump runs until every slot is filled.
        session.start(request, [&replies, i](net::Response reply) { replies[i] = std::move(reply); }).detach();
    }
    ASSERT_TRUE(pump.runUntil(
        [&] {
            for (const auto& reply : replies)
                if (!reply) return false;
            return true;
        },
        20));
    for (const auto& reply : replies) {
        EXPECT_FALSE(reply->error) << reply->error->description;
        ASSERT_TRUE(reply->response);
        EXPECT_EQ(reply->response->statusCode, 200);
        EXPECT_EQ(reply->data, body);
    }
    server.stop();
    // Stopping first makes the log complete; exactly one connection beyond the probes means all
    // six requests shared it.
    EXPECT_EQ(server.connectionIds().size(), probes + 1) << "requests side by side share one multiplexed connection";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace zidedova
