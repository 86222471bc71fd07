// Which server address and language are in force.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>

#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/platform/ui/KeyboardManager.h"
#include "zidedova/platform/ui/ProgressHUD.h"

namespace zidedova {
namespace {

// Resets the shared state before and after each test, since every test changes the one shared
// configuration manager.
class Configuration : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }
    void TearDown() override { resetSharedState(); }
    RazuzSDKConfigurationManager& configuration = RazuzSDKConfigurationManager::shared();
};

TEST_F(Configuration, DefaultsWithoutAnyCall) {
    EXPECT_EQ(configuration.getAppLanguage(), "EN");
    EXPECT_EQ(configuration.getServerAddress(), "");
    EXPECT_FALSE(configuration.enable3Ds);
    EXPECT_EQ(configuration.getAddressMode, GetAddressMode::oldWay);
}

TEST_F(Configuration, AStatusCheckBoundThatIsNoPositiveNumberOfSecondsIsRefusedInWords) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double value, kept;
        bool refused;
    };
    // 12 and 0.5 are kept without a word; zero, negatives, NaN and both infinities keep the
    // default 30 and print one console line. Each case resets the state first, so it starts again
    // from 30.
    for (const Case& c : {Case{12, 12, false}, Case{0.5, 0.5, false}, Case{0, 30, true}, Case{-5, 30, true},
                          Case{std::nan(""), 30, true}, Case{infinity, 30, true}, Case{-infinity, 30, true}}) {
        SCOPED_TRACE(c.value);
        resetSharedState();
        console::Capture console;
        configuration.setStatusCheckBound(c.value);
        EXPECT_EQ(configuration.statusCheckBound(), c.kept);
        if (c.refused) {
            ASSERT_EQ(console.lines().size(), 1u) << console.joined();
            EXPECT_NE(console.lines()[0].find("refused: not a positive number of seconds; keeping 30.0 s"),
                      std::string::npos)
                << console.joined();
        } else {
            EXPECT_TRUE(console.lines().empty()) << console.joined();
        }
    }
}

TEST_F(Configuration, ServerAddressAlwaysEndsWithASeparator) {
    struct Case {
        std::optional<std::string> launch;
        std::optional<std::string> propertyList;
        const char* expected;
    };
    // A given launch address wins over the property list, and a missing trailing slash is added.
    // An empty launch address returns empty, with no slash and no fallback. Without a launch
    // address, the property list entry is used.
    std::vector<Case> cases = {
        {"https://pay.example/", std::nullopt, "https://pay.example/"},
        {"https://pay.example", std::nullopt, "https://pay.example/"},
        {"https://pay.example/base", "https://other/", "https://pay.example/base/"},
        {"", "https://other/", ""},  // an empty launch address still counts as given
        {std::nullopt, "https://plist.example", "https://plist.example/"},
        {std::nullopt, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        configuration.serverAddress = c.launch;
        configuration.configurationsDictionary.clear();
        if (c.propertyList) configuration.configurationsDictionary["serverAddress"] = *c.propertyList;
        EXPECT_EQ(configuration.getServerAddress(), c.expected) << c.launch.value_or("(none)");
    }
    // An entry that is not text counts as missing.
    configuration.serverAddress.reset();
    configuration.configurationsDictionary["serverAddress"] = int64_t{5};
    EXPECT_EQ(configuration.getServerAddress(), "");
}

TEST_F(Configuration, LoadStoresTheAddressOnTheSharedInstanceAndMasksTheOverlay) {
    // The overlay and keyboard settings are reset first, so the checks below show that
    // loadConfigurations itself sets them.
    ui::ProgressHUD::reset();
    ui::KeyboardManager::shared().reset();
    RazuzSDKConfigurationManager other;
    // Loading through a separate instance still stores the address on the shared one, and that
    // instance's getters read it back from there.
    other.loadConfigurations("https://given/");
    EXPECT_EQ(configuration.serverAddress, "https://given/");
    EXPECT_EQ(other.getServerAddress(), "https://given/");
    EXPECT_EQ(ui::ProgressHUD::defaultMaskType(), ui::ProgressHUD::MaskType::black);
    EXPECT_TRUE(ui::KeyboardManager::shared().enable);

    configuration.loadConfigurations(std::nullopt);
    EXPECT_EQ(configuration.serverAddress, std::nullopt);
    configuration.appLanguage = "ar-eg";
    // A language set on the shared instance is what every instance's getter returns.
    EXPECT_EQ(other.getAppLanguage(), "ar-eg");
}

TEST_F(Configuration, PropertyListIsTheFallbackAfterALaunchWithoutAddress) {
    // Loading also puts the address into the property list dictionary as text, which the any_cast
    // below relies on.
    configuration.loadConfigurations("https://given/");
    ASSERT_EQ(configuration.configurationsDictionary.count("serverAddress"), 1u);
    configuration.serverAddress.reset();  // a later launch without a base address
    EXPECT_EQ(configuration.getServerAddress(),
              std::any_cast<std::string>(configuration.configurationsDictionary["serverAddress"]));
}

}  // namespace
}  // namespace zidedova
