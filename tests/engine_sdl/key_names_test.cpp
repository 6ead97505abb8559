// Key names as scenario scripts and key bindings write them.
#include <gtest/gtest.h>

#include "engine/input/input_event.h"

namespace eng {
namespace {

// Walks the enum by its integer values, so it relies on them being consecutive. A key placed after
// Num9 would not be visited unless the end of the loop moves. Unknown is part of the round trip
// too.
TEST(KeyNames, EveryKeyRoundTripsThroughItsName) {
    for (int i = static_cast<int>(Key::Unknown); i <= static_cast<int>(Key::Num9); ++i) {
        const Key k = static_cast<Key>(i);
        const auto back = keyFromName(keyName(k));
        ASSERT_TRUE(back.has_value()) << keyName(k);
        EXPECT_EQ(*back, k) << keyName(k);
    }
    EXPECT_EQ(keyName(Key::Escape), "Escape");
    EXPECT_EQ(keyName(Key::Q), "Q");
    EXPECT_EQ(keyName(Key::Num0), "0");
    EXPECT_EQ(keyName(static_cast<Key>(999)), "Unknown");
}

TEST(KeyNames, LooseSpellingsAreAcceptedAndNonsenseIsNot) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    for (const Case& c :
         {Case{"escape", Key::Escape}, Case{"ESC", Key::Escape}, Case{"back", Key::Escape},
          Case{"return", Key::Enter}, Case{"space", Key::Space}, Case{"q", Key::Q}, Case{"Num7", Key::Num7},
          Case{"7", Key::Num7}, Case{"", std::nullopt}, Case{"Num", std::nullopt}, Case{"NumX", std::nullopt},
          Case{"F5", std::nullopt}, Case{"Escape ", std::nullopt}, Case{"AA", std::nullopt}}) {
        // Text that names no key must give an empty optional, not Key::Unknown. Letter case is
        // ignored, but the whole text must match: the trailing space in "Escape " is enough to
        // refuse it.
        EXPECT_EQ(keyFromName(c.name), c.key) << '"' << c.name << '"';
    }
}

}  // namespace
}  // namespace eng
