#pragma once
// Every line the component prints goes through here. A library writes nothing
// on its host's output unasked: the lines go nowhere until the host (or a
// test) gives them a sink.
//
// The sink is the host's callback and is called as every host callback is
// (callHost): outside any lock of ours, so that it may set or clear the sink,
// print, or run a nested event loop; what it throws reaches the host's loop
// on the main queue's next turn while the step that printed goes on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova::console {

void print(std::string_view line);

using Sink = std::function<void(std::string_view line)>;
// Replaces the sink (none by default: the lines are dropped); an empty sink
// drops them again. A line being printed still goes to the sink it started with.
void setSink(Sink sink);

// Collects the lines printed while it lives, then puts back the sink it replaced.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    std::string joined() const;

private:
    std::vector<std::string> lines_;
    std::shared_ptr<const Sink> previous_;
};

}  // namespace zidedova::console
