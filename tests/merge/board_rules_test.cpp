/*
 * Checks the board's rules as plain functions on lists of ints, with no session or scene. The
 * lists use the board's own coding: positive for a plane's level, negative for a crate, 0 for an
 * empty slot. Most cases sit in tables that pair an input with its expected result, so a new rule
 * usually needs only a new row.
 */
#include "merge/board_rules.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

using board::TrashHint;
using K = TrashHint::Kind;

// `from` and `to` may lie outside the list, and `after` equals `before` wherever the outcome is
// None. `what` is printed when a row fails.
struct DropCase {
    const char* what;
    std::vector<int> before;
    int from, to;
    MergeMethods outcome;
    std::vector<int> after;
};

TEST(BoardRules, DropOutcomes) {
    const DropCase cases[] = {
        {"equal levels merge onto the target", {3, 3, 0, 0}, 0, 1, MergeMethods::Combie, {0, 4, 0, 0}},
        {"the top level merges from 39", {39, 39, 0, 0}, 1, 0, MergeMethods::Combie, {40, 0, 0, 0}},
        {"two top planes do not merge", {40, 40, 0, 0}, 0, 1, MergeMethods::None, {40, 40, 0, 0}},
        {"a top plane on a 39 swaps", {40, 39, 0, 0}, 0, 1, MergeMethods::Exchange, {39, 40, 0, 0}},
        {"different levels swap", {5, 2, 0, 0}, 0, 1, MergeMethods::Exchange, {2, 5, 0, 0}},
        {"an empty target is a move", {5, 0, 0, 0}, 0, 2, MergeMethods::Move, {0, 0, 5, 0}},
        {"the slot it came from", {5, 5, 0, 0}, 1, 1, MergeMethods::None, {5, 5, 0, 0}},
        {"onto a crate", {2, -2, 0, 0}, 0, 1, MergeMethods::None, {2, -2, 0, 0}},
        {"a crate is not dragged", {-2, 2, 0, 0}, 0, 1, MergeMethods::None, {-2, 2, 0, 0}},
        {"an empty slot is not dragged", {0, 2, 0, 0}, 0, 1, MergeMethods::None, {0, 2, 0, 0}},
        {"off the board", {2, 2}, 0, 5, MergeMethods::None, {2, 2}},
        {"a negative index", {2, 2}, -1, 0, MergeMethods::None, {2, 2}},
    };
    for (const DropCase& c : cases) {
        std::vector<int> list = c.before;
        // The outcome is asked for before the drop is applied, because applyDrop changes the list.
        // After {3, 3} has become {0, 4}, the same question would find an empty source slot.
        EXPECT_EQ(board::dropOutcome(list, c.from, c.to), c.outcome) << c.what;
        EXPECT_EQ(board::applyDrop(list, c.from, c.to), c.outcome) << c.what;
        EXPECT_EQ(list, c.after) << c.what;
    }
}

TEST(BoardRules, TwoRowsBelowNineSlotsThenRowsOfFour) {
    EXPECT_EQ(board::rowSizes(4), (std::vector<int>{2, 2}));
    // An odd count puts the extra slot in the first row. Past eight, rows fill up to four and the
    // last takes the rest, so 9 gives 4, 4, 1.
    EXPECT_EQ(board::rowSizes(5), (std::vector<int>{3, 2}));  // the fifth slot of a first level 3
    EXPECT_EQ(board::rowSizes(8), (std::vector<int>{4, 4}));
    EXPECT_EQ(board::rowSizes(9), (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(board::rowSizes(12), (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(board::rowSizes(1), (std::vector<int>{1}));
    EXPECT_TRUE(board::rowSizes(0).empty());
    EXPECT_TRUE(board::rowSizes(-3).empty());
}

TEST(BoardRules, TrashHintOnlyWhenStuck) {
    const struct {
        std::vector<int> list;
        TrashHint hint;
    } cases[] = {
        {{1, 2, 3, 4}, {K::Show, 0}},  // full, no pair: from the lowest
        {{4, 3, 1, 2}, {K::Show, 2}},        {{3, 2, 5, 2, 7}, {K::Hide, -1}},  // a pair of 2s
        {{3, 2, 1, 1}, {K::Hide, -1}},   // a second level-1 plane hides it
        {{3, 2, 0, 4}, {K::Hide, -1}},   // room left
        {{3, 2, -1, 4}, {K::Keep, -1}},  // a crate may still open into a pair
        {{6, 2, 9, 2, 8, 3}, {K::Hide, -1}}, {{5, 2, 8, 2, 9}, {K::Hide, -1}},
        {{9, 7, 7}, {K::Hide, -1}},          {{}, {K::Hide, -1}},
    };
    // The hint's number is a slot index, not a level: in {4, 3, 1, 2} the lowest plane is the 1 at
    // index 2. It is -1 whenever nothing is to be shown.
    for (const auto& c : cases) EXPECT_EQ(board::trashHint(c.list), c.hint);
}

TEST(BoardRules, BattleCreditIsOneCratePerFullFifteenSeconds) {
    // Only full fifteens count: 47 / 15 is 3.13 and gives 3, while 14.9 gives 0. A negative time
    // also gives 0.
    EXPECT_EQ(board::freeBoxCredit(47), 3);
    EXPECT_EQ(board::freeBoxCredit(45), 3);
    EXPECT_EQ(board::freeBoxCredit(14.9f), 0);
    EXPECT_EQ(board::freeBoxCredit(0), 0);
    EXPECT_EQ(board::freeBoxCredit(-30), 0);
    // A fifteenth of 1e30 is far beyond what an int can hold, so only a lower bound is checked,
    // not an exact count.
    EXPECT_GT(board::freeBoxCredit(1e30f), 12);  // more than a board can hold, without overflow
}

}  // namespace
}  // namespace vx
