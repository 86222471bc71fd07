// The zidedova-sandbox program as scripts/demo runs it: the address on the
// first line, requests answered, a clean stop on SIGTERM, and clear refusals
// of bad arguments.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "examples/sandbox/SandboxPlatform.h"

// Passed to posix_spawn so the program starts with the test's own environment.
extern char** environ;

namespace {

// Starts the sandbox program with its stdout and stderr on one pipe, read line by line. pid stays
// -1 if the pipe or the spawn fails, which the tests' ASSERT_GT catches.
struct Program {
    pid_t pid = -1;
    FILE* output = nullptr;

    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), ZIDEDOVA_SANDBOX_PROGRAM);
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay alive until the spawn.
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child writes both streams to the pipe and closes the read end. The parent closes the
        // write end so that fgets sees end of file once the child exits.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        output = fdopen(pipeFds[0], "r");
    }
    // A child not yet waited for is killed and reaped. wait sets pid to -1, so an ended child is
    // neither signalled nor reaped twice.
    ~Program() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (output) fclose(output);
    }

    // Returns one line without its newline, or an empty string at end of file. A line longer than
    // the buffer comes back in pieces.
    std::string line() {
        char buffer[512];
        if (!output || !fgets(buffer, sizeof buffer, output)) return "";
        std::string text = buffer;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }

    // The exit status, once the program has ended.
    int wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        // Returns the exit code, or -1 when the child ended by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST(SandboxProgram, PrintsItsAddressServesAndStopsOnSigterm) {
    // Port 0 lets the program choose a free port, which its first line reports.
    Program program({"--port", "0", "--data", zidedova::sandbox::SandboxData::defaultDirectory()});
    ASSERT_GT(program.pid, 0);
    const std::string prefix = "zidedova-sandbox listening on http://127.0.0.1:";
    auto first = program.line();
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    // For a first line ending in :54321, the rest of the line is "54321", giving port 54321.
    int port = std::stoi(first.substr(prefix.size()));
    ASSERT_GT(port, 0);
    program.line();  // the data folder

    httplib::Client client("127.0.0.1", port);
    auto reply = client.Get("/zidedova-api/api/merchant/info?accountNumber=sandbox-merchant");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);
    // The log line has the path but never the query.
    EXPECT_EQ(program.line(), "GET /zidedova-api/api/merchant/info 200");

    kill(program.pid, SIGTERM);
    EXPECT_EQ(program.line(), "zidedova-sandbox stopped");
    EXPECT_EQ(program.wait(), 0);
}

TEST(SandboxProgram, RefusesBadArgumentsAndMissingData) {
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    // Bad arguments end with status 2 and usage text. An unreadable data folder ends with status 1
    // and a message naming the path.
    for (const auto& c : {Case{{"--port", "http"}, 2, "usage:"}, Case{{"--colour"}, 2, "usage:"},
                          Case{{"--data", "/nonexistent/sandbox-data"}, 1, "cannot read /nonexistent/sandbox-data/"}}) {
        Program program(c.args);
        ASSERT_GT(program.pid, 0);
        auto said = program.line();
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(program.wait(), c.status) << said;
    }
}

}  // namespace
