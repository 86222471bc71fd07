// A host restarted after a 115 asks the platform for the order's status from a
// process that has launched nothing, with the host guide's sample: it reaches
// the sandbox and hears the order's answer.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/sandbox/SandboxFixture.h"
#include "zidedova/records/responses/PaymentChargeResponse.h"
#include "zidedova/services/PaymentInfo.h"

extern char** environ;

#ifdef ZIDEDOVA_COLD_STATUS_CHECK
namespace {

using namespace zidedova;

std::string textOf(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The lines of `text` without their indentation, blank lines and includes left out.
std::vector<std::string> codeLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        auto first = line.find_first_not_of(' ');
        if (first == std::string::npos || line.compare(first, 8, "#include") == 0) continue;
        lines.push_back(line.substr(first));
    }
    return lines;
}

// The guide's C++ block that calls checkPaymentStatus.
std::string guideSample() {
    const std::string guide = textOf(std::string(ZIDEDOVA_SOURCE_DIR) + "/docs/host-guide.md");
    for (size_t at = guide.find("```cpp\n"); at != std::string::npos; at = guide.find("```cpp\n", at + 1)) {
        const size_t begin = at + 7, end = guide.find("```", begin);
        const std::string block = guide.substr(begin, end - begin);
        if (block.find("checkPaymentStatus(") != std::string::npos) return block;
    }
    return "";
}

// Runs the program and returns its first line (empty when none came within a minute).
std::string firstLineOf(std::vector<std::string> args) {
    args.insert(args.begin(), ZIDEDOVA_COLD_STATUS_CHECK);
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe(output) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string printed;
    char buffer[256];
    while (pid > 0 && printed.find('\n') == std::string::npos) {
        pollfd ready{output[0], POLLIN, 0};
        if (poll(&ready, 1, 60000) <= 0) break;
        ssize_t n = read(output[0], buffer, sizeof buffer);
        if (n <= 0) break;
        printed.append(buffer, static_cast<size_t>(n));
    }
    if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    close(output[0]);
    return printed.substr(0, printed.find('\n'));
}

class ColdStatusCheck : public test::SandboxTest {};

TEST_F(ColdStatusCheck, TheGuidesSampleHearsTheOrdersStatusFromAProcessThatLaunchedNothing) {
    // The program runs the guide's sample as it stands.
    const auto sample = codeLines(guideSample());
    ASSERT_FALSE(sample.empty());
    const auto program = codeLines(textOf(std::string(ZIDEDOVA_SOURCE_DIR) + "/tests/sandbox/programs/ColdStatusCheck.cpp"));
    EXPECT_TRUE(std::search(program.begin(), program.end(), sample.begin(), sample.end()) != program.end())
        << "the program does not run the guide's sample";

    // An order the customer still pays at an outlet.
    const std::string order = "cold-order-1";
    launch(order);
    auto outcome = await<std::shared_ptr<PaymentChargeResponse>>(
        [](auto done) { PaymentInfo::shared().payByRefNumber(250, nullptr, 1, done); });
    ASSERT_TRUE(outcome.record);
    EXPECT_EQ(firstLineOf({server->baseURL(), test::kMerchantCode, test::kSecureKey, order}),
              "waiting for the customer");
    // An order never charged: the platform's "no payment".
    EXPECT_EQ(firstLineOf({server->baseURL(), test::kMerchantCode, test::kSecureKey, "cold-order-2"}),
              "no record: 404");
}

}  // namespace
#endif
