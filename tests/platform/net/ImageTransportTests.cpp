// Pictures by address (card brands, wallet logos) travel with the host's
// connection settings, as the API's requests and the web view's pages do.

#include <gtest/gtest.h>

#include "tests/support/TestCertificates.h"
#include "tests/support/FakePlatformServer.h"
#include "tests/support/MainQueuePump.h"
#include "zidedova/core/BaseApiManager.h"
#include "zidedova/core/RazuzSDKConfigurationManager.h"
#include "zidedova/platform/ui/Image.h"
#include "zidedova/platform/ui/ImageLoader.h"

namespace zidedova {
namespace {

using test::FakeReply;

class ImageTransport : public ::testing::Test {
protected:
    test::MainQueuePump pump;

    // The loader is shared, so each test starts with an empty fetcher set and no cached images.
    void SetUp() override {
        ui::ImageLoader::shared().setFetcher({});
        ui::ImageLoader::shared().clearCache();
    }
    // The configuration is a shared singleton; the reply limit and CA file changed by a test go
    // back to 8 MiB and none.
    void TearDown() override {
        ui::ImageLoader::shared().clearCache();
        auto& configuration = RazuzSDKConfigurationManager::shared();
        configuration.maximumReplySize = 8 * 1024 * 1024;
        configuration.certificateAuthorityFile.reset();
    }

    // Loads `url`; the bytes of the image it gave, or "none".
    std::string load(const std::string& url) {
        bool done = false;
        std::shared_ptr<ui::Image> image;
        // The pump waits up to 10 for the callback; a null image gives "none", which no test
        // picture equals.
        ui::ImageLoader::shared().load(url, [&](std::shared_ptr<ui::Image> loaded) {
            image = std::move(loaded);
            done = true;
        });
        EXPECT_TRUE(pump.runUntil([&] { return done; }, 10));
        return image ? image->data() : "none";
    }
};

TEST_F(ImageTransport, ImagesUseTheHostsCAFileAndReplyLimit) {
    auto identity = test::makeSelfSignedIdentity("IP:127.0.0.1");
    test::FakePlatformServer server(identity);
    const std::string picture = "\x89PNG-picture";
    server.route("GET", "/logo.png", FakeReply::text(200, picture, "image/png"));
    server.route("GET", "/big.png", FakeReply::text(200, std::string(4000, 'x'), "image/png"));

    EXPECT_EQ(load(server.baseURL() + "logo.png"), "none") << "an unknown CA is refused";
    // No request was recorded, so the refusal came before any HTTP request was sent.
    EXPECT_EQ(server.requests().size(), 0u);

    test::TemporaryFile authority(identity.certificatePEM);
    auto& configuration = RazuzSDKConfigurationManager::shared();
    configuration.certificateAuthorityFile = authority.path();
    // A limit of 1000 bytes lets the 12-byte picture through but not the 4000-byte one.
    configuration.maximumReplySize = 1000;
    EXPECT_EQ(load(server.baseURL() + "logo.png"), picture);
    EXPECT_EQ(load(server.baseURL() + "big.png"), "none") << "a picture over the reply limit is refused";
}

}  // namespace
}  // namespace zidedova
