#include "progression/draw_card_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "support/commits.h"

namespace vx {
namespace {

using DrawCardType = DrawCardMgr::DrawCardType;

// ---- Nine boxes ----

TEST(NineBoxLevel, IsTheLastMultipleOfFiveBelowTheStageAndAtLeastFive) {
    // The multiple lies strictly below the stage: 10 gives 5, and only 11 gives 10. Stages up to
    // 5, zero and negative ones included, are held at 5.
    struct Case {
        int stage, level;
    };
    for (Case c : {Case{1, 5}, Case{6, 5}, Case{10, 5}, Case{11, 10}, Case{15, 10}, Case{16, 15},
                   Case{23, 20}, Case{26, 25}, Case{101, 100}, Case{0, 5}, Case{-7, 5}})
        EXPECT_EQ(DrawCardMgr::NineCardLevel(c.stage), c.level) << "stage " << c.stage;
}

TEST(NineBoxTopGroup, FollowsTheTenFiftyFortySplitOfThePercentDraw) {
    // r runs from 0 to 99, and start is the index of the first of three neighbouring openings. So
    // 0 to 9 gives openings 0 to 2, 10 to 59 gives 3 to 5, and 60 to 99 gives 6 to 8.
    struct Case {
        int r, start;
    };
    for (Case c : {Case{0, 0}, Case{9, 0}, Case{10, 3}, Case{59, 3}, Case{60, 6}, Case{99, 6}})
        EXPECT_EQ(DrawCardMgr::TopGroupStart(c.r), c.start) << "r " << c.r;
}

// Every list, whatever the seed: nine gem prizes, exactly one of them the top prize at the opening it
// names, the others within the ordinary range.
TEST(NineBoxList, HoldsOneTopPrizeAndOrdinaryPrizesInTheirRange) {
    struct Case {
        int level, low, high;  // ordinary prizes lie in low..high
    };
    // The ordinary range starts at a fifth of the level and spans three amounts: level 20 gives 4
    // to 6, level 100 gives 20 to 22. The top prize is the level itself and lies above that range.
    for (Case c : {Case{5, 1, 3}, Case{10, 2, 4}, Case{20, 4, 6}, Case{100, 20, 22}}) {
        std::set<int64_t> seen;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            eng::Random rng(seed);
            int top = -1;
            const std::vector<CardInfo> list = DrawCardMgr::NineCardData(c.level, top, rng);
            ASSERT_EQ(list.size(), 9u);
            // These stop the test before top is used as an index.
            ASSERT_GE(top, 0);
            ASSERT_LT(top, 9);
            for (int i = 0; i < 9; ++i) {
                const CardInfo& card = list[static_cast<size_t>(i)];
                EXPECT_EQ(card.currencyType, CurrencyType::Jewel);
                if (i == top) {
                    EXPECT_EQ(card.number, c.level);
                } else {
                    EXPECT_GE(card.number, c.low) << "level " << c.level << " seed " << seed;
                    EXPECT_LE(card.number, c.high) << "level " << c.level << " seed " << seed;
                    // Amounts are gathered over all 200 seeds, 1600 ordinary prizes for each
                    // level, so an amount that never shows up points to a range drawn too narrow.
                    seen.insert(card.number);
                }
            }
        }
        // Every ordinary amount of the range turns up.
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << "level " << c.level;
    }
}

TEST(NineBoxList, PutsTheTopPrizeInItsGroupAsOftenAsTheOddsSay) {
    constexpr int kDraws = 30000;
    eng::Random rng(7);
    std::array<int, 9> at{};
    for (int i = 0; i < kDraws; ++i) {
        int top = -1;
        DrawCardMgr::NineCardData(5, top, rng);
        ++at[static_cast<size_t>(top)];
    }
    for (int group = 0; group < 3; ++group) {
        // A group's percentage is shared by its three openings: 50 percent means about 0.167 for
        // each. The tolerances are several times the spread expected from 30000 draws.
        const double share = DrawCardMgr::randomNumber[static_cast<size_t>(group)] / 100.0;
        int inGroup = 0;
        for (int k = 0; k < 3; ++k) {
            const int n = at[static_cast<size_t>(group * 3 + k)];
            inGroup += n;
            // Within its group each opening is equally likely.
            EXPECT_NEAR(n / double(kDraws), share / 3, 0.012) << "opening " << group * 3 + k;
        }
        EXPECT_NEAR(inGroup / double(kDraws), share, 0.015) << "group " << group;
    }
}

TEST(NineBoxList, BelowTheSmallestLevelIsDrawnAtFiveAndSaysSo) {
    // The draw uses its own rng; the session is here because its log receives the message looked
    // for below.
    auto s = GameSession::forTests();
    eng::Random rng(3);
    int top = -1;
    const std::vector<CardInfo> list = DrawCardMgr::NineCardData(1, top, rng);
    ASSERT_EQ(list.size(), 9u);
    // Level 1 was asked for, yet the top prize is 5, the smallest level.
    EXPECT_EQ(list[static_cast<size_t>(top)].number, 5);
    for (const CardInfo& c : list) EXPECT_GE(c.number, 1);
    bool told = false;
    for (const auto& line : s->recentLog) told = told || line.find("below 5") != std::string::npos;
    EXPECT_TRUE(told);
}

// ---- Three cards ----

std::multiset<std::pair<int, int64_t>> asSet(const std::vector<CardInfo>& list) {
    // A multiset ignores the order of the cards but still counts two equal cards as two.
    std::multiset<std::pair<int, int64_t>> out;
    for (const CardInfo& c : list) out.insert({static_cast<int>(c.currencyType), c.number});
    return out;
}

TEST(ThreeCardPick, GivesTheSetOfTheStageInAnyOrder) {
    const std::vector<CardInfo> jewels{
        {CurrencyType::Jewel, 4}, {CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 2}};
    const std::vector<CardInfo> withKey{
        {CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 2}, {CurrencyType::BoxKey, 1}};
    struct Case {
        int cleared;
        const std::vector<CardInfo>* want;  // null: no pick
    };
    // In these cases 3, 8 and 13 give the set with the key, multiples of five give no pick, and
    // the other positive stages give three gem prizes. Zero and negative stages also give an empty
    // list.
    for (Case c : {Case{1, &jewels}, Case{2, &jewels}, Case{3, &withKey}, Case{4, &jewels}, Case{5, nullptr},
                   Case{8, &withKey}, Case{10, nullptr}, Case{13, &withKey}, Case{99, &jewels},
                   Case{0, nullptr}, Case{-3, nullptr}}) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            eng::Random rng(seed);
            const std::vector<CardInfo> got = DrawCardMgr::ThreeCardData(c.cleared, rng);
            if (!c.want)
                EXPECT_TRUE(got.empty()) << "stage " << c.cleared;
            else
                EXPECT_EQ(asSet(got), asSet(*c.want)) << "stage " << c.cleared;
        }
    }
}

