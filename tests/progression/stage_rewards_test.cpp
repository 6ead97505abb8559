#include "progression/stage_rewards.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "support/commits.h"

namespace vx {
namespace {

using Cmd = std::function<void(const std::function<void()>& wayHome)>;

class StageRewardsTest : public ::testing::Test {
protected:
    int64_t held(CurrencyType t) { return CurrencyMgr::Instance().Get(t); }

    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(StageRewardsTest, AWonStagePaysByItsStageAndTheVideoMultipleInOneSave) {
    struct Case {
        int stage, multiple;
        int64_t jewels, keys;
    } cases[] = {
        {1, 1, 0, 0}, {4, 1, 0, 0},   {7, 1, 0, 0},    // the pick's stages: collecting pays nothing more
        {5, 1, 2, 1}, {10, 1, 4, 1},  {60, 1, 24, 1},  // a boss stage: two jewels for every five, and a key
        {1, 3, 3, 1},                                  // never three times nothing
        {7, 3, 6, 1}, {10, 3, 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " x" + std::to_string(c.multiple));
        s.reset();  // a fresh game per case: the key counter holds only three
        s = GameSession::forTests();
        const int64_t j = held(CurrencyType::Jewel), k = held(CurrencyType::BoxKey);
        const uint64_t before = test::commits(*s);
        const Reward r = StageRewards::CollectWin(c.stage, c.multiple, {});
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(held(CurrencyType::Jewel) - j, c.jewels);
        EXPECT_EQ(held(CurrencyType::BoxKey) - k, c.keys);
        EXPECT_EQ(r.amountOf(CurrencyType::Jewel), c.jewels);
        EXPECT_EQ(r.amountOf(CurrencyType::BoxKey), c.keys);
        EXPECT_EQ(test::commits(*s), before + (c.keys > 0 ? 1 : 0));
    }
}

TEST_F(StageRewardsTest, EachStageCommandRunsTheWayHomeFirstInsideItsOneSave) {
    const Prize gift{CurrencyType::Gold, 77};
    const struct {
        const char* name;
        Cmd run;
        CurrencyType type;
        int64_t paid;
    } cases[] = {
        {"won", [](auto& h) { StageRewards::CollectWin(10, 1, h); }, CurrencyType::Jewel, 4},
        {"video", [](auto& h) { StageRewards::CollectWin(10, 3, h); }, CurrencyType::Jewel, 12},
        {"lost", [gift](auto& h) { StageRewards::CollectDefeat(gift, h); }, CurrencyType::Gold, 77},
        {"left", [](auto& h) { StageRewards::Leave(h); }, CurrencyType::Gold, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int64_t before = held(c.type);
        const uint64_t commitsBefore = test::commits(*s);
        bool ranFirst = false;
        c.run([&] {
            ranFirst = held(c.type) == before && s->prefs().inBatch();
            s->prefs().setString("Key_WayHome", c.name);
        });
        EXPECT_TRUE(ranFirst);
        EXPECT_EQ(held(c.type) - before, c.paid);
        EXPECT_EQ(test::commits(*s), commitsBefore + 1);
        EXPECT_EQ(s->prefs().getString("Key_WayHome"), c.name);
    }
}

TEST_F(StageRewardsTest, TurnedCardsPayTheirPrizesTogether) {
    const int64_t j = held(CurrencyType::Jewel), k = held(CurrencyType::BoxKey);
    const uint64_t before = test::commits(*s);
    const Reward r = StageRewards::PayCards(
        {{CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 2}, {CurrencyType::BoxKey, 1}});
    EXPECT_EQ(r.paid.size(), 3u);
    EXPECT_EQ(held(CurrencyType::Jewel), j + 5);
    EXPECT_EQ(held(CurrencyType::BoxKey), k + 1);
    EXPECT_EQ(test::commits(*s), before + 1);
}

TEST(StageRewardsDefeat, TheGiftGoesByHowFarTheBarGot) {
    struct Case {
        float fill;
        int r;
        CurrencyType type;
        int64_t amount;
    } cases[] = {
        {0.5f, 99, CurrencyType::Gold, 77},  {0.6f, 79, CurrencyType::Jewel, 2},
        {0.6f, 80, CurrencyType::BoxKey, 1}, {0.8f, 80, CurrencyType::BoxKey, 1},
        {0.9f, 59, CurrencyType::Jewel, 2},  {0.9f, 60, CurrencyType::BoxKey, 1},
    };
    for (const Case& c : cases) {
        const Prize p = StageRewards::DefeatPrize(c.fill, c.r, 77);
        EXPECT_EQ(p.type, c.type) << c.fill << " " << c.r;
        EXPECT_EQ(p.amount, c.amount) << c.fill << " " << c.r;
    }
}

}  // namespace
}  // namespace vx
