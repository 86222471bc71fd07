#pragma once
// Every line the component prints goes through here, so a test can capture
// them and a host can redirect them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zidedova::console {

void print(std::string_view line);

using Sink = std::function<void(std::string_view line)>;
// Replaces the sink (standard output by default); an empty sink restores it.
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
    Sink previous_;
};

}  // namespace zidedova::console
