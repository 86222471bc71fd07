// zidedova-host: an example host that embeds the component and drives its
// screens as a person would, against a platform (the sandbox by default).
//
//   zidedova-host --server URL [--pay SCENARIO | --all | --interactive]
//                 [--merchant CODE] [--secure-key KEY] [--ca-file PEM]
//                 [--language LANG] [--timeout SECONDS] [--quiet]
//
// The merchant code and secure key are the host's settings: from the flags,
// else ZIDEDOVA_MERCHANT_CODE and ZIDEDOVA_SECURE_KEY, else the sandbox's
// published test merchant.

#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "examples/host/HostSession.h"
#include "examples/host/Interactive.h"
#include "examples/host/MissingTexts.h"
#include "examples/host/NumberText.h"
#include "examples/host/Phrasebook.h"
#include "examples/host/Redaction.h"
#include "examples/host/Scenarios.h"

using namespace zidedova;
using namespace zidedova::host;

namespace {

void usage(std::ostream& out) {
    out << "usage: zidedova-host --server URL [--pay SCENARIO | --all | --interactive]\n"
           "                     [--merchant CODE] [--secure-key KEY] [--ca-file PEM]\n"
           "                     [--language LANG] [--timeout SECONDS] [--quiet]\n"
           "  --server URL       the platform's address (the sandbox's, for one)\n"
           "  --pay SCENARIO     run one scenario (again for more); card when none is given\n"
           "  --all              run every scenario, then a table scenario -> outcome\n"
           "  --interactive      act on the screens yourself (type help at its prompt)\n"
           "  --merchant CODE    the merchant code (ZIDEDOVA_MERCHANT_CODE; the sandbox's by default)\n"
           "  --secure-key KEY   the merchant's secure key (ZIDEDOVA_SECURE_KEY; the sandbox's by default)\n"
           "  --ca-file PEM      trust the CAs in PEM for the server (a private CA, a TLS proxy)\n"
           "  --language LANG    the component's language: en-gb (default), ar-eg (any English or Arabic tag)\n"
           "  --timeout SECONDS  the time bound of one scenario (30 by default; decimals allowed)\n"
           "  --quiet            print only each scenario's outcome\n"
           "  --help             this text\n"
           "scenarios:\n";
    for (auto& s : scenarios()) out << "  " << s.name << ": " << s.summary << "\n";
}

std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// One scenario, bounded in time; "ok: …" or "FAILED: …".
std::pair<bool, std::string> runOne(HostSession& session, const Scenario& scenario) {
    std::pair<bool, std::string> outcome;
    session.begin(scenario.name);
    try {
        scenario.launch(session);
        outcome = {true, scenario.play(session)};
    } catch (const std::exception& e) {
        outcome = {false, e.what()};
    }
    // Whatever the scenario did, it showed none of its secrets.
    auto shown = session.secretsShown();
    if (!shown.empty()) {
        std::string where;
        for (auto& s : shown) where += (where.empty() ? "" : "; ") + s;
        outcome = {false, "showed a secret: " + where};
    }
    // Nor a key in place of a text.
    if (auto keys = takeMissingTexts(); !keys.empty())
        outcome = {false,
                   (outcome.first ? "" : outcome.second + "; ") + "showed keys the strings tables lack: " + keys};
    session.say(std::string(outcome.first ? "✔ " : "✘ ") + scenario.name + ": " + outcome.second + "\n");
    session.end();
    return outcome;
}

// The last line of defence against a hang outside any wait.
void onAlarm(int) {
    const char message[] = "zidedova-host: out of time\n";
    ssize_t ignored = write(STDERR_FILENO, message, sizeof message - 1);
    (void)ignored;
    _exit(124);
}

}  // namespace

int main(int argc, char** argv) {
    // The process takes the user's locale, C and C++, as a GUI host does (its
    // toolkit calls setlocale): what the component sends must not change with it.
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::runtime_error&) {
        // A locale the machine lacks: the C locale stays, as setlocale left it.
    }
    HostSettings settings;
    settings.merchantCode = envOr("ZIDEDOVA_MERCHANT_CODE", "sandbox-merchant");
    settings.secureKey = envOr("ZIDEDOVA_SECURE_KEY", "sandbox-secure-key");
    std::vector<std::string> chosen;
    bool all = false, interactive = false;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                std::cerr << "zidedova-host: " << a << " needs a value\n";
                std::exit(2);
            }
            return args[++i];
        };
        if (a == "--server")
            settings.server = value();
        else if (a == "--pay")
            chosen.push_back(value());
        else if (a == "--all")
            all = true;
        else if (a == "--interactive")
            interactive = true;
        else if (a == "--merchant")
            settings.merchantCode = value();
        else if (a == "--secure-key")
            settings.secureKey = value();
        else if (a == "--language")
            settings.language = value();
        else if (a == "--ca-file")
            settings.caFile = value();
        else if (a == "--timeout") {
            auto seconds = readNumber(value());
            settings.scenarioSeconds = seconds.value_or(0);
            if (!seconds || !std::isfinite(settings.scenarioSeconds)) {
                std::cerr << "zidedova-host: --timeout takes seconds, such as 30 or 0.3\n";
                return 2;
            }
        } else if (a == "--quiet")
            settings.quiet = true;
        else if (a == "--help" || a == "-h") {
            usage(std::cout);
            return 0;
        } else {
            std::cerr << "zidedova-host: unknown argument " << a << "\n";
            usage(std::cerr);
            return 2;
        }
    }
    if (settings.server.empty() || settings.scenarioSeconds <= 0) {
        usage(std::cerr);
        return 2;
    }
    if (settings.server.back() != '/') settings.server += '/';
    // The scripted person reads the screens in the host's words for the language: none, no scenario.
    if (!knowsLanguage(settings.language)) {
        std::cerr << "zidedova-host: no words for the language \"" << escapedControls(settings.language)
                  << "\": the example host knows English (en-gb) and Arabic (ar-eg)\n";
        return 2;
    }

    std::vector<const Scenario*> toRun;
    if (all)
        for (auto& s : scenarios()) toRun.push_back(&s);
    for (auto& name : chosen) {
        auto* s = findScenario(name);
        if (!s) {
            std::cerr << "zidedova-host: no scenario \"" << name << "\"\n";
            usage(std::cerr);
            return 2;
        }
        toRun.push_back(s);
    }
    // The default: a typed card with 3-D Secure.
    if (toRun.empty() && !interactive) toRun.push_back(findScenario("card"));
    HostSession session(settings, std::cout);
    if (interactive) return runInteractive(session, std::cin);

    std::signal(SIGALRM, onAlarm);
    alarm(static_cast<unsigned>(settings.scenarioSeconds * static_cast<double>(toRun.size()) * 2 + 30));
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> outcomes;
    for (auto* s : toRun) outcomes.emplace_back(s->name, runOne(session, *s));
    alarm(0);

    bool failed = false;
    size_t width = 8;
    for (auto& [name, o] : outcomes) width = std::max(width, name.size());
    std::cout << "\n" << std::string("scenario") << std::string(width - 8 + 2, ' ') << "outcome\n";
    for (auto& [name, o] : outcomes) {
        std::cout << name << std::string(width - name.size() + 2, ' ') << (o.first ? "ok: " : "FAILED: ")
                  << escapedControls(o.second) << "\n";
        failed = failed || !o.first;
    }
    return failed ? 1 : 0;
}
