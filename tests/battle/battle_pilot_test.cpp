// The pilot on its own, on made-up fields: it slides out of the way of a virus that would touch the
// craft, keeps the craft in its box, sits under the nearest virus to shoot it, and replays a seed.
#include "battle/battle_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/battle_types.h"

namespace vx {
namespace {

constexpr float kDt = 1.f / 50;

float gapOf(const BattlePilot::Virus& v, eng::Vec3 craft) {
    return std::hypot(v.pos.x - craft.x, v.pos.y - craft.y) - v.radius - BattlePilot::kCraftReach;
}

// Flies `seconds` with the viruses drifting in straight lines; answers the closest any came to the craft.
float flyAmong(BattlePilot& pilot, eng::Vec3 craft, std::vector<BattlePilot::Virus> viruses, float seconds,
               eng::Vec3* end = nullptr) {
    float closest = 1e9f;
    for (float t = 0; t < seconds; t += kDt) {
        craft = pilot.steer({craft, viruses}, kDt);
        for (auto& v : viruses) {
            v.pos = v.pos + v.vel * kDt;
            closest = std::min(closest, gapOf(v, craft));
        }
    }
    if (end) *end = craft;
    return closest;
}

struct DodgeCase {
    std::string name;
    eng::Vec3 craft;
    std::vector<BattlePilot::Virus> viruses;
};

TEST(BattlePilot, SlidesOutOfTheWayOfVirusesThatWouldTouchTheCraft) {
    const std::vector<DodgeCase> cases = {
        {"one falling straight onto the craft", {0, -15, 0}, {{{0, -8, 0}, {0, -4, 0}, 0.8f}}},
        {"a fast one slightly to the left", {0, -15, 0}, {{{-0.5f, -6, 0}, {0, -8, 0}, 1.f}}},
        {"one coming in sideways at craft height", {0, -15, 0}, {{{-7, -15, 0}, {6, 0, 0}, 0.8f}}},
        {"the craft pinned at the right wall", {6.8f, -15, 0}, {{{6.5f, -9, 0}, {0, -5, 0}, 1.2f}}},
        {"a pair closing in from both sides",
         {0, -15, 0},
         {{{-3, -9, 0}, {1.5f, -3, 0}, 0.9f}, {{3, -9, 0}, {-1.5f, -3, 0}, 0.9f}}},
        {"a wall of three with one gap",
         {0, -15, 0},
         {{{-4, -7, 0}, {0, -3, 0}, 1.f}, {{0, -7, 0}, {0, -3, 0}, 1.f}, {{4, -7, 0}, {0, -3, 0}, 1.f}}},
    };
    for (const DodgeCase& c : cases) {
        // Each virus really is on course for the craft where it stands (or passes within reach).
        BattlePilot pilot(3);
        EXPECT_GT(flyAmong(pilot, c.craft, c.viruses, 4.f), 0.f) << c.name;
    }
}

TEST(BattlePilot, KeepsTheCraftInsideItsBoxAndSlidesNoFasterThanAFinger) {
    BattlePilot pilot(5);
    // Viruses sweeping the field push the craft toward the edges; wherever it goes, it stays inside.
    std::vector<BattlePilot::Virus> viruses = {
        {{-2, -10, 0}, {-3, -3, 0}, 1.f}, {{2, -10, 0}, {3, -3, 0}, 1.f}, {{0, -19, 0}, {0, 2, 0}, 1.f}};
    eng::Vec3 craft{6.5f, -18.5f, 0};
    for (int i = 0; i < 300; ++i) {
        const eng::Vec3 next = pilot.steer({craft, viruses}, kDt);
        EXPECT_LE(std::hypot(next.x - craft.x, next.y - craft.y), BattlePilot::kFingerSpeed * kDt + 1e-4f)
            << i;
        craft = next;
        for (auto& v : viruses) v.pos = v.pos + v.vel * kDt;
        ASSERT_GE(craft.x, BattlePilot::kMinX - 1e-4f) << i;
        ASSERT_LE(craft.x, BattlePilot::kMaxX + 1e-4f) << i;
        ASSERT_GE(craft.y, BattlePilot::kMinY - 1e-4f) << i;
        ASSERT_LE(craft.y, std::max(BattlePilot::kMaxY, -18.5f) + 1e-4f) << i;
    }
}

TEST(BattlePilot, SitsUnderTheNearestVirusAboveTheCraft) {
    struct Case {
        float nearX, farX;
    };
    for (Case c : {Case{4.f, -4.f}, Case{-5.f, 3.f}, Case{1.5f, -1.5f}}) {
        BattlePilot pilot(7);
        // The nearer one drifts slowly; the pilot leads it by the bullet's flight.
        const std::vector<BattlePilot::Virus> viruses = {{{c.nearX, 2, 0}, {0, -0.5f, 0}, 0.8f},
                                                         {{c.farX, 9, 0}, {0, -0.5f, 0}, 0.8f}};
        eng::Vec3 end;
        flyAmong(pilot, {0, -15, 0}, viruses, 1.5f, &end);
        EXPECT_NEAR(end.x, c.nearX, 0.6f) << c.nearX;
    }
}

// Flies with the viruses drifting in straight lines and the boxes turned by the side walls; answers whether a
// box came within the pick distance of the craft (as the battle picks it), and the closest any virus came.
bool catchesABox(BattlePilot& pilot, eng::Vec3 craft, std::vector<BattlePilot::Virus> viruses,
                 std::vector<BattlePilot::Box> boxes, float seconds, float* closest = nullptr) {
    float near = 1e9f;
    for (float t = 0; t < seconds; t += kDt) {
        craft = pilot.steer({craft, viruses, boxes}, kDt);
        for (auto& v : viruses) {
            v.pos = v.pos + v.vel * kDt;
            near = std::min(near, gapOf(v, craft));
        }
        for (auto& b : boxes) {
            b.pos = b.pos + b.vel * kDt;
            // The side walls turn a box back.
            if (std::fabs(b.pos.x) > BattleField::wallX) b.vel.x = -b.vel.x;
            if (std::hypot(b.pos.x - craft.x, b.pos.y - craft.y) < 0.5f) {
                if (closest) *closest = near;
                return true;
            }
        }
    }
    if (closest) *closest = near;
    return false;
}

TEST(BattlePilot, CatchesAFallingBoxWhenNoVirusIsInTheWay) {
    struct Case {
        std::string name;
        eng::Vec3 craft;
        BattlePilot::Box box;
    };
    const std::vector<Case> cases = {
        {"straight above, drifting right", {0, -15, 0}, {{-2, 4, 0}, {1.2f, -3, 0}}},
        {"across the field, drifting left", {-5, -15, 0}, {{5, 6, 0}, {-1.5f, -3, 0}}},
        {"already low beside the craft", {0, -15, 0}, {{4, -13, 0}, {0.4f, -3, 0}}},
        {"bouncing off the right wall on the way down", {0, -15, 0}, {{7, 2, 0}, {1.5f, -3, 0}}},
    };
    for (const Case& c : cases) {
        BattlePilot pilot(11);
        EXPECT_TRUE(catchesABox(pilot, c.craft, {}, {c.box}, 8.f)) << c.name;
    }
}

TEST(BattlePilot, LeavesABoxWhoseWayIsBlockedByAVirus) {
    // The box falls past a virus that sits on its line down and drifts along with it: going for the box
    // means flying into the virus, so the pilot keeps away and lets the box fall.
    BattlePilot pilot(13);
    const std::vector<BattlePilot::Virus> guard = {{{3, -11, 0}, {0, -3, 0}, 1.f}};
    float closest = 0;
    EXPECT_FALSE(catchesABox(pilot, {-3, -15, 0}, guard, {{{3, -9, 0}, {0, -3, 0}}}, 3.f, &closest));
    EXPECT_GT(closest, 0.f);
    // The same box alone is caught: the virus is what held the pilot back.
    BattlePilot free(13);
    EXPECT_TRUE(catchesABox(free, {-3, -15, 0}, {}, {{{3, -9, 0}, {0, -3, 0}}}, 3.f));
}

TEST(BattlePilot, OneSeedFliesOneFlight) {
    const std::vector<BattlePilot::Virus> viruses = {{{-1, -5, 0}, {0.4f, -3, 0}, 1.f},
                                                     {{1, 0, 0}, {-0.5f, -2, 0}, 1.f}};
    auto flight = [&](uint64_t seed) {
        BattlePilot pilot(seed);
        std::vector<float> xs;
        eng::Vec3 craft{0, -15, 0};
        for (int i = 0; i < 100; ++i) xs.push_back((craft = pilot.steer({craft, viruses}, kDt)).x);
        return xs;
    };
    EXPECT_EQ(flight(21), flight(21));
}

TEST(BattlePilot, ScreenPointsAreWhereTheCameraShowsTheField) {
    // A finger at the pilot's screen point is over that point of the field, all over the craft's box.
    for (eng::Vec3 w :
         {eng::Vec3{0, -14, 0}, eng::Vec3{-6.8f, -19, 0}, eng::Vec3{6.8f, -8, 0}, eng::Vec3{3, 5, 0}}) {
        const eng::Vec2 p = BattlePilot::toScreen(w);
        const eng::Vec3 back = BattleField::screenToWorld(p.x, p.y);
        EXPECT_NEAR(back.x, w.x, 1e-3) << w.x << " " << w.y;
        EXPECT_NEAR(back.y, w.y, 1e-3) << w.x << " " << w.y;
    }
}

}  // namespace
}  // namespace vx
