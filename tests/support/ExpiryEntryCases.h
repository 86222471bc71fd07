#pragma once
// How an expiry field takes what a person types, wherever a card is typed:
// "12/30" as typed, its "/" where the form puts one, and only what it refuses
// named.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/UIDriver.h"
#include "zidedova/platform/ui/TextField.h"

namespace zidedova::test {

inline void expectExpiryEntry(UIDriver& ui, const std::shared_ptr<ui::TextField>& expiry) {
    struct Case {
        const char* typed;
        const char* shown;
        std::optional<std::string> refusal;  // none: nothing is said
    };
    const Case cases[] = {
        {"12/30", "12/30", std::nullopt},
        {"1230", "12/30", std::nullopt},
        {"1a", "1", "Only digits can be typed here."},
        {"/", "", "The “/” goes right after the month's two digits."},
        {"1/", "1", "The “/” goes right after the month's two digits."},
        {"12/3/", "12/3", "The “/” goes right after the month's two digits."},
    };
    ASSERT_TRUE(expiry);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_ACCEPTED(ui.replaceText(expiry, ""));
        ui.advance(5);  // earlier toasts go away
        ui.drain();
        (void)ui.type(expiry, c.typed);
        EXPECT_EQ(expiry->textOrEmpty(), c.shown);
        if (c.refusal) {
            EXPECT_EQ(ui.toasts(), std::vector<std::string>{*c.refusal});
        } else {
            EXPECT_TRUE(ui.toasts().empty()) << ui.lastToast().value_or("");
        }
    }
}

}  // namespace zidedova::test
