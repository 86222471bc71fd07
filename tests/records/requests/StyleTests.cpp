/*
 * Checks the merchant Style record. Its colour getters fall back to default colours when a hex key
 * is missing or empty, and clientName picks the Arabic name whenever the configured language is
 * Arabic. Encoding writes back only the keys that were decoded.
 */
#include <gtest/gtest.h>

#include "tests/support/SharedStateFixture.h"
#include "zidedova/platform/json/Codec.h"
#include "zidedova/records/launch/Style.h"

using namespace zidedova;
using json::Json;

namespace {
class MerchantStyle : public test::SharedStateTest {};
}  // namespace

// Missing keys and empty texts both take the defaults. A leading # is optional, and text that is
// present but not a colour yields black instead.
TEST_F(MerchantStyle, MissingOrEmptyColoursFallBackToTheBrandDefaults) {
    auto style = json::decodeText<Style>(R"({"secondaryColorHex":""})");
    ASSERT_TRUE(style);
    const auto blue = ui::Color::rgb255(1, 104, 145);
    EXPECT_EQ(style->primaryColor(), blue);
    EXPECT_EQ(style->tertiaryColor(), blue);
    EXPECT_EQ(style->headerColor(), blue);
    EXPECT_EQ(style->secondaryColor(), ui::Color::rgb255(255, 212, 1));

    auto hashed =
        json::decodeText<Style>(R"({"primaryColorHex":"#44B0A0","headerColorHex":"44B0A0","tertiaryColorHex":" "})");
    ASSERT_TRUE(hashed);
    EXPECT_EQ(hashed->primaryColor(), ui::Color::rgb255(68, 176, 160));
    EXPECT_EQ(hashed->headerColor(), hashed->primaryColor());
    EXPECT_EQ(hashed->tertiaryColor(), ui::Color::black());  // blank is not empty
}

// Arabic is recognised ignoring case, with - or _ as separator or with no region at all. Any other
// language, or none, gives the other name, for a default record and a decoded one alike.
TEST_F(MerchantStyle, ClientNameFollowsTheConfiguredLanguage) {
    struct Case {
        std::optional<std::string> language;
        const char* name;
    };
    // Any Arabic language, however it is written, as the texts read it.
    const Case cases[] = {{"ar-eg", "زارفي"}, {"AR-EG", "زارفي"}, {"ar_EG", "زارفي"}, {"ar", "زارفي"},
                          {"en-gb", "Razuz"}, {std::nullopt, "Razuz"}};
    for (const auto& c : cases) {
        RazuzSDKConfigurationManager::shared().appLanguage = c.language;
        EXPECT_EQ(Style().clientName(), c.name) << c.language.value_or("(none)");
        EXPECT_EQ(json::decodeText<Style>("{}")->clientName(), c.name);
    }
}

TEST_F(MerchantStyle, EncodingWritesBackOnlyThePresentKeys) {
    const char* text = R"({"primaryColorHex":"#010203","clientNameAr":"اسم"})";
    auto style = json::decodeText<Style>(text);
    ASSERT_TRUE(style);
    // Calling a getter first checks that the fallback colour is not stored into the record and so
    // is not encoded.
    style->primaryColor();
    EXPECT_EQ(json::encode(*style), Json::parse(text));
    // A colour given as a number fails the decode.
    EXPECT_FALSE(json::decodeText<Style>(R"({"headerColorHex":12})"));
}
