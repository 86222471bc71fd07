#include "zidedova/platform/foundation/Console.h"

#include <mutex>

#include "zidedova/platform/dispatch/HostCallback.h"

namespace zidedova::console {

namespace {
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}
// Shared, so that a line being printed keeps its sink alive while the sink is replaced.
std::shared_ptr<const Sink>& currentSink() {
    static std::shared_ptr<const Sink> sink;
    return sink;
}
std::shared_ptr<const Sink> takeSink() {
    std::lock_guard lock(sinkMutex());
    return currentSink();
}
// Gives back the sink it replaced, to be let go outside the lock: what it
// holds may print or set the sink as it goes.
std::shared_ptr<const Sink> replaceSink(std::shared_ptr<const Sink> sink) {
    std::lock_guard lock(sinkMutex());
    std::swap(currentSink(), sink);
    return sink;
}
}  // namespace

void print(std::string_view line) {
    auto sink = takeSink();
    if (sink) callHost([&] { (*sink)(line); });
}

void setSink(Sink sink) { replaceSink(sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr); }

Capture::Capture() {
    previous_ = replaceSink(std::make_shared<const Sink>([this](std::string_view line) { lines_.emplace_back(line); }));
}

Capture::~Capture() { replaceSink(std::move(previous_)); }

bool Capture::contains(std::string_view fragment) const {
    for (const auto& line : lines_) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::string Capture::joined() const {
    std::string all;
    for (const auto& line : lines_) {
        all += line;
        all += '\n';
    }
    return all;
}

}  // namespace zidedova::console
