/*
 * Tests the cart-details source that feeds the checkout. Each test gets its own temporary
 * directory, set as the framework bundle path, and may write a sample cart file into it. TearDown
 * clears the path, resets shared state and removes the directory. With `isMock` set,
 * `makeCartDetailsAPI` returns a source that reads that file and completes before
 * `fetchCartDetails` returns. `MockCartDetailsAPIViewModel` completes exactly once for each faulty
 * file. The live source answers with an error on a later main-queue turn. Every completion is
 * counted in an `Outcome`, so draining the pump afterwards would expose a second call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/MainQueuePump.h"
#include "zidedova/checkout/cart/CartDetailsAPI.h"
#include "zidedova/platform/foundation/Bundle.h"
#include "zidedova/platform/foundation/SharedState.h"
#include "zidedova/records/launch/SDKInitializeModel.h"

using namespace zidedova;

namespace {

// A bundle directory of the test's own, holding the sample cart it is given.
class CartSource : public ::testing::Test {
protected:
    void SetUp() override {
        // The name joins the run's random seed and the test's name, so each test reads only the
        // cart file it wrote itself.
        dir = std::filesystem::temp_directory_path() /
              ("cart-source-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // From here on, bundle lookups resolve into this test's directory, so `mockCartList.json`
        // is found there.
        foundation::Bundle::setFrameworkPath(dir.string());
    }
    void TearDown() override {
        foundation::Bundle::setFrameworkPath("");
        resetSharedState();
        std::filesystem::remove_all(dir);
    }
    // The temporary `ofstream` is destroyed at the end of the statement, which flushes and closes
    // the file before any fetch reads it.
    void writeCart(const std::string& text) { std::ofstream(dir / "mockCartList.json") << text; }

    // `calls` lets a test require exactly one completion, while `lines` and `error` keep the
    // values from the last one.
    struct Outcome {
        int calls = 0;
        std::optional<std::vector<CartItems>> lines;
        std::shared_ptr<RazuzError> error;
    };
    // The completion captures the `Outcome` by reference, so every test keeps its `Outcome` alive
    // until the pump has been drained.
    CartDetailsAPI::Completion recordInto(Outcome& outcome) {
        return [&outcome](auto lines, auto error) {
            ++outcome.calls;
            outcome.lines = std::move(lines);
            outcome.error = std::move(error);
        };
    }

    test::MainQueuePump pump;
    std::filesystem::path dir;
};

TEST_F(CartSource, SampleCartIsReadFromTheBundleAtOnce) {
    writeCart(R"({"id":1,"cartList":[{"id":7,"productTitle":"Shirt","price":250.5,"quantity":2},
                                     {"id":8,"productTitle":"Bag"}]})");
    SDKInitializeModel::shared().isMock = true;
    auto source = makeCartDetailsAPI();
    Outcome outcome;
    source->fetchCartDetails(recordInto(outcome));
    // The completion already ran inside `fetchCartDetails`, because the mock flag was set just
    // before the source was made.
    ASSERT_EQ(outcome.calls, 1);  // before it returned
    ASSERT_TRUE(outcome.lines);
    ASSERT_EQ(outcome.lines->size(), 2u);
    EXPECT_EQ((*outcome.lines)[0].productTitle, "Shirt");
    EXPECT_EQ((*outcome.lines)[1].id, 8);
    EXPECT_FALSE(outcome.error);
    // Draining shows that nothing else was queued to complete a second time.
    pump.drain();
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(CartSource, SampleCartProblemsCompleteOnce) {
    struct Case {
        const char* label;
        std::optional<std::string> file;
        bool failed;
    };
    // A cart object without `cartList` completes with neither lines nor an error. A missing file,
    // a file that is not JSON, or a `cartList` of the wrong kind fail with code 102.
    const Case cases[] = {
        {"no cart lines", R"({"id":1,"customerName":"Sample"})", false},
        {"missing file", std::nullopt, true},
        {"not JSON", "cart", true},
        {"wrong kind", R"({"cartList":{"id":1}})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // This removes the previous case's file so the "missing file" case truly has none.
        // `remove` on an absent path just returns false.
        std::filesystem::remove(dir / "mockCartList.json");
        if (c.file) writeCart(*c.file);
        Outcome outcome;
        // The mock view model is built directly, so these cases do not depend on the `isMock`
        // flag.
        MockCartDetailsAPIViewModel().fetchCartDetails(recordInto(outcome));
        pump.drain();
        ASSERT_EQ(outcome.calls, 1);
        EXPECT_FALSE(outcome.lines);
        EXPECT_EQ(static_cast<bool>(outcome.error), c.failed);
        if (c.failed) {
            EXPECT_EQ(outcome.error->errorCode, 102);
            EXPECT_EQ(outcome.error->message, "Response could not be parsed");
        }
    }
}

TEST_F(CartSource, LiveCartSaysItIsNotAvailable) {
    auto source = makeCartDetailsAPI();
    // With the mock flag left unset, the factory hands back the live view model.
    ASSERT_TRUE(dynamic_cast<CartDetailsAPIViewModel*>(source.get()));
    Outcome outcome;
    source->fetchCartDetails(recordInto(outcome));
    EXPECT_EQ(outcome.calls, 0);  // on a later turn of the main queue
    pump.drain();
    ASSERT_EQ(outcome.calls, 1);
    EXPECT_FALSE(outcome.lines);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message, "Cart details are not available");
}

}  // namespace
