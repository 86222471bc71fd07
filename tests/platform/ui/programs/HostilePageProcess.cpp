// A page process taken over by a hostile page: it speaks the web view's wire
// as the real program does, but reports whatever requests it likes. The page
// it is sent lists them, one a line: "METHOD URL" then any "Name: value".
// Every other call is answered with a report that changes nothing.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool readAll(std::string& out, size_t size) {
    out.resize(size);
    size_t at = 0;
    while (at < size) {
        ssize_t n = ::read(3, out.data() + at, size - at);
        if (n <= 0) return false;
        at += static_cast<size_t>(n);
    }
    return true;
}

template <typename T>
T take(const std::string& in, size_t& at) {
    T v{};
    if (at + sizeof v <= in.size()) std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
}

std::string takeText(const std::string& in, size_t& at) {
    auto size = take<uint32_t>(in, at);
    std::string s = at + size <= in.size() ? in.substr(at, size) : std::string();
    at += size;
    return s;
}

struct Writer {
    std::string out = std::string(4, '\0');
    template <typename T>
    void put(T v) {
        out.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void text(const std::string& s) {
        put(static_cast<uint32_t>(s.size()));
        out += s;
    }
    void send() {
        auto size = static_cast<uint32_t>(out.size() - 4);
        std::memcpy(out.data(), &size, 4);
        (void)!::write(3, out.data(), out.size());
    }
};

struct Request {
    std::string method, url;
    std::vector<std::pair<std::string, std::string>> headers;
};

void report(const std::vector<Request>& requests) {
    Writer w;
    w.put<uint8_t>(0);      // no document
    w.put<uint8_t>(2);      // loaded
    w.put<uint8_t>(0);      // not stopped
    w.put<uint8_t>(0);      // no error
    w.put<uint32_t>(0);     // notes
    w.put<uint32_t>(0);     // timers
    w.put<uint8_t>(0);      // no fetch
    w.put<uint8_t>(0);      // no navigation
    w.put<uint32_t>(static_cast<uint32_t>(requests.size()));
    int id = 1;
    for (const auto& r : requests) {
        w.put<int32_t>(id++);
        w.text(r.method);
        w.text(r.url);
        w.put<uint32_t>(static_cast<uint32_t>(r.headers.size()));
        for (const auto& [name, value] : r.headers) {
            w.text(name);
            w.text(value);
        }
        w.text("");
    }
    w.put<uint8_t>(0);  // no result
    w.put<uint8_t>(0);  // no evaluation error
    w.send();
}

}  // namespace

int main() {
    std::string size, frame;
    while (readAll(size, 4)) {
        uint32_t length = 0;
        std::memcpy(&length, size.data(), 4);
        if (!readAll(frame, length)) return 0;
        size_t at = 0;
        auto kind = take<uint8_t>(frame, at);
        take<uint64_t>(frame, at);
        take<int32_t>(frame, at);
        auto flags = take<uint8_t>(frame, at);
        takeText(frame, at);
        std::string html = takeText(frame, at);
        if (kind == 6 || (flags & 2)) continue;  // a closed page or a held call: nothing waits on it
        std::vector<Request> requests;
        if (kind == 0) {
            std::istringstream lines(html);
            for (std::string line; std::getline(lines, line);) {
                auto space = line.find(' ');
                auto colon = line.find(": ");
                if (!requests.empty() && colon != std::string::npos && (space == std::string::npos || colon < space))
                    requests.back().headers.emplace_back(line.substr(0, colon), line.substr(colon + 2));
                else if (space != std::string::npos)
                    requests.push_back({line.substr(0, space), line.substr(space + 1), {}});
            }
        }
        report(requests);
    }
}
