#pragma once
// Tables of reply bodies: whether (and where) each fails to decode, or what
// the decoded record must hold.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "zidedova/platform/json/Codec.h"

namespace zidedova::test {

// A JSON object's keys in the order they stand.
inline std::vector<std::string> keysOf(const json::Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

struct DecodeCase {
    std::string body;
    // nullptr: the body decodes; otherwise the key path of the failure ("" = the whole body).
    const char* failsAt = nullptr;
};

template <class T>
void expectDecodeCases(const std::vector<DecodeCase>& cases) {
    for (const auto& c : cases) {
        json::DecodeError error;
        auto record = json::decodeText<T>(c.body, &error);
        if (c.failsAt == nullptr) {
            EXPECT_TRUE(record.has_value()) << c.body << "\n  " << error.description();
        } else {
            EXPECT_FALSE(record.has_value()) << c.body;
            if (!record) {
                EXPECT_EQ(error.path, c.failsAt) << c.body;
            }
        }
    }
}

template <class T>
struct DecodeCheck {
    DecodeCheck(const char* body, bool decodes, std::function<void(const T&)> check = nullptr)
        : body(body), decodes(decodes), check(std::move(check)) {}
    const char* body;
    bool decodes;
    std::function<void(const T&)> check;
};

template <class T>
void runDecodeChecks(const std::vector<DecodeCheck<T>>& cases) {
    for (const auto& c : cases) {
        auto decoded = json::decodeText<T>(c.body);
        EXPECT_EQ(decoded.has_value(), c.decodes) << c.body;
        if (decoded && c.check) {
            SCOPED_TRACE(c.body);
            c.check(*decoded);
        }
    }
}

// Decodes `body` and encodes the record again.
template <class T>
std::string reencode(const std::string& body) {
    auto record = json::decodeText<T>(body);
    EXPECT_TRUE(record.has_value()) << body;
    return record ? json::encode(*record).dump() : std::string();
}

// The same JSON text without the blanks between tokens.
inline std::string compact(const std::string& text) { return json::Json::parse(text).dump(); }

}  // namespace zidedova::test
