#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/MainQueuePump.h"
#include "zidedova/ui-kit/Observable.h"

namespace zidedova {
namespace {

// A screen's first listener may hand over to another one as soon as it has
// seen the current value; the replaced listener must still finish its run.
TEST(ObservableBind, AListenerMayReplaceItselfWhileBindCallsIt) {
    test::MainQueuePump pump;
    Observable<int> count(7);
    std::vector<std::string> seen;
    const std::string tag(64, 'x');  // long enough to live on the heap inside the capture
    count.bind([&count, &seen, tag](int value) {
        count.setValueChanged([&seen](int later) { seen.push_back("later " + std::to_string(later)); });
        seen.push_back(tag.substr(0, 5) + " " + std::to_string(value));
    });
    count.setValue(8);
    pump.drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"xxxxx 7", "later 8"}));
}

}  // namespace
}  // namespace zidedova
