#include "zidedova/platform/foundation/Console.h"

#include <mutex>

namespace zidedova::console {

namespace {
std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}
Sink& currentSink() {
    static Sink sink;
    return sink;
}
}  // namespace

void print(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (currentSink()) currentSink()(line);
}

void setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

Capture::Capture() {
    std::lock_guard lock(sinkMutex());
    previous_ = std::move(currentSink());
    currentSink() = [this](std::string_view line) { lines_.emplace_back(line); };
}

Capture::~Capture() { setSink(std::move(previous_)); }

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