TEST(ThreeCardPick, EveryOrderIsEquallyLikely) {
    constexpr int kDraws = 12000;
    eng::Random rng(11);
    std::map<std::vector<int64_t>, int> orders;
    // Stage 1 deals the different amounts 4, 3 and 2, so the amounts alone identify the order.
    for (int i = 0; i < kDraws; ++i) {
        std::vector<int64_t> order;
        for (const CardInfo& c : DrawCardMgr::ThreeCardData(1, rng)) order.push_back(c.number);
        ++orders[order];
    }
    // The map holds only orders that were drawn, so six entries mean that each possible one
    // occurred. Each should take about 2000 of the 12000 draws, give or take 240.
    ASSERT_EQ(orders.size(), 6u);
    for (const auto& [order, n] : orders) EXPECT_NEAR(n / double(kDraws), 1.0 / 6, 0.02);
}

// ---- Through the manager ----

TEST(DrawCardMgrTest, DrawsFromTheSessionsSeededSource) {
    // A recorded run repeats: the same seed gives the same boxes.
    auto draw = [](uint64_t seed) {
        // The session lives only inside the lambda, so the second call starts a new one from the
        // same seed and does not continue the first one's random sequence.
        auto s = GameSession::forTests(seed);
        int top = -1;
        std::vector<CardInfo> list = DrawCardMgr::Instance().GetDrawCardData(DrawCardType::NineCard, 20, top);
        EXPECT_EQ(list.at(static_cast<size_t>(top)).number, 20);
        return std::make_pair(list, top);
    };
    EXPECT_EQ(draw(5), draw(5));

    auto s = GameSession::forTests();
    // Starting at 42 shows that a three-card draw writes 0 here and does not leave the argument
    // alone.
    int unused = 42;
    const std::vector<CardInfo> three =
        DrawCardMgr::Instance().GetDrawCardData(DrawCardType::ThreeCard, 3, unused);
    EXPECT_EQ(unused, 0);
    EXPECT_EQ(asSet(three),
              asSet({{CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 2}, {CurrencyType::BoxKey, 1}}));
}

// ---- Opening boxes ----

TEST(NineBoxOpening, EachKeyOpensTheNextPrizeInOneSaveUntilTheKeysOrTheBoxesRunOut) {
    auto s = GameSession::forTests();
    CurrencyMgr& money = CurrencyMgr::Instance();
    DrawCardMgr& draw = DrawCardMgr::Instance();
    const std::vector<CardInfo> prizes = {
        {CurrencyType::Jewel, 2}, {CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 10}};
    money.AddCurrency(CurrencyType::BoxKey, 2);
    struct Step {
        int opened;
        Refusal refusal;
        int64_t gems, keys;  // held after it
        bool highest;
    } steps[] = {
        {0, Refusal::None, 2, 1, false},
        {1, Refusal::None, 5, 0, false},
        {2, Refusal::NotEnough, 5, 0, false},  // no key: the box stays shut
    };
    for (const Step& st : steps) {
        SCOPED_TRACE("opened " + std::to_string(st.opened));
        const uint64_t before = test::commits(*s);
        const BoxOpening box = draw.OpenBox(prizes, st.opened, 2);
        EXPECT_EQ(box.refusal, st.refusal);
        EXPECT_EQ(box.isHighest, st.highest);
        EXPECT_EQ(money.GetJewel(), st.gems);
        EXPECT_EQ(money.GetBoxKey(), st.keys);
        EXPECT_EQ(test::commits(*s), before + (box.ok() ? 1 : 0));
    }

    // A video's keys, in one save, open the top prize; after the last box there is nothing to open.
    uint64_t before = test::commits(*s);
    EXPECT_EQ(draw.VideoKeys().amountOf(CurrencyType::BoxKey), DrawCardMgr::kVideoKeys);
    EXPECT_EQ(money.GetBoxKey(), DrawCardMgr::kVideoKeys);
    EXPECT_EQ(test::commits(*s), before + 1);
    const BoxOpening top = draw.OpenBox(prizes, 2, 2);
    EXPECT_TRUE(top.isHighest);
    EXPECT_EQ(top.prize, (CardInfo{CurrencyType::Jewel, 10}));
    EXPECT_EQ(money.GetJewel(), 15);
    before = test::commits(*s);
    EXPECT_EQ(draw.OpenBox(prizes, 3, 2).refusal, Refusal::NotReady);
    EXPECT_EQ(money.GetBoxKey(), DrawCardMgr::kVideoKeys - 1);
    EXPECT_EQ(test::commits(*s), before);
}

}  // namespace
}  // namespace vx
