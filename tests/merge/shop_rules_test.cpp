#include "merge/shop_rules.h"

#include <gtest/gtest.h>

namespace vx::shop {
namespace {

TEST(ShopRules, OnlyAReadyVideoSellsForAVideo) {
    EXPECT_EQ(CardSaleKind(BuyPlaneType::Vedio, true), BuyPlaneType::Vedio);
    EXPECT_EQ(CardSaleKind(BuyPlaneType::Vedio, false), BuyPlaneType::Gold);
    for (BuyPlaneType t :
         {BuyPlaneType::Gold, BuyPlaneType::Jewel, BuyPlaneType::NotBuy, BuyPlaneType::NotUnLock})
        EXPECT_EQ(CardSaleKind(t, false), t);
}

TEST(ShopRules, GridPlacementFollowsTheHighestLevel) {
    EXPECT_EQ(GridHeight(40), 13 * 283 + 283);
    // Up to level 7 the grid shows its top; the top level shows its foot.
    EXPECT_FLOAT_EQ(GridScrollTop(7, 40, 860), 0);
    EXPECT_FLOAT_EQ(GridScrollTop(40, 40, 860), GridHeight(40) - 860);
    float last = -1;
    for (int u = 8; u <= 40; ++u) {
        const float top = GridScrollTop(u, 40, 860);
        EXPECT_GE(top, last) << u;
        last = top;
    }
    EXPECT_EQ(GridY(20, 40), ((20 - 20) * 283 - 2264) / 3);
}

TEST(ShopRules, PagerPositionsAndNearestPage) {
    const std::vector<float> p = PagePositions(42);
    ASSERT_EQ(p.size(), 42u);
    EXPECT_FLOAT_EQ(p.front(), 0.0185f);
    EXPECT_FLOAT_EQ(p.back(), 1.f);
    for (size_t i = 1; i < p.size(); ++i) EXPECT_GE(p[i], p[i - 1]) << i;
    // Past the right end the last page (40) is chosen, never the end entry.
    EXPECT_EQ(NearestPage(p, 1.f), 40);
    EXPECT_EQ(NearestPage(p, 0.f), 0);
    // A tie goes to the lower page.
    const std::vector<float> two{0.f, 0.5f, 1.f};
    EXPECT_EQ(NearestPage(two, 0.25f), 0);
    EXPECT_EQ(NearestPage({}, 0.3f), -1);
}

}  // namespace
}  // namespace vx::shop
