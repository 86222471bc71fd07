#pragma once
// What the floors of the benchmarks share: a bare libcurl easy handle set up
// as the component's HTTP session sets up its own (so that neither pays for
// an option the other leaves out: no signals, the same timeout, compressed
// replies), replies collected into a string and read with the component's
// own JSON reader, the clocks the figures are read from, and keeping the
// server process off the client's core.

#include <curl/curl.h>
#include <sched.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zidedova/platform/json/Codec.h"
#include "zidedova/platform/net/HTTPTypes.h"

namespace zidedova::bench {

// The options the component's session gives every transfer, less those that
// only matter on TLS (the benchmarks talk plain HTTP on loopback).
inline void setSessionOptions(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(net::defaultTimeoutInterval * 1000));
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_2TLS));
}

inline size_t collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A reply read as the component reads it.
inline std::optional<json::Json> readReply(std::string_view body) { return json::parseText(body); }

inline double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// When this process is pinned to one core, moves process `pid` (0: this one)
// to the other cores, so that the server does not take the client's CPU time.
// A forked child still has its parent's affinity, so it may call this on itself.
inline void moveOffPinnedCore(pid_t pid) {
    cpu_set_t mine;
    if (sched_getaffinity(0, sizeof mine, &mine) != 0 || CPU_COUNT(&mine) != 1) return;
    cpu_set_t others;
    CPU_ZERO(&others);
    for (long cpu = 0; cpu < sysconf(_SC_NPROCESSORS_ONLN) && cpu < CPU_SETSIZE; ++cpu)
        if (!CPU_ISSET(static_cast<int>(cpu), &mine)) CPU_SET(static_cast<int>(cpu), &others);
    sched_setaffinity(pid, sizeof others, &others);
}

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace zidedova::bench
