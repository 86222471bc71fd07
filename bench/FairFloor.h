#pragma once
// What the floors of the benchmarks share: a bare libcurl easy handle set up
// as the component's HTTP session sets up its own (so that neither pays for
// an option the other leaves out: no signals, the same timeout, compressed
// replies), replies collected into a string and read with the component's
// own JSON reader, and the clocks the figures are read from.

#include <curl/curl.h>
#include <time.h>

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

inline double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

}  // namespace zidedova::bench
