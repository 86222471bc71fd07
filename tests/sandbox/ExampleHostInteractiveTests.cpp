// The example host's --interactive as a person at a terminal uses it, against
// a sandbox: each command is chosen from what the host last printed (a number
// by its choice's words), as that person would read it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <optional>
#include <poll.h>
#include <regex>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "examples/sandbox/SandboxServer.h"

extern char** environ;

#ifdef ZIDEDOVA_HOST_PROGRAM
namespace {

using zidedova::sandbox::SandboxData;
using zidedova::sandbox::SandboxServer;

// The host program, its input and output on pipes.
class Terminal {
public:
    explicit Terminal(std::vector<std::string> args) {
        args.insert(args.begin(), ZIDEDOVA_HOST_PROGRAM);
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int toHost[2], fromHost[2];
        if (pipe(toHost) != 0 || pipe(fromHost) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toHost[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromHost[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromHost[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, toHost[1]);
        posix_spawn_file_actions_addclose(&actions, fromHost[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(toHost[0]);
        close(fromHost[1]);
        input_ = toHost[1];
        output_ = fromHost[0];
    }
    ~Terminal() {
        if (input_ >= 0) close(input_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0) close(output_);
    }
    bool started() const { return pid_ > 0; }

    // What the host printed up to its next prompt (a line ending "> " that
    // waits for input), or up to its end; a host silent for a minute is stuck.
    std::string untilPrompt() {
        std::string printed;
        char buffer[4096];
        while (printed.size() < 2 || printed.compare(printed.size() - 2, 2, "> ") != 0) {
            pollfd ready{output_, POLLIN, 0};
            if (poll(&ready, 1, 60000) <= 0) break;
            ssize_t n = read(output_, buffer, sizeof buffer);
            if (n <= 0) break;
            printed.append(buffer, static_cast<size_t>(n));
        }
        transcript_ += printed;
        return printed;
    }

    // Types a line and reads what it brought up to the next prompt.
    std::string say(const std::string& line) {
        std::string typed = line + "\n";
        if (write(input_, typed.data(), typed.size()) != static_cast<ssize_t>(typed.size())) return "";
        transcript_ += typed;
        return untilPrompt();
    }

    // Ctrl-D: the host reads the end of its input.
    void endInput() {
        if (input_ >= 0) close(input_);
        input_ = -1;
        transcript_ += "^D";
    }

    int exitStatus() {
        if (input_ >= 0) close(input_);
        input_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string& transcript() const { return transcript_; }

private:
    pid_t pid_ = -1;
    int input_ = -1, output_ = -1;
    std::string transcript_;
};

// The number of the listed choice whose words hold `words`: the first one
// after the choice that holds `after`, when given.
std::optional<std::string> choiceNumber(const std::string& printed, const std::string& words,
                                        const std::string& after = "") {
    static const std::regex choice(R"(^  (\d+)\) (.*)$)", std::regex::multiline);
    bool past = after.empty();
    for (std::sregex_iterator it(printed.begin(), printed.end(), choice), end; it != end; ++it) {
        const std::string label = (*it)[2];
        if (past && label.find(words) != std::string::npos) return (*it)[1].str();
        if (!past && label.find(after) != std::string::npos) past = true;
    }
    return std::nullopt;
}

// The choices listed last in `printed`, as the person reads them.
std::vector<std::string> offeredChoices(const std::string& printed) {
    static const std::regex choice(R"(^  (\d+)\) (.*)$)", std::regex::multiline);
    const auto from = printed.rfind("you can:");
    std::vector<std::string> labels;
    if (from == std::string::npos) return labels;
    for (std::sregex_iterator it(printed.begin() + static_cast<std::ptrdiff_t>(from), printed.end(), choice), end;
         it != end; ++it)
        labels.push_back((*it)[2]);
    return labels;
}

// Every choice offered acts: a button, a radio, a field, a wheel's row, a tile,
// an alert's field or answer, the page's own, the customer's part; never a row
// of texts or amounts, and none offered twice (a method by its row and its radio).
void expectEveryChoiceActs(const std::string& printed) {
    static const std::regex acting(R"(^(\[|\( \) |\(•\) |field "|wheel: |item: |alert: |page field "|page button \[|the customer ))");
    const auto labels = offeredChoices(printed);
    EXPECT_FALSE(labels.empty()) << printed;
    for (const auto& label : labels) {
        EXPECT_TRUE(std::regex_search(label, acting)) << "a choice that does nothing: " << label << "\n" << printed;
        EXPECT_EQ(label.find(" EGP"), std::string::npos) << "an amount offered as a choice: " << label;
        EXPECT_EQ(std::count(labels.begin(), labels.end(), label), 1) << "offered twice: " << label;
    }
    for (const char* method : {"Card", "Mobile wallet", "Pay at an outlet"}) {
        const auto offered = std::count_if(labels.begin(), labels.end(), [&](const std::string& label) {
            return label.size() >= std::string(method).size() &&
                   label.compare(label.size() - std::string(method).size(), std::string::npos, method) == 0;
        });
        EXPECT_LE(offered, 1) << method << " offered more than once:\n" << printed;
        // The method chosen already chooses nothing.
        EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string("(•) ") + method), 0) << printed;
    }
}

class ExampleHostInteractive : public ::testing::Test {
protected:
    void SetUp() override {
        auto data = SandboxData::load(SandboxData::defaultDirectory());
        ASSERT_TRUE(data);
        sandbox = std::make_unique<SandboxServer>(std::move(*data));
        sandbox->setRequestLog([this](const std::string& line) { requests.push_back(line); });
        ASSERT_TRUE(sandbox->start(0));
    }

    // Waits (empty lines) until a choice with `words` is listed, then takes it:
    // by its number, or "#" and its number while a field is typed into.
    bool choose(Terminal& host, std::string& printed, const std::string& words, const std::string& after = "") {
        for (int waits = 0; waits < 40 && !choiceNumber(printed, words, after); ++waits) printed = host.say("");
        auto number = choiceNumber(printed, words, after);
        if (!number) {
            ADD_FAILURE() << "no choice \"" << words << "\" in:\n" << printed;
            return false;
        }
        const bool typing = printed.find("Typing into") != std::string::npos;
        printed = host.say((typing ? "#" : "") + *number);
        EXPECT_EQ(printed.find("Refused:"), std::string::npos) << printed;
        return true;
    }

    std::unique_ptr<SandboxServer> sandbox;
    std::vector<std::string> requests;  // the sandbox's log, method path status
};

TEST_F(ExampleHostInteractive, APersonPaysWithASavedCardTypingItsCVVIntoThePrompt) {
    Terminal host({"--server", sandbox->baseURL(), "--interactive"});
    ASSERT_TRUE(host.started());
    std::string printed = host.untilPrompt();
    // help names the sandbox's test values too.
    printed = host.say("help");
    for (const char* value : {"4000000000000002  declined by the issuer", "123456  passes the check",
                              "01001234567  the sandbox's customer's wallet", "SAVE10"})
        EXPECT_NE(printed.find(value), std::string::npos) << value << "\n" << printed;
    printed = host.say("card-saved");
    ASSERT_TRUE(choose(host, printed, "( ) Card"));
    // The saved cards' like buttons say which card each chooses.
    expectEveryChoiceActs(printed);
    ASSERT_TRUE(choose(host, printed, "[Choose this card] in the row \"xxxx-1111\""));
    // The choice changed the checkout under the sheet: its card row says which card it pays with.
    EXPECT_EQ(printed.find("(the screen has not changed)"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Under it, the screen \"Payment\" changed:"), std::string::npos) << printed;
    EXPECT_TRUE(std::regex_search(printed, std::regex(R"(\n  \+ .*\(•\) Card \| xxxx - 1111)"))) << printed;
    ASSERT_TRUE(choose(host, printed, "[Close]"));
    ASSERT_TRUE(choose(host, printed, "[Confirm Payment]"));
    // The CVV prompt: its field is typed into, then it is answered.
    ASSERT_TRUE(choose(host, printed, "alert: field \"Type here\""));
    EXPECT_NE(printed.find("Typing into"), std::string::npos) << printed;
    EXPECT_NE(printed.find("123  any three digits"), std::string::npos) << printed;
    printed = host.say("123");
    EXPECT_EQ(printed.find("Refused:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("•••"), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "alert: OK"));
    ASSERT_TRUE(choose(host, printed, "[Done]"));
    EXPECT_NE(printed.find("host callback onSuccess"), std::string::npos) << printed;
    EXPECT_NE(printed.find("method Card,"), std::string::npos) << printed;
    EXPECT_NE(printed.find(", paid "), std::string::npos) << printed;
    host.say("q");
    EXPECT_EQ(host.exitStatus(), 0);

    size_t charges = 0;
    for (const auto& line : requests) charges += line == "POST /zidedova-api/api/payments/charge 200";
    EXPECT_EQ(charges, 1u);
    // The CVV was typed; it is never printed.
    EXPECT_EQ(host.transcript().find("\": 123"), std::string::npos);
}

TEST_F(ExampleHostInteractive, APersonChoosesAPickersRowThatIsNotTheFirst) {
    Terminal host({"--server", sandbox->baseURL(), "--interactive"});
    ASSERT_TRUE(host.started());
    std::string printed = host.untilPrompt();
    printed = host.say("address-book");
    ASSERT_TRUE(choose(host, printed, "[Add a new address]"));
    // The governorate's field (the first of the form) opens the picker of governorates;
    // the row the wheel shows is not offered again.
    ASSERT_TRUE(choose(host, printed, "field \"Governorate*\""));
    EXPECT_NE(printed.find("Picker: Cairo"), std::string::npos) << printed;
    EXPECT_FALSE(choiceNumber(printed, "wheel: Cairo")) << printed;
    ASSERT_TRUE(choose(host, printed, "wheel: Giza"));
    EXPECT_NE(printed.find("Picker: Giza"), std::string::npos) << printed;
    EXPECT_TRUE(choiceNumber(printed, "wheel: Cairo")) << printed;
    ASSERT_TRUE(choose(host, printed, "[Close]"));
    EXPECT_NE(printed.find("Governorate* | Giza"), std::string::npos) << printed;
    host.say("q");
    EXPECT_EQ(host.exitStatus(), 0);
}

// Types `text` into the field being typed into; the host says it was typed.
void typeInto(Terminal& host, std::string& printed, const std::string& text) {
    printed = host.say(text);
    EXPECT_EQ(printed.find("Refused:"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("No such choice"), std::string::npos) << printed;
}

TEST_F(ExampleHostInteractive, APersonPlaysTheCustomerOfAWalletRequestThenPaysByCardInASecondScenario) {
    Terminal host({"--server", sandbox->baseURL(), "--interactive"});
    ASSERT_TRUE(host.started());
    std::string printed = host.untilPrompt();
    printed = host.say("wallet");
    ASSERT_TRUE(choose(host, printed, "( ) Mobile wallet"));
    expectEveryChoiceActs(printed);
    ASSERT_TRUE(choose(host, printed, "( ) Send a payment request to my wallet"));
    // The wallet's number field is called what its label says; the number that works is named there.
    ASSERT_TRUE(choose(host, printed, "field \"Wallet mobile number\""));
    EXPECT_NE(printed.find("Typing into \"Wallet mobile number\""), std::string::npos) << printed;
    EXPECT_NE(printed.find("01001234567  the sandbox's customer's wallet"), std::string::npos) << printed;
    typeInto(host, printed, "01001234567");
    ASSERT_TRUE(choose(host, printed, "[Confirm Payment]"));
    // The receipt is printed alone: the payment screen under it is not printed again.
    for (int waits = 0; waits < 40 && !choiceNumber(printed, "the customer approves"); ++waits) printed = host.say("");
    EXPECT_NE(printed.find("On the screen \"Receipt\""), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Confirm Payment"), std::string::npos) << printed;
    expectEveryChoiceActs(printed);
    // The request waits for the customer, whom the person plays from the prompt; that changes nothing on screen.
    ASSERT_TRUE(choose(host, printed, "the customer approves the request in the wallet"));
    EXPECT_NE(printed.find("(the screen has not changed)"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Thank you for choosing"), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "[Verify Payment]"));
    // What changed on it, not the whole screen again.
    EXPECT_NE(printed.find("~       - Your wallet payment is confirmed."), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Thank you for choosing"), std::string::npos) << printed;
    for (int waits = 0; waits < 40 && printed.find("Your wallet payment is confirmed.") == std::string::npos; ++waits)
        printed = host.say("");
    EXPECT_NE(printed.find("Your wallet payment is confirmed."), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "[Done]"));
    // The scenario's outcome, then the scenarios again.
    for (int waits = 0; waits < 40 && printed.find("What would you like to open?") == std::string::npos; ++waits)
        printed = host.say("");
    EXPECT_NE(printed.find("wallet has ended"), std::string::npos) << printed;
    EXPECT_NE(printed.find("onSuccess: status 200"), std::string::npos) << printed;
    EXPECT_NE(printed.find(", paid "), std::string::npos) << printed;
    ASSERT_NE(printed.find("What would you like to open?"), std::string::npos) << printed;
    // The host's line for the request named its reference.
    EXPECT_TRUE(std::regex_search(host.transcript(), std::regex("sent to the wallet, reference \\S+")))
        << host.transcript();

    // A second scenario: a card typed in pieces; a number that could be a choice is typed.
    // The sandbox's cards are named where one is typed, each with what it leads to.
    printed = host.say("card");
    ASSERT_TRUE(choose(host, printed, "field \"Card number\""));
    for (const char* card : {"5123450000000016  asks for 3-D Secure", "5123450000000008  asks for 3-D Secure",
                             "4111111111111111  approved without 3-D Secure", "4000000000000002  declined by the issuer"})
        EXPECT_NE(printed.find(card), std::string::npos) << card << "\n" << printed;
    typeInto(host, printed, "5123450000000016");
    ASSERT_TRUE(choose(host, printed, "field \"MM/YY\""));
    typeInto(host, printed, "12");
    typeInto(host, printed, "30");
    EXPECT_NE(printed.find("12/30"), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "field \"CVV\""));
    typeInto(host, printed, "123");
    ASSERT_TRUE(choose(host, printed, "[Confirm Payment]"));
    // The issuer's page: it is what is printed and offered, not the payment screen under it.
    for (int waits = 0; waits < 40 && !choiceNumber(printed, "page field \"One-time code\""); ++waits)
        printed = host.say("");
    EXPECT_NE(printed.find("On the page \"3-D Secure\""), std::string::npos) << printed;
    EXPECT_EQ(printed.find("Subtotal"), std::string::npos) << printed;
    EXPECT_TRUE(choiceNumber(printed, "page button [Send a new code]")) << printed;
    EXPECT_FALSE(choiceNumber(printed, "[Confirm Payment]")) << printed;
    ASSERT_TRUE(choose(host, printed, "page field \"One-time code\""));
    EXPECT_NE(printed.find("123456  passes the check"), std::string::npos) << printed;
    typeInto(host, printed, "123456");
    ASSERT_TRUE(choose(host, printed, "page button [Submit]"));
    for (int waits = 0; waits < 40 && !choiceNumber(printed, "[Done]"); ++waits) printed = host.say("");
    EXPECT_EQ(printed.find("Confirm Payment"), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "[Done]"));
    for (int waits = 0; waits < 40 && printed.find("What would you like to open?") == std::string::npos; ++waits)
        printed = host.say("");
    EXPECT_NE(printed.find("card has ended"), std::string::npos) << printed;
    EXPECT_NE(printed.find("method Card,"), std::string::npos) << printed;
    host.say("q");
    EXPECT_EQ(host.exitStatus(), 0);

    size_t charges = 0;
    for (const auto& line : requests) charges += line == "POST /zidedova-api/api/payments/charge 200";
    EXPECT_EQ(charges, 2u);
    // No choice without words; methods by the names the screens show, never by the platform's codes.
    EXPECT_EQ(host.transcript().find("field \"field\""), std::string::npos);
    EXPECT_FALSE(std::regex_search(host.transcript(), std::regex(R"(\) row: *\n)")));
    EXPECT_EQ(host.transcript().find("MWALLET"), std::string::npos);
    EXPECT_NE(host.transcript().find("method Mobile wallet,"), std::string::npos);
}

// The host program run to its end; what it printed.
std::string runToEnd(Terminal& host) {
    std::string printed;
    for (std::string more = host.untilPrompt(); !more.empty(); more = host.untilPrompt()) printed += more;
    return printed;
}

// Waits (empty lines) until the host offers the scenarios again.
void untilScenarios(Terminal& host, std::string& printed) {
    for (int waits = 0; waits < 40 && printed.find("What would you like to open?") == std::string::npos; ++waits)
        printed += host.say("");
}

// Typing corrected at the prompt: a field cleared with "!" and typed again,
// another retyped with "!TEXT", the right card charged; on the bank's page
// Submit is offered once the code is whole, typed in Arabic-Indic digits as
// an Arabic keyboard types them.
TEST_F(ExampleHostInteractive, APersonCorrectsFieldsThenTypesTheBanksCodeInArabicIndicDigits) {
    Terminal host({"--server", sandbox->baseURL(), "--interactive"});
    ASSERT_TRUE(host.started());
    std::string printed = host.untilPrompt();
    printed = host.say("card");
    ASSERT_TRUE(choose(host, printed, "field \"Card number\""));
    printed = host.say("help");
    EXPECT_NE(printed.find("!TEXT    retype the field"), std::string::npos) << printed;
    EXPECT_NE(printed.find("! alone clears it"), std::string::npos) << printed;
    // The declined card, cleared; then the card with 3-D Secure.
    typeInto(host, printed, "4000000000000002");
    typeInto(host, printed, "!");
    typeInto(host, printed, "5123450000000016");
    EXPECT_NE(printed.find("•••• 0016 |"), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "field \"MM/YY\""));
    typeInto(host, printed, "1131");
    typeInto(host, printed, "!1230");
    EXPECT_NE(printed.find("| 12/30 |"), std::string::npos) << printed;
    ASSERT_TRUE(choose(host, printed, "field \"CVV\""));
    typeInto(host, printed, "123");
    ASSERT_TRUE(choose(host, printed, "[Confirm Payment]"));
    for (int waits = 0; waits < 40 && !choiceNumber(printed, "page field \"One-time code\""); ++waits)
        printed = host.say("");
    // Submit waits for the whole code: the page shows it disabled, and it is not offered.
    EXPECT_NE(printed.find("[Submit] (disabled)"), std::string::npos) << printed;
    EXPECT_FALSE(choiceNumber(printed, "page button [Submit]")) << printed;
    ASSERT_TRUE(choose(host, printed, "page field \"One-time code\""));
    typeInto(host, printed, "١٢٣");
    EXPECT_FALSE(choiceNumber(printed, "page button [Submit]")) << printed;
    typeInto(host, printed, "٤٥٦");
    ASSERT_TRUE(choose(host, printed, "page button [Submit]"));
    ASSERT_TRUE(choose(host, printed, "[Done]"));
    untilScenarios(host, printed);
    EXPECT_NE(printed.find("card has ended"), std::string::npos) << printed;
    EXPECT_NE(printed.find("onSuccess: status 200 \"Paid\", method Card,"), std::string::npos) << printed;
    host.say("q");
    EXPECT_EQ(host.exitStatus(), 0);
    size_t charges = 0;
    for (const auto& line : requests) charges += line == "POST /zidedova-api/api/payments/charge 200";
    EXPECT_EQ(charges, 1u);
}

// The bank's page closed, then the checkout: its payment is still being
// confirmed with the platform. The host says so in words and waits for the
// launch's end, printed under that launch; the next scenario then opens.
TEST_F(ExampleHostInteractive, AfterAClosedIssuerPageTheHostWaitsForTheLaunchsEndThenOpensTheNext) {
    Terminal host({"--server", sandbox->baseURL(), "--interactive"});
    ASSERT_TRUE(host.started());
    std::string printed = host.untilPrompt();
    printed = host.say("card");
    ASSERT_TRUE(choose(host, printed, "field \"Card number\""));
    typeInto(host, printed, "5123450000000016");
    ASSERT_TRUE(choose(host, printed, "field \"MM/YY\""));
    typeInto(host, printed, "1230");
    ASSERT_TRUE(choose(host, printed, "field \"CVV\""));
    typeInto(host, printed, "123");
    ASSERT_TRUE(choose(host, printed, "[Confirm Payment]"));
    for (int waits = 0; waits < 40 && !choiceNumber(printed, "page field \"One-time code\""); ++waits)
        printed = host.say("");
    ASSERT_TRUE(choose(host, printed, "[Close]"));
    ASSERT_TRUE(choose(host, printed, "[Back]"));
    untilScenarios(host, printed);
    // Told in words, then the late end (the platform could not tell: 115), then that the launch ended.
    const auto waits = printed.find("its payment is still being confirmed with the platform");
    const auto late = printed.find("host callback errorBlock: error 115");
    const auto ended = printed.find("── card has ended. The host heard:");
    ASSERT_NE(waits, std::string::npos) << printed;
    ASSERT_NE(late, std::string::npos) << printed;
    ASSERT_NE(ended, std::string::npos) << printed;
    EXPECT_LT(waits, late) << printed;
    EXPECT_LT(late, ended) << printed;
    EXPECT_NE(printed.find("  errorBlock: error 115", ended), std::string::npos) << printed;

    // The next scenario opens: nothing is refused.
    printed = host.say("reference");
    EXPECT_TRUE(choiceNumber(printed, "( ) Pay at an outlet") || choiceNumber(printed, "[Back]")) << printed;
    host.say("q");
    EXPECT_EQ(host.exitStatus(), 0);
    EXPECT_EQ(host.transcript().find("error 120"), std::string::npos) << host.transcript();
    EXPECT_EQ(host.transcript().find("115", host.transcript().find("══ reference ══")), std::string::npos)
        << host.transcript();
}

// Ctrl-D ends the host as q does, on a line of its own, from any state: a
// launch still open is closed and its end shown first.
TEST_F(ExampleHostInteractive, CtrlDEndsTheHostAsQDoesFromAnyState) {
    struct State {
        const char* name;
        const char* scenario;  // opened first; none: the scenarios are offered
        const char* field;     // then typed into
        const char* end;       // what the host shows of the launch it closes
    };
    for (const State& state : {State{"the scenarios offered", nullptr, nullptr, nullptr},
                               State{"a field of the checkout typed into", "card", "field \"Card number\"",
                                     "onPreCompletion: error 106"}}) {
        SCOPED_TRACE(state.name);
        Terminal host({"--server", sandbox->baseURL(), "--interactive"});
        ASSERT_TRUE(host.started());
        std::string printed = host.untilPrompt();
        if (state.scenario) {
            printed = host.say(state.scenario);
            ASSERT_TRUE(choose(host, printed, state.field));
            typeInto(host, printed, "4111");
        }
        host.endInput();
        const std::string rest = runToEnd(host);
        EXPECT_EQ(host.exitStatus(), 0);
        ASSERT_FALSE(rest.empty());
        EXPECT_EQ(rest.front(), '\n') << rest;
        if (state.end) {
            const auto ended = rest.find(std::string("── ") + state.scenario + " has ended. The host heard:");
            ASSERT_NE(ended, std::string::npos) << rest;
            EXPECT_NE(rest.find(state.end, ended), std::string::npos) << rest;
        }
    }
}

TEST_F(ExampleHostInteractive, AnyArabicLanguageTagReadsTheArabicWords) {
    for (const std::string language : {"ar", "AR-EG"}) {
        SCOPED_TRACE(language);
        Terminal host({"--server", sandbox->baseURL(), "--pay", "card", "--language", language});
        ASSERT_TRUE(host.started());
        auto printed = runToEnd(host);
        EXPECT_EQ(host.exitStatus(), 0) << printed;
        EXPECT_NE(printed.find("إتمام الدفع"), std::string::npos) << printed;
        EXPECT_TRUE(std::regex_search(printed, std::regex("\ncard +ok: "))) << printed;
    }
}

TEST_F(ExampleHostInteractive, ALanguageTheHostHasNoWordsForIsRefusedBeforeAnything) {
    Terminal host({"--server", sandbox->baseURL(), "--pay", "card", "--language", "fr-FR"});
    ASSERT_TRUE(host.started());
    auto printed = runToEnd(host);
    EXPECT_EQ(host.exitStatus(), 2);
    EXPECT_NE(printed.find("no words for the language \"fr-FR\""), std::string::npos) << printed;
    EXPECT_EQ(printed.find("══ card"), std::string::npos) << printed;
    EXPECT_TRUE(requests.empty());
}

}  // namespace
#endif
