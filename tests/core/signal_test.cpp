#include "core/signal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace vx {
namespace {

// Many subscribers leaving in any order (as fired bullets do): the rest still hear every notice, in the
// order they subscribed, and a subscriber that leaves during a notice is not called after it left.
TEST(Signal, SubscribersLeaveInAnyOrderAndTheRestKeepTheirOrder) {
    Signal<int> s;
    std::vector<int> heard;
    std::vector<Subscription> subs;
    for (int i = 0; i < 100; ++i) subs.push_back(s.subscribe([&heard, i](int) { heard.push_back(i); }));
    std::vector<int> kept;
    for (int i = 0; i < 100; ++i)
        if (i % 3 == 0 || i % 7 == 0) {
            subs[static_cast<size_t>(i)].reset();
        } else {
            kept.push_back(i);
        }
    EXPECT_EQ(s.size(), kept.size());
    s(1);
    EXPECT_EQ(heard, kept);
    // A subscriber that cancels a later one during the notice: the later one is not called.
    Subscription late;
    Subscription canceller = s.subscribe([&](int) { late.reset(); });
    late = s.subscribe([&](int) { heard.push_back(-1); });
    subs[97].reset();
    heard.clear();
    s(2);
    std::vector<int> want;
    for (int i : kept)
        if (i != 97) want.push_back(i);
    EXPECT_EQ(heard, want);
    // New subscribers after a compaction still come last.
    for (auto& sub : subs) sub.reset();
    auto last = s.subscribe([&](int) { heard.push_back(1000); });
    heard.clear();
    s(4);
    EXPECT_EQ(heard, (std::vector<int>{1000}));
    EXPECT_EQ(s.size(), 2u);
}

}  // namespace
}  // namespace vx
