// What every service does with a completed call: the error, else the record, else 102.

#include <gtest/gtest.h>

#include "zidedova/core/ApiManager.h"
#include "zidedova/platform/foundation/Console.h"
#include "zidedova/platform/json/Codec.h"

namespace zidedova {
namespace {

struct Charge {
    std::string referenceNumber;
    std::optional<double> amount;
    static auto keyTable() {
        return std::tuple{json::field("referenceNumber", &Charge::referenceNumber),
                          json::field("amount", &Charge::amount)};
    }
};

TEST(ReplyDecoding, ErrorElseRecordElseUnreadable) {
    auto serverError = std::make_shared<RazuzError>(401, "Expired", std::nullopt);
    auto passedOn = ApiManager::decodeReply<Charge>(std::string(R"({"referenceNumber":"1"})"), serverError);
    EXPECT_EQ(passedOn.error, serverError);
    EXPECT_FALSE(passedOn.record);

    auto decoded = ApiManager::decodeReply<Charge>(std::string(R"({"referenceNumber":"963","amount":5})"), nullptr);
    ASSERT_TRUE(decoded.record);
    EXPECT_EQ(decoded.record->referenceNumber, "963");
    EXPECT_FALSE(decoded.error);

    for (std::optional<std::string> bytes :
         {std::optional<std::string>(), std::optional<std::string>("null"),
          std::optional<std::string>(R"({"amount":"secret-ish"})"), std::optional<std::string>("<html>")}) {
        console::Capture capture;
        auto failed = ApiManager::decodeReply<Charge>(bytes, nullptr, true);
        EXPECT_FALSE(failed.record);
        ASSERT_TRUE(failed.error);
        EXPECT_EQ(failed.error->errorCode, 102);
        EXPECT_EQ(failed.error->message, "Response could not be parsed");
        EXPECT_FALSE(failed.error->networkError);
        // Only an undecodable body is worth a line, and it names no value of the body.
        EXPECT_EQ(capture.lines().size(), bytes ? 1u : 0u);
        EXPECT_FALSE(capture.contains("secret-ish"));
    }
}

}  // namespace
}  // namespace zidedova
