/*
 * Checks the record codec. A struct lists its JSON keys in a static keyTable of field and
 * defaulted bindings, and decodeText and encode walk that table. The decode cases fix the strict
 * rules: required keys must be present and non-null, numbers must be integral and in range for
 * their type, nothing is coerced from text or to bool, and unknown keys are ignored. A failure
 * reports a dotted path with array indices. Encoding writes absent optionals not at all, and
 * everything else in table order.
 */
#include <gtest/gtest.h>

#include "zidedova/platform/json/Codec.h"

using namespace zidedova;
using json::Json;

namespace {
// Tier binds name to the key tierName, so a member's C++ name and its JSON key can differ.
struct Tier {
    std::optional<double> amount;
    std::string name;
    static auto keyTable() {
        return std::tuple{json::field("amount", &Tier::amount), json::field("tierName", &Tier::name)};
    }
};

struct Reply {
    int64_t id = 0;
    std::optional<int32_t> count;
    std::optional<bool> active;
    std::vector<Tier> tiers;
    std::shared_ptr<Tier> best;
    std::optional<std::string> note;
    std::optional<Json> extra;
    static auto keyTable() {
        // id is a required int64_t. The optionals and the shared_ptr may be missing or null. tiers
        // is defaulted, so an absent or null array decodes as empty.
        return std::tuple{json::field("id", &Reply::id),         json::field("count", &Reply::count),
                          json::field("active", &Reply::active), json::defaulted("tiers", &Reply::tiers),
                          json::field("best", &Reply::best),     json::field("note", &Reply::note),
                          json::field("extra", &Reply::extra)};
    }
};
}  // namespace

TEST(RecordCodec, DecodesByTheStrictRules) {
    struct Case {
        const char* body;
        bool decodes;
        const char* errorPath;
    };
    // A double with no fraction counts as an integer if it fits. 2147483647.0 fits int32_t but
    // 2147483648.0 does not. -9223372036854775808.0 is exactly the smallest int64_t, while
    // 9223372036854775808.0 is one past the largest.
    const Case cases[] = {
        {R"({"id":1,"count":2,"active":true,"tiers":[{"amount":1.5,"tierName":"a"}],"best":{"tierName":"b"},"note":"x"})",
         true, ""},
        {R"({"id":1})", true, ""},
        {R"({"id":1,"count":null,"best":null,"tiers":null})", true, ""},
        {R"({"id":1,"unknown":{"deep":[1,2]}})", true, ""},
        {R"({"id":7.0})", true, ""},      // an integral double is an integer
        {R"({})", false, "id"},           // required key missing
        {R"({"id":null})", false, "id"},  // null fails a required field
        {R"({"id":"1"})", false, "id"},   // a number sent as text fails the record
        {R"({"id":1.5})", false, "id"},
        {R"({"id":1,"count":2147483647.0})", true, ""},  // the largest 32-bit integer, sent as a double
        {R"({"id":-9223372036854775808.0})", true, ""},
        {R"({"id":1,"count":3000000000})", false, "count"},  // out of the 32-bit range
        {R"({"id":1,"count":2147483648.0})", false, "count"},
        {R"({"id":9223372036854775808.0})", false, "id"},
        {R"({"id":1,"active":1})", false, "active"},  // no coercion to bool
        {R"({"id":1,"tiers":[{"tierName":"a"},{"amount":"2","tierName":"b"}]})", false, "tiers[1].amount"},
        {R"({"id":1,"tiers":[null]})", false, "tiers[0]"},
        {R"({"id":1,"best":{}})", false, "best.tierName"},
        {R"([])", false, ""},
        {R"(null)", false, ""},
        {R"(not json)", false, ""},
    };
    for (const auto& c : cases) {
        json::DecodeError error;
        auto reply = json::decodeText<Reply>(c.body, &error);
        EXPECT_EQ(reply.has_value(), c.decodes) << c.body;
        // The path is checked only for failures. It is empty when the body is not an object or not
        // JSON at all.
        if (!c.decodes) {
            EXPECT_EQ(error.path, c.errorPath) << c.body;
        }
    }
}

TEST(RecordCodec, ErrorDescriptionNamesThePathButNoValue) {
    json::DecodeError error;
    // A long digit string sent as text must fail, and the description must name the key and the
    // expected kind without echoing the value.
    EXPECT_FALSE(json::decodeText<Reply>(R"({"id":"4111111111111111"})", &error));
    EXPECT_NE(error.description().find("\"id\""), std::string::npos);
    EXPECT_NE(error.description().find("integer"), std::string::npos);
    EXPECT_EQ(error.description().find("4111"), std::string::npos);
}

TEST(RecordCodec, EncodesPresentFieldsInKeyOrder) {
    Reply reply;
    reply.id = 9;
    reply.active = false;
    reply.best = std::make_shared<Tier>(Tier{2.5, "gold"});
    // count, note and extra are absent and are left out. tiers is written even though it is empty,
    // and best becomes a nested object in Tier's own key order.
    EXPECT_EQ(json::encode(reply).dump(),
              R"({"id":9,"active":false,"tiers":[],"best":{"amount":2.5,"tierName":"gold"}})");

    // The encoded text must decode back, with the absent count still absent.
    auto decoded = json::decodeText<Reply>(json::encode(reply).dump());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->best->name, "gold");
    EXPECT_FALSE(decoded->count);
}

TEST(RecordCodec, AWholeNullBodyIsNoRecord) {
    // A null body fails both a plain record and a shared_ptr. Only std::optional accepts it, as an
    // empty optional.
    EXPECT_FALSE(json::decodeText<std::shared_ptr<Tier>>("null"));
    EXPECT_FALSE(json::decodeText<Tier>("null"));
    auto absent = json::decodeText<std::optional<Tier>>("null");
    ASSERT_TRUE(absent);
    EXPECT_FALSE(*absent);
}

TEST(RecordCodec, RefusesBodiesNestedTooDeeplyToHandle) {
    const auto nested = [](size_t depth) {
        // The outer object is one level, so depth - 1 brackets make the body exactly depth levels
        // deep. At kMaxNestingDepth it decodes; one level more fails.
        return R"({"id":1,"extra":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    auto deepest = json::decodeText<Reply>(nested(json::kMaxNestingDepth));
    ASSERT_TRUE(deepest);
    EXPECT_TRUE(deepest->extra->is_array());

    json::DecodeError error;
    EXPECT_FALSE(json::decodeText<Reply>(nested(json::kMaxNestingDepth + 1), &error));
    // Too much nesting is reported as invalid JSON, not as a field error.
    EXPECT_EQ(error.expected, "valid JSON");
    // Far beyond the limit: a copy of such a value would have exhausted the stack.
    EXPECT_FALSE(json::decodeText<Reply>(nested(200000)));
    // Brackets inside texts are not nesting.
    EXPECT_TRUE(json::decodeText<Reply>(R"({"id":1,"note":")" + std::string(5000, '[') + R"(\"["})"));
}
