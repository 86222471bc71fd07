#pragma once
// A table of reply bodies: whether each decodes and, when it does, what the
// record must hold.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/json/Codec.h"

namespace zidedova::test {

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

}  // namespace zidedova::test
