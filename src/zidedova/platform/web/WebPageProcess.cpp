#include "zidedova/platform/web/WebPageProcess.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

#include "zidedova/platform/dispatch/MainQueue.h"
#include "zidedova/platform/foundation/Files.h"
#include "zidedova/platform/foundation/NumberText.h"
#include "zidedova/platform/foundation/SharedState.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZIDEDOVA_PAGE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ZIDEDOVA_PAGE_SANITIZED 1
#endif
#endif

// A sanitizer's allocator gives back what it keeps of freed memory through this, when it has one.
extern "C" void __sanitizer_purge_allocator() __attribute__((weak));

namespace zidedova::ui {

namespace {

using Clock = std::chrono::steady_clock;

// What the main thread waits for a reply before the main queue goes on
// without it (the watcher then reads it).
constexpr auto inlineWait = std::chrono::milliseconds(250);
// Resident memory the process may add to what it had when it started, for
// all its pages and their calls together.
constexpr long maximumGrowthBytes = 96L * 1024 * 1024;
// A call under way whose process gets no CPU time for this long is not
// running at all (stopped by a signal, say): a machine however busy gives a
// runnable process some of its time every few milliseconds.
constexpr auto stalledBound = std::chrono::seconds(3);
// No page, document and report together, comes near this.
constexpr uint32_t maximumFrameBytes = 64u * 1024 * 1024;
// The process's own CPU bound per call: it ends the process even when nobody watches it any more.
constexpr rlim_t cpuSecondsPerCall = 30;

// Why a process that ended by itself, while no call was under way, ended its pages.
constexpr const char* processEnded = "the page process ended";

// Why a page that spent its time ends.
std::string ranLonger(double seconds) {
    return "the page ran longer than " + foundation::generalText(seconds) + " s and was stopped";
}

// The wire: a frame is a 32-bit length and that many bytes.
class WireWriter {
public:
    std::string out = std::string(4, '\0');
    void u8(uint8_t v) { out.push_back(static_cast<char>(v)); }
    void u32(uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void i32(int32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void u64(uint64_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void f64(double v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void str(const std::string& s) {
        u32(static_cast<uint32_t>(s.size()));
        out += s;
    }
    void opt(const std::optional<std::string>& s) {
        u8(s ? 1 : 0);
        if (s) str(*s);
    }
    void pairs(const std::vector<std::pair<std::string, std::string>>& list) {
        u32(static_cast<uint32_t>(list.size()));
        for (const auto& [name, value] : list) {
            str(name);
            str(value);
        }
    }
    std::string& frame() {
        auto size = static_cast<uint32_t>(out.size() - 4);
        std::memcpy(out.data(), &size, 4);
        return out;
    }
};

class WireReader {
public:
    explicit WireReader(const std::string& in) : in_(in) {}
    bool ok = true;
    template <typename T>
    T pod() {
        T v{};
        if (!ok || in_.size() - at_ < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, in_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    uint8_t u8() { return pod<uint8_t>(); }
    uint32_t u32() { return pod<uint32_t>(); }
    int32_t i32() { return pod<int32_t>(); }
    uint64_t u64() { return pod<uint64_t>(); }
    double f64() { return pod<double>(); }
    std::string str() {
        uint32_t size = u32();
        if (!ok || in_.size() - at_ < size) {
            ok = false;
            return {};
        }
        std::string s = in_.substr(at_, size);
        at_ += size;
        return s;
    }
    std::optional<std::string> opt() {
        if (!u8()) return std::nullopt;
        return str();
    }
    void pairs(std::vector<std::pair<std::string, std::string>>& list) {
        for (uint32_t n = u32(); ok && n > 0; --n) {
            auto name = str();
            auto value = str();
            list.emplace_back(std::move(name), std::move(value));
        }
    }

private:
    const std::string& in_;
    size_t at_ = 0;
};

std::string encode(const WebPageCall& call) {
    WireWriter w;
    w.u8(static_cast<uint8_t>(call.kind));
    w.u64(call.page);
    w.i32(call.element);
    w.u8(static_cast<uint8_t>((call.flag ? 1 : 0) | (call.held ? 2 : 0)));
    w.str(call.text);
    w.str(call.html);
    w.u32(static_cast<uint32_t>(call.keystrokes.size()));
    for (const auto& value : call.keystrokes) w.str(value);
    w.f64(call.limits.secondsPerRun);
    w.u64(call.limits.memoryBytes);
    w.i32(call.reply.status);
    w.pairs(call.reply.headers);
    w.str(call.reply.body);
    w.opt(call.reply.failure);
    return std::move(w.frame());
}

bool decode(const std::string& frame, WebPageCall& call) {
    WireReader r(frame);
    call.kind = static_cast<WebPageCall::Kind>(r.u8());
    call.page = r.u64();
    call.element = r.i32();
    auto flags = r.u8();
    call.flag = flags & 1;
    call.held = flags & 2;
    call.text = r.str();
    call.html = r.str();
    for (uint32_t n = r.u32(); r.ok && n > 0; --n) call.keystrokes.push_back(r.str());
    call.limits.secondsPerRun = r.f64();
    call.limits.memoryBytes = r.u64();
    call.reply.status = r.i32();
    r.pairs(call.reply.headers);
    call.reply.body = r.str();
    call.reply.failure = r.opt();
    return r.ok;
}

void encode(WireWriter& w, const WebViewDocument& doc) {
    w.str(doc.title);
    w.u32(static_cast<uint32_t>(doc.texts.size()));
    for (const auto& text : doc.texts) w.str(text);
    w.u32(static_cast<uint32_t>(doc.forms.size()));
    for (const auto& form : doc.forms) {
        w.str(form.action);
        w.str(form.method);
        w.i32(form.element);
        w.u32(static_cast<uint32_t>(form.inputs.size()));
        for (const auto& input : form.inputs) {
            for (const auto* s : {&input.type, &input.name, &input.value, &input.label, &input.placeholder, &input.id,
                                  &input.autocomplete})
                w.str(*s);
            w.u8(static_cast<uint8_t>((input.disabled ? 1 : 0) | (input.readOnly ? 2 : 0) | (input.maxLength ? 4 : 0)));
            w.u64(input.maxLength.value_or(0));
            w.i32(input.element);
        }
    }
}

std::string encode(const WebPageReport& report) {
    WireWriter w;
    w.u8(report.document ? 1 : 0);
    if (report.document) encode(w, *report.document);
    w.u8(static_cast<uint8_t>((report.runsScripts ? 1 : 0) | (report.loaded ? 2 : 0) | (report.form ? 4 : 0)));
    w.opt(report.stopped);
    w.opt(report.error);
    w.u32(static_cast<uint32_t>(report.notes.size()));
    for (const auto& note : report.notes) w.str(note);
    w.u32(static_cast<uint32_t>(report.timers.size()));
    for (const auto& [id, seconds] : report.timers) {
        w.i32(id);
        w.f64(seconds);
    }
    w.opt(report.fetch);
    w.u8(report.navigation ? 1 : 0);
    if (report.navigation) {
        w.str(report.navigation->url);
        w.str(report.navigation->httpMethod);
        w.opt(report.navigation->httpBody);
        w.pairs(report.navigation->httpHeaderFields);
    }
    w.u32(static_cast<uint32_t>(report.requests.size()));
    for (const auto& request : report.requests) {
        w.i32(request.id);
        w.str(request.method);
        w.str(request.url);
        w.pairs(request.headers);
        w.str(request.body);
    }
    w.opt(report.result);
    w.opt(report.evaluationError);
    return std::move(w.frame());
}

WebViewDocument decodeDocument(WireReader& r) {
    WebViewDocument doc;
    doc.title = r.str();
    for (uint32_t n = r.u32(); r.ok && n > 0; --n) doc.texts.push_back(r.str());
    for (uint32_t n = r.u32(); r.ok && n > 0; --n) {
        WebForm form;
        form.action = r.str();
        form.method = r.str();
        form.element = r.i32();
        for (uint32_t k = r.u32(); r.ok && k > 0; --k) {
            WebFormInput input;
            for (auto* s : {&input.type, &input.name, &input.value, &input.label, &input.placeholder, &input.id,
                            &input.autocomplete})
                *s = r.str();
            auto flags = r.u8();
            input.disabled = flags & 1;
            input.readOnly = flags & 2;
            auto maxLength = r.u64();
            if (flags & 4) input.maxLength = static_cast<size_t>(maxLength);
            input.element = r.i32();
            form.inputs.push_back(std::move(input));
        }
        doc.forms.push_back(std::move(form));
    }
    return doc;
}

std::optional<WebPageReport> decodeReport(const std::string& frame) {
    WireReader r(frame);
    WebPageReport report;
    if (r.u8()) report.document = decodeDocument(r);
    auto flags = r.u8();
    report.runsScripts = flags & 1;
    report.loaded = flags & 2;
    report.form = flags & 4;
    report.stopped = r.opt();
    report.error = r.opt();
    for (uint32_t n = r.u32(); r.ok && n > 0; --n) report.notes.push_back(r.str());
    for (uint32_t n = r.u32(); r.ok && n > 0; --n) {
        int id = r.i32();
        double seconds = r.f64();
        report.timers.emplace_back(id, seconds);
    }
    report.fetch = r.opt();
    if (r.u8()) {
        URLRequest request;
        request.url = r.str();
        request.httpMethod = r.str();
        request.httpBody = r.opt();
        r.pairs(request.httpHeaderFields);
        report.navigation = std::move(request);
    }
    for (uint32_t n = r.u32(); r.ok && n > 0; --n) {
        WebPageReport::Request request;
        request.id = r.i32();
        request.method = r.str();
        request.url = r.str();
        r.pairs(request.headers);
        request.body = r.str();
        report.requests.push_back(std::move(request));
    }
    report.result = r.opt();
    report.evaluationError = r.opt();
    if (!r.ok) return std::nullopt;
    return report;
}

// The first whole frame of `buffer`, taken out of it: nothing while it is
// incomplete, nor when its size is over the bound (`tooLarge` then says so).
std::optional<std::string> takeFrame(std::string& buffer, bool& tooLarge) {
    uint32_t size = 0;
    if (buffer.size() < sizeof size) return std::nullopt;
    std::memcpy(&size, buffer.data(), sizeof size);
    tooLarge = size > maximumFrameBytes;
    if (tooLarge || buffer.size() - sizeof size < size) return std::nullopt;
    std::string frame = buffer.substr(sizeof size, size);
    buffer.erase(0, sizeof size + size);
    return frame;
}

bool writeAll(int fd, const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

// The CPU seconds process `pid` used so far; none when it cannot be read (it is gone).
std::optional<double> cpuSecondsOf(pid_t pid) {
    clockid_t clock;
    timespec used{};
    if (pid <= 0 || ::clock_getcpuclockid(pid, &clock) != 0 || ::clock_gettime(clock, &used) != 0) return std::nullopt;
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// The page process's own memory ceiling: the pages it held resident when it
// started and maximumGrowthBytes more, for its whole life. It is checked as
// the process spends CPU time (every 10 ms of it), since growing takes CPU
// time, so that no page, however many calls it makes, climbs past it.
int statmFile = -1;  // /proc/self/statm
long startPages = 0, ceilingPages = 0;

// Pages resident now, read without allocating (a signal handler reads it).
long residentPages() {
    char text[128];
    ssize_t n = statmFile < 0 ? -1 : ::pread(statmFile, text, sizeof text, 0);
    long value = 0;
    int field = 0;  // "size resident shared …": the second
    for (ssize_t i = 0; i < n; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            value = value * 10 + (text[i] - '0');
        } else {
            if (field == 1) return value;
            ++field;
            value = 0;
        }
    }
    return 0;
}

void stopWhenOverTheCeiling(int) {
    int saved = errno;
    if (residentPages() > ceilingPages) _exit(3);
    errno = saved;
}

void keepUnderTheCeiling() {
    statmFile = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    startPages = residentPages();
    if (startPages <= 0) return;
    ceilingPages = startPages + maximumGrowthBytes / sysconf(_SC_PAGESIZE);
    struct sigaction check {};
    check.sa_handler = stopWhenOverTheCeiling;
    check.sa_flags = SA_RESTART;
    sigemptyset(&check.sa_mask);
    ::sigaction(SIGPROF, &check, nullptr);
    itimerval every{{0, 10000}, {0, 10000}};
    ::setitimer(ITIMER_PROF, &every, nullptr);
}

// What the allocator keeps of freed memory (its free lists, a sanitizer's
// quarantine) is given back once it is half the room: the pages before hold
// none of a later page's.
void giveBackFreedMemory() {
    if (startPages <= 0 || residentPages() - startPages <= (ceilingPages - startPages) / 2) return;
    if (__sanitizer_purge_allocator) __sanitizer_purge_allocator();
    ::malloc_trim(0);
}

// The child: reads calls, answers each with its page's report, until the socket closes.
[[noreturn]] void serve(int fd) {
    std::map<uint64_t, std::unique_ptr<WebPageContent>> pages;
    std::string in;  // what came of the calls so far
    std::vector<char> chunk(1 << 16);
    rlimit cpu{};
    getrlimit(RLIMIT_CPU, &cpu);
    std::optional<Clock::time_point> boundSetAt;
    try {
        while (true) {
            bool tooLarge = false;
            auto frame = takeFrame(in, tooLarge);
            while (!frame) {
                if (tooLarge) _exit(0);
                ssize_t got = ::read(fd, chunk.data(), chunk.size());
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) _exit(0);
                in.append(chunk.data(), static_cast<size_t>(got));
                frame = takeFrame(in, tooLarge);
            }
            WebPageCall call;
            if (!decode(*frame, call)) _exit(2);
            // However long nobody reads it, a call ends within this much CPU.
            // This process's CPU time grows no faster than the clock, so a
            // bound set with a second to spare holds for a second of calls.
            auto now = Clock::now();
            if (!boundSetAt || now - *boundSetAt >= std::chrono::seconds(1)) {
                boundSetAt = now;
                rusage used{};
                getrusage(RUSAGE_SELF, &used);
                rlimit bound = cpu;
                bound.rlim_cur =
                    static_cast<rlim_t>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + cpuSecondsPerCall + 1;
                if (cpu.rlim_max != RLIM_INFINITY && bound.rlim_cur > cpu.rlim_max) bound.rlim_cur = cpu.rlim_max;
                setrlimit(RLIMIT_CPU, &bound);
            }

            WebPageReport report;
            if (call.kind == WebPageCall::Kind::open) {
                auto page = std::make_unique<WebPageContent>(std::move(call.text), call.html, call.flag, call.limits);
                call.html = {};
                page->start();
                report = page->report();
                pages[call.page] = std::move(page);
            } else if (call.kind == WebPageCall::Kind::close) {
                pages.erase(call.page);
                continue;
            } else if (auto found = pages.find(call.page); found == pages.end()) {
                if (call.held) continue;  // nothing waits on it
                report.stopped = "the page was stopped";
            } else {
                auto& page = *found->second;
                switch (call.kind) {
                    case WebPageCall::Kind::fetched:
                        page.fetched(call.flag ? std::optional<std::string>(call.text) : std::nullopt, call.text);
                        break;
                    case WebPageCall::Kind::type: page.type(call.element, call.keystrokes, call.flag); break;
                    case WebPageCall::Kind::press: page.press(call.element); break;
                    case WebPageCall::Kind::evaluate: page.evaluate(call.text); break;
                    case WebPageCall::Kind::timer: page.fireTimer(call.element); break;
                    case WebPageCall::Kind::reply: page.reply(call.element, call.reply); break;
                    default: break;
                }
                if (call.held) continue;  // the next call's report carries what it changed
                report = page.report();
            }
            if (!writeAll(fd, encode(report))) _exit(0);
            giveBackFreedMemory();
        }
    } catch (const std::bad_alloc&) {
        _exit(3);
    } catch (...) {
        _exit(4);
    }
}

bool isProgram(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

struct ProgramPaths {
    std::mutex mutex;
    std::string host, package;
};

ProgramPaths& programPaths() {
    static ProgramPaths paths;
    static const bool registered = SharedStateRegistry::add("WebPageProcess.program", [] {
        std::lock_guard lock(paths.mutex);
        paths.host.clear();
    });
    (void)registered;
    return paths;
}

// The host's path and the package's, as they are set now.
std::pair<std::string, std::string> programSettings() {
    auto& paths = programPaths();
    std::lock_guard lock(paths.mutex);
    return {paths.host, paths.package};
}

// The package's program beside the library file that holds this code.
const std::string& programBesideThisCode() {
    static const std::string program = [] {
        std::string file = foundation::fileHoldingThisCode();
        return file.empty() ? std::string() : file.substr(0, file.rfind('/')) + "/ZidedOvaSDK/zidedova-page-process";
    }();
    return program;
}

// The few variables the program is given: none, but for a sanitizer's own
// settings in a sanitizer build.
std::vector<std::string> programEnvironment() {
    std::vector<std::string> kept;
#ifdef ZIDEDOVA_PAGE_SANITIZED
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) kept.push_back(std::string(name) + "=" + value);
#endif
    return kept;
}

// Starts `program` as the page process is started: with programEnvironment's
// variables only, in a process group of its own, no signal blocked, standard
// input and error on `devnull`, standard output on `output` (or `devnull`),
// `socket` as descriptor 3 when there is one, and nothing else open. -1 when
// it could not fork.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, int devnull, int output,
                   int socket) {
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    auto environment = programEnvironment();
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t child = ::fork();
    if (child == 0) {
        // Between fork and exec only calls safe in a child of a threaded process.
        ::setpgid(0, 0);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        // Out of the way of the descriptors they become.
        int out = ::fcntl(output >= 0 ? output : devnull, F_DUPFD, 10);
        int moved = socket >= 0 ? ::fcntl(socket, F_DUPFD, 10) : -1;
        ::dup2(devnull, 0);
        ::dup2(out, 1);
        ::dup2(devnull, 2);
        if (moved >= 0) ::dup2(moved, 3);
        ::close_range(moved >= 0 ? 4 : 3, ~0U, 0);
        ::execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    // Also here, so that the group is the child's own before anything is sent to the host's.
    if (child > 0) ::setpgid(child, child);
    return child;
}

// One program file's answer to "--version", or the question under way.
struct ProgramQuestion {
    std::string file;  // the file asked: its path, device, inode, time and size
    std::optional<bool> ours;
    pid_t pid = -1;  // the program answering, until it is reaped
    int out = -1;    // its standard output, until it ends
    std::string answer;
    Clock::time_point askedAt{};
};

// A question unanswered for this long is dropped (the program is killed) and
// asked again by the next launch; it is never taken as an answer.
constexpr auto unansweredBound = std::chrono::seconds(60);

void drop(ProgramQuestion& question) {
    if (question.out >= 0) ::close(question.out);
    question.out = -1;
    if (question.pid > 0) {
        ::kill(-question.pid, SIGKILL);
        while (::waitpid(question.pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    question.pid = -1;
}

// Starts `program --version` as the page process is started; false when it could not.
bool ask(ProgramQuestion& question, const std::string& program) {
    int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devnull < 0) return false;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(devnull);
        return false;
    }
    pid_t child = startProgram(program, {"--version"}, devnull, out[1], -1);
    ::close(devnull);
    ::close(out[1]);
    if (child < 0) {
        ::close(out[0]);
        return false;
    }
    question.pid = child;
    question.out = out[0];
    question.answer.clear();
    question.askedAt = Clock::now();
    return true;
}

// Reads the answer until `until`: the program is ours when it printed
// pageProcessVersionLine() and ended well, another when it said anything
// else, failed or could not run (127); still unknown when it is not done.
void hear(ProgramQuestion& question, Clock::time_point until) {
    const std::string own = pageProcessVersionLine() + "\n";
    while (!question.ours) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (question.out >= 0) {
            pollfd ready{question.out, POLLIN, 0};
            int polled = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
            if (polled < 0 && errno == EINTR) continue;
            if (polled <= 0) return;
            char chunk[256];
            ssize_t n = ::read(question.out, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) continue;
            if (n > 0) question.answer.append(chunk, static_cast<size_t>(n));
            if (question.answer.size() > own.size()) question.ours = false;
            if (n <= 0) {
                ::close(question.out);
                question.out = -1;
            }
            continue;
        }
        // Its output ended: it is done once it ends too.
        int status = 0;
        pid_t ended = ::waitpid(question.pid, &status, WNOHANG);
        if (ended < 0 && errno == EINTR) continue;
        if (ended == question.pid || ended < 0) {
            question.pid = -1;
            // A host that reaps its children took its status: its answer alone says.
            bool well = ended < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
            question.ours = well && question.answer == own;
            return;
        }
        if (left <= 0) return;
        ::usleep(2000);
    }
}

}  // namespace

std::string pageProcessVersionLine() { return std::string("zidedova-page-process ") + ZIDEDOVA_VERSION; }

void runWebPageProcess(int descriptor) {
#ifndef ZIDEDOVA_PAGE_SANITIZED
    // Sanitizer builds reserve more address space than any bound; the resident watch holds there.
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    if (pages > 0) {
        rlimit space{};
        space.rlim_cur = space.rlim_max =
            static_cast<rlim_t>(pages * sysconf(_SC_PAGESIZE) + 2 * maximumGrowthBytes + (256L << 20));
        setrlimit(RLIMIT_AS, &space);
    }
#endif
    keepUnderTheCeiling();
    serve(descriptor);
}

struct WebPageProcess::State {
    struct Pending {
        uint64_t sequence = 0;
        uint64_t page = 0;
        WebPageCall::Kind kind = WebPageCall::Kind::open;
        std::string frame;
        std::shared_ptr<Budget> budget;
        std::function<void(std::optional<WebPageReport>, std::string)> done;
        bool retried = false;  // an open sent again to a fresh process
    };

    // Main thread only.
    std::deque<Pending> queue;
    std::optional<Pending> inFlight;
    // Held calls and closed pages, told to the process with the next call.
    std::string held;
    // The pages opened and not closed, told when the process they were sent to ends.
    std::map<uint64_t, std::function<void(const std::string&)>> watched;
    std::set<uint64_t> opened;  // the pages sent to this process
    double sentCpu = 0;  // the process's CPU time when the call under way was sent
    uint64_t nextSequence = 1, completed = 0;
    int depth = 0;
    std::unique_ptr<char[]> chunk;  // what the main thread reads into, made once
    std::thread watcher;
    bool running = false;

    // Shared with the watcher.
    mutable std::mutex mutex;
    std::condition_variable arrived;
    int fd = -1, wakeRead = -1, wakeWrite = -1;
    pid_t pid = -1;
    // Each reply with the process's CPU time when it was read.
    std::deque<std::pair<std::string, std::optional<double>>> inbox;
    bool ended = false, quit = false;
    bool watcherReads = false;  // the watcher, not the main thread, reads the call under way
    std::string buffer;         // what came of a reply so far; the reader's
    std::string why;  // the watcher's reason for killing it
    // While a call is under way: the process's CPU time at which its page goes over its time.
    std::optional<double> cpuLimit;
    double allowed = 0;
    uint64_t calls = 0;  // calls sent, so that the watcher knows a new one began
    double cpuOfEnded = 0;

    bool start();
    void watch();
    void sendNext();
    bool takeFrames();
    void handOver();
    void handle();
    void finish(std::string reason);
    void pump(Clock::time_point until);
    static void post();
};

void WebPageProcess::State::post() {
    runOnMainQueue([] {
        auto& s = *WebPageProcess::shared().state_;
        s.handle();
        // What the replies' handling sent is read here, as a call's own reply is.
        if (s.depth == 0) s.pump(Clock::now() + inlineWait);
    });
}

bool WebPageProcess::State::start() {
    std::string program = WebPageProcess::program();
    if (program.empty()) return false;
    int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devnull < 0) return false;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        ::close(devnull);
        return false;
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        for (int f : {devnull, pair[0], pair[1]}) ::close(f);
        return false;
    }
    pid_t child = startProgram(program, {}, devnull, -1, pair[1]);
    if (child < 0) {
        for (int f : {devnull, pair[0], pair[1], wake[0], wake[1]}) ::close(f);
        return false;
    }
    ::close(devnull);
    ::close(pair[1]);
    {
        std::lock_guard lock(mutex);
        fd = pair[0];
        wakeRead = wake[0];
        wakeWrite = wake[1];
        pid = child;
        inbox.clear();
        buffer.clear();
        watcherReads = false;
        ended = quit = false;
        why.clear();
        cpuLimit.reset();
    }
    watcher = std::thread([this] { watch(); });
    running = true;
    return true;
}

// Takes the complete frames out of `buffer` into the inbox; false when one is over the bound. Under mutex.
bool WebPageProcess::State::takeFrames() {
    bool tooLarge = false;
    while (auto frame = takeFrame(buffer, tooLarge)) {
        inbox.emplace_back(std::move(*frame), cpuSecondsOf(pid));
        // A reply ends the call: the process waits for the next one.
        cpuLimit.reset();
        watcherReads = false;
    }
    return !tooLarge;
}

// The watcher: reads the reply of a call that took longer than the main
// thread waits for it, and kills a call that goes over its bounds.
void WebPageProcess::State::watch() {
    int socket, wake;
    pid_t child;
    {
        std::lock_guard lock(mutex);
        socket = fd;
        wake = wakeRead;
        child = pid;
    }
    std::vector<char> chunk(1 << 16);
    // The call under way and when its process last got CPU time.
    uint64_t seenCalls = 0;
    std::optional<double> lastCpu;
    Clock::time_point lastProgress{};
    // The socket's closing (the process ended, whatever ended it) is seen
    // here whenever it happens; while a call is under way its reader sees it.
    bool hungUp = false;
    while (true) {
        bool reading;
        {
            std::lock_guard lock(mutex);
            if (quit) return;
            reading = watcherReads;
        }
        pollfd fds[2] = {{reading || !hungUp ? socket : -1, static_cast<short>(reading ? POLLIN : 0), 0},
                         {wake, POLLIN, 0}};
        // A hang-up seen while a call was under way is looked at again until
        // that call is over: its reply may have come before the end, and then
        // nobody else reads the socket.
        int n = ::poll(fds, 2, reading || hungUp ? 10 : -1);
        if (n < 0 && errno != EINTR) break;
        if (fds[1].revents) {
            char drain[64];
            while (::read(wake, drain, sizeof drain) > 0) {
            }
        }
        if (!reading) {
            if (hungUp || (fds[0].revents & (POLLHUP | POLLERR))) {
                std::lock_guard lock(mutex);
                // The call's own reader saw the end (`ended`): it tells the pages.
                if (!cpuLimit && !ended) {
                    why = processEnded;
                    break;
                }
                hungUp = true;
            }
            continue;
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            ssize_t got = ::read(socket, chunk.data(), chunk.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            bool any, fits;
            {
                std::lock_guard lock(mutex);
                size_t before = inbox.size();
                buffer.append(chunk.data(), static_cast<size_t>(got));
                fits = takeFrames();
                any = inbox.size() != before;
            }
            if (!fits) ::kill(child, SIGKILL);
            if (any) {
                arrived.notify_all();
                post();
            }
        }
        std::lock_guard lock(mutex);
        if (!cpuLimit) continue;
        // The page's time is the CPU time its calls cost, however long a busy
        // machine takes to give it; the process bounds its own memory.
        auto used = cpuSecondsOf(child);
        auto now = Clock::now();
        if (seenCalls != calls || used != lastCpu) {
            seenCalls = calls;
            lastCpu = used;
            lastProgress = now;
        }
        if (used && *used > *cpuLimit) {
            why = ranLonger(allowed);
            cpuLimit.reset();
            ::kill(child, SIGKILL);
        } else if (now - lastProgress > stalledBound) {
            why = "the page process stopped running and the page was stopped";
            cpuLimit.reset();
            ::kill(child, SIGKILL);
        }
    }
    {
        std::lock_guard lock(mutex);
        ended = true;
    }
    arrived.notify_all();
    post();
}

// The watcher takes over reading the call under way.
void WebPageProcess::State::handOver() {
    std::lock_guard lock(mutex);
    if (!cpuLimit || watcherReads) return;
    watcherReads = true;
    char one = 1;
    (void)!::write(wakeWrite, &one, 1);
}

void WebPageProcess::State::sendNext() {
    while (!inFlight && !queue.empty()) {
        if (!running && !start()) {
            auto failed = std::move(queue.front());
            queue.pop_front();
            completed = failed.sequence;
            if (failed.done) failed.done(std::nullopt, "the page could not be read");
            continue;
        }
        inFlight = std::move(queue.front());
        queue.pop_front();
        double seconds = inFlight->budget ? inFlight->budget->seconds : 60;
        if (seconds < 0) seconds = 0;
        int socket;
        {
            std::lock_guard lock(mutex);
            // The process waits for this call: what it spends from now on is the call's.
            sentCpu = cpuSecondsOf(pid).value_or(0);
            allowed = inFlight->budget ? inFlight->budget->limit : 60;
            cpuLimit = sentCpu + seconds;
            ++calls;
            socket = fd;
        }
        // A process that died meanwhile shows when its reply is read; its end fails this call.
        if (!held.empty()) inFlight->frame.insert(0, std::exchange(held, {}));
        writeAll(socket, inFlight->frame);
        if (inFlight->kind == WebPageCall::Kind::open) opened.insert(inFlight->page);
        // An open is kept until it is answered, to be sent again if the process had ended (see finish).
        if (inFlight->kind != WebPageCall::Kind::open) inFlight->frame = {};
    }
}

void WebPageProcess::State::handle() {
    ++depth;
    while (true) {
        std::optional<std::pair<std::string, std::optional<double>>> frame;
        bool over = false;
        {
            std::lock_guard lock(mutex);
            if (!inbox.empty()) {
                frame = std::move(inbox.front());
                inbox.pop_front();
            } else {
                over = ended && running;
            }
        }
        if (frame && inFlight) {
            auto call = std::move(*inFlight);
            inFlight.reset();
            if (call.budget && frame->second) call.budget->seconds -= std::max(0.0, *frame->second - sentCpu);
            completed = call.sequence;
            auto report = decodeReport(frame->first);
            sendNext();
            if (call.done) call.done(std::move(report), report ? "" : "the page could not be read");
            continue;
        }
        if (frame) continue;
        if (!over) break;
        std::string reason;
        {
            std::lock_guard lock(mutex);
            reason = why;
        }
        finish(reason);
    }
    --depth;
}

// The process ended (or is made to): reap it, then fail what was waiting on it.
void WebPageProcess::State::finish(std::string reason) {
    pid_t child;
    {
        std::lock_guard lock(mutex);
        quit = true;
        child = pid;
        char one = 1;
        (void)!::write(wakeWrite, &one, 1);
    }
    if (child > 0) ::kill(child, SIGKILL);
    if (watcher.joinable()) watcher.join();
    if (child > 0) {
        int status = 0;
        rusage used{};
        if (::wait4(child, &status, 0, &used) == child) {
            cpuOfEnded += static_cast<double>(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
                          static_cast<double>(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
            if (reason.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 3)
                reason = "the page needed more memory than a page may have and was stopped";
            if (reason.empty() && WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
                reason = "the page ran too long and was stopped";
        }
    }
    // A page sent to a process that had ended meanwhile (killed, reaped by
    // the host) is served by a fresh one; a page whose own reading ends it
    // ends the second one too, and fails.
    bool sendAgain = inFlight && inFlight->kind == WebPageCall::Kind::open && !inFlight->retried && inFlight->done &&
                     (reason.empty() || reason == processEnded);
    if (reason.empty()) reason = "the page could not be read and was stopped";
    held.clear();  // the pages went with the process
    {
        std::lock_guard lock(mutex);
        for (int* f : {&fd, &wakeRead, &wakeWrite}) {
            if (*f >= 0) ::close(*f);
            *f = -1;
        }
        pid = -1;
        inbox.clear();
        buffer.clear();
        watcherReads = false;
        ended = false;
        cpuLimit.reset();
    }
    running = false;
    // Pages still to be opened go to the next process; what the others held is gone with this one.
    std::vector<Pending> failed;
    std::deque<Pending> kept;
    if (inFlight && sendAgain) {
        inFlight->retried = true;
        kept.push_back(std::move(*inFlight));
    } else if (inFlight) {
        failed.push_back(std::move(*inFlight));
    }
    inFlight.reset();
    for (auto& p : queue) {
        if (p.kind == WebPageCall::Kind::open)
            kept.push_back(std::move(p));
        else
            failed.push_back(std::move(p));
    }
    queue = std::move(kept);
    // The pages the process held, shown and idle, are told too.
    for (auto it = watched.begin(); it != watched.end();) {
        bool waiting = std::any_of(queue.begin(), queue.end(), [&](const Pending& p) { return p.page == it->first; });
        if (waiting || !opened.contains(it->first)) {
            ++it;
            continue;
        }
        runOnMainQueue([lost = std::move(it->second), reason] {
            if (lost) lost(reason);
        });
        it = watched.erase(it);
    }
    opened.clear();
    for (auto& p : failed) {
        if (p.sequence > completed) completed = p.sequence;
        if (p.done) p.done(std::nullopt, reason);
    }
    sendNext();
}

// The main thread reads the replies itself until `until` (the calls that
// handling them sends too); what is still under way then is the watcher's.
void WebPageProcess::State::pump(Clock::time_point until) {
    constexpr size_t chunkSize = 1 << 16;
    if (!chunk) chunk = std::make_unique_for_overwrite<char[]>(chunkSize);
    while (inFlight) {
        int socket;
        bool news;
        {
            std::lock_guard lock(mutex);
            if (watcherReads) return;
            socket = fd;
            news = !inbox.empty() || ended;
        }
        if (news) {
            handle();
            continue;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        pollfd ready{socket, POLLIN, 0};
        int n = left > 0 ? ::poll(&ready, 1, static_cast<int>(left)) : 0;
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            handOver();
            return;
        }
        ssize_t got = ::read(socket, chunk.get(), chunkSize);
        if (got < 0 && errno == EINTR) continue;
        bool fits = true;
        {
            std::lock_guard lock(mutex);
            if (got <= 0) {
                ended = true;
            } else {
                buffer.append(chunk.get(), static_cast<size_t>(got));
                fits = takeFrames();
            }
        }
        if (!fits) ::kill(pid, SIGKILL);
        handle();
    }
}

WebPageProcess::WebPageProcess() : state_(std::make_unique<State>()) {}

std::string WebPageProcess::program() {
    const auto [host, package] = programSettings();
    // The host's choice; else where the library lies; else what the package's build files handed over.
    if (!host.empty()) return isProgram(host) ? host : std::string();
    if (isProgram(programBesideThisCode())) return programBesideThisCode();
    return isProgram(package) ? package : std::string();
}

std::string WebPageProcess::programsSought() {
    const auto [host, package] = programSettings();
    if (!host.empty()) return host;
    std::string sought = programBesideThisCode();
    if (!package.empty() && package != sought) sought += sought.empty() ? package : ", " + package;
    return sought;
}

WebPageProcess::ProgramAnswer WebPageProcess::askProgram(const std::string& path, double waitSeconds) {
    struct stat info {};
    if (!isProgram(path) || ::stat(path.c_str(), &info) != 0) return ProgramAnswer::another;
    // The file as it is now: one replaced at the same path is asked again.
    const std::string file = path + '\n' + std::to_string(info.st_dev) + ':' + std::to_string(info.st_ino) + ':' +
                             std::to_string(info.st_mtim.tv_sec) + '.' + std::to_string(info.st_mtim.tv_nsec) + ':' +
                             std::to_string(info.st_size);
    static std::mutex mutex;
    static std::map<std::string, ProgramQuestion> questions;  // by path
    std::lock_guard lock(mutex);
    auto& question = questions[path];
    if (question.file != file) {
        drop(question);
        question = ProgramQuestion{};
        question.file = file;
    }
    if (!question.ours && question.pid < 0 && !ask(question, path)) return ProgramAnswer::notYet;
    hear(question, Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(waitSeconds)));
    if (question.ours) {
        drop(question);  // one that said too much is still running
        return *question.ours ? ProgramAnswer::ours : ProgramAnswer::another;
    }
    if (Clock::now() - question.askedAt > unansweredBound) {
        drop(question);
        question = ProgramQuestion{};
    }
    return ProgramAnswer::notYet;
}

void WebPageProcess::setProgram(std::string path) {
    auto& paths = programPaths();
    std::lock_guard lock(paths.mutex);
    paths.host = std::move(path);
}

void setPackagePageProcessProgram(std::string path) {
    auto& paths = programPaths();
    std::lock_guard lock(paths.mutex);
    paths.package = std::move(path);
}

void WebPageProcess::watch(uint64_t page, std::function<void(const std::string&)> lost) {
    state_->watched[page] = std::move(lost);
}

pid_t WebPageProcess::processId() const {
    std::lock_guard lock(state_->mutex);
    return state_->pid;
}

WebPageProcess& WebPageProcess::shared() {
    static auto* process = new WebPageProcess();  // lives for the process, as the main queue does
    return *process;
}

void WebPageProcess::call(const WebPageCall& call, std::shared_ptr<Budget> budget,
                          std::function<void(std::optional<WebPageReport>, std::string)> done) {
    auto& s = *state_;
    if (call.kind == WebPageCall::Kind::close) {
        s.watched.erase(call.page);
        s.opened.erase(call.page);
    }
    // A process that is not running holds no page to close.
    if (call.kind == WebPageCall::Kind::close && !s.running) return;
    // Replies that came while nobody ran the queue's turn for them (a queue emptied by its owner) go first.
    if (s.depth == 0 && call.kind != WebPageCall::Kind::close) s.handle();
    if (budget && budget->seconds <= 0 && call.kind != WebPageCall::Kind::close) {
        if (done) done(std::nullopt, ranLonger(budget->limit));
        return;
    }
    if (call.kind == WebPageCall::Kind::close) {
        // Closing is answered by nothing and waits for nothing: a page goes
        // while whatever holds it is being taken down. A closed page does
        // nothing meanwhile, so the process hears of it with the next call.
        s.held += encode(call);
        return;
    }
    uint64_t sequence = s.nextSequence++;
    s.queue.push_back(State::Pending{sequence, call.page, call.kind, encode(call), std::move(budget), std::move(done)});
    s.sendNext();
    // A page that answers at once is read as if it were in this process; one
    // that does not goes on while the main queue does. Inside the handling of
    // a reply, whoever handles it reads this one's too.
    if (s.depth == 0) s.pump(Clock::now() + inlineWait);
}

bool WebPageProcess::hold(const WebPageCall& call) {
    auto& s = *state_;
    // Only for a process that runs the page, and never more than a page's worth at a time.
    constexpr size_t maximumHeldBytes = 1 << 20;
    if (!s.running || s.held.size() > maximumHeldBytes) return false;
    WebPageCall held = call;
    held.held = true;
    s.held += encode(held);
    return true;
}

void WebPageProcess::abandon(uint64_t page) {
    auto& s = *state_;
    std::erase_if(s.queue, [page](const State::Pending& p) { return p.page == page; });
    if (s.inFlight && s.inFlight->page == page) {
        s.inFlight->done = nullptr;
        s.finish("the page was stopped");
        if (s.depth == 0 && s.inFlight) s.handOver();
    }
}

bool WebPageProcess::busy() const { return state_->inFlight.has_value() || !state_->queue.empty(); }

double WebPageProcess::cpuSeconds() const {
    std::lock_guard lock(state_->mutex);
    return state_->cpuOfEnded + cpuSecondsOf(state_->pid).value_or(0);
}

void WebPageProcess::stop() {
    if (state_->running) state_->finish("the page was stopped");
    if (state_->inFlight) state_->handOver();
}

}  // namespace zidedova::ui
