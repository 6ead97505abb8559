// What stays painted: a budget in bytes over the pictures, least recently asked for first out, never one
// asked for in the current frame; sets of pictures of which only a few stay; names that share a picture.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/render/sprite_registry.h"

namespace eng {
namespace {

constexpr size_t kPictureBytes = 16 * 16 * 4;

// A 16 x 16 picture whose pixels depend on its name, counting its paintings.
struct Painted {
    std::map<std::string, int> paints;
    SpriteRegistry::Painter painter(const std::string& name) {
        return [this, name] {
            ++paints[name];
            Bitmap b;
            b.width = b.height = 16;
            for (int i = 0; i < 256; ++i)
                b.pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 131 + name.size() * 7919));
            return b;
        };
    }
};

TEST(SpriteBudget, TheLeastRecentlyUsedGoesAndIsRepaintedToTheSamePixels) {
    Painted p;
    SpriteRegistry r;
    r.setBudget(3 * kPictureBytes);
    for (const char* n : {"a", "bb", "ccc", "dddd"}) r.add(n, p.painter(n), false);
    const Bitmap first = *r.get("a");
    r.beginFrame();
    r.get("bb");
    r.beginFrame();
    r.get("ccc");
    r.beginFrame();
    r.get("a");  // "a" used again: "bb" is now the oldest
    r.beginFrame();
    r.get("dddd");
    EXPECT_EQ(r.residentBytes(), 3 * kPictureBytes);
    EXPECT_EQ(r.droppedCount(), 1);
    r.beginFrame();
    EXPECT_EQ(r.get("a")->pixels, first.pixels);
    EXPECT_EQ(p.paints["a"], 1);  // kept: used more recently than "bb"
    const Bitmap again = *r.get("bb");
    EXPECT_EQ(p.paints["bb"], 2);
    Painted fresh;
    EXPECT_EQ(again.pixels, fresh.painter("bb")().pixels);
}

TEST(SpriteBudget, WhatTheCurrentFrameAsksForIsNeverDropped) {
    Painted p;
    SpriteRegistry r;
    r.setBudget(2 * kPictureBytes);
    std::map<std::string, const Bitmap*> got;
    for (const char* n : {"a", "bb", "ccc", "dddd"}) {
        r.add(n, p.painter(n), false);
        got[n] = r.get(n);
    }
    // One frame drew all four: over the budget until the next frame, every pointer still good.
    EXPECT_EQ(r.residentBytes(), 4 * kPictureBytes);
    EXPECT_EQ(r.droppedCount(), 0);
    for (const auto& [name, b] : got) EXPECT_EQ(b->pixels.size(), 256u) << name;
    // The next frame draws "a" again and paints a fifth: "a" stays, the oldest others go.
    r.beginFrame();
    r.use("a");
    r.add("eeeee", p.painter("eeeee"), false);
    r.get("eeeee");
    EXPECT_EQ(r.residentBytes(), 2 * kPictureBytes);
    r.get("a");
    EXPECT_EQ(p.paints["a"], 1);
}

TEST(SpriteBudget, OnlyTheSetsLimitedAreKeptAndTheirDroppedPicturesAreNamed) {
    Painted p;
    SpriteRegistry r;
    std::map<int, std::vector<uint32_t>> ids;
    for (int level = 1; level <= 4; ++level)
        for (int step = 0; step < 3; ++step) {
            const std::string n = "stand_" + std::to_string(level) + "_" + std::to_string(step);
            r.add(n, p.painter(n), false, SpriteSet{"stand", level});
            ids[level].push_back(r.use(n).id);
        }
    r.limitSets("stand", 2);
    r.beginFrame();
    struct Step {
        int level;
        std::vector<int> kept;  // most recent first
        int droppedLevel;       // 0: none
    };
    const Step steps[] = {{1, {1}, 0},    {2, {2, 1}, 0}, {2, {2, 1}, 0},
                          {3, {3, 2}, 1}, {2, {2, 3}, 0}, {4, {4, 2}, 3}};
    for (const Step& s : steps) {
        for (int step = 0; step < 3; ++step)
            r.get("stand_" + std::to_string(s.level) + "_" + std::to_string(step));
        EXPECT_EQ(r.setsInUse("stand"), s.kept) << "level " << s.level;
        const std::vector<uint32_t> dropped = r.takeDroppedSets();
        EXPECT_EQ(dropped, s.droppedLevel ? ids[s.droppedLevel] : std::vector<uint32_t>{})
            << "level " << s.level;
        r.beginFrame();
    }
    EXPECT_EQ(r.residentBytes(), 6 * kPictureBytes);  // two levels of three pictures
    // Sets drawn in the current frame are kept even past the limit.
    r.get("stand_4_0");
    r.get("stand_1_0");
    r.get("stand_3_0");
    EXPECT_EQ(r.setsInUse("stand").size(), 3u);
}

TEST(SpriteBudget, AnAliasDrawsItsTargetsOnePicture) {
    Painted p;
    SpriteRegistry r;
    r.add("crate_1", p.painter("crate_1"));
    EXPECT_TRUE(r.alias("crate", "crate_1"));
    EXPECT_FALSE(r.alias("nothing", "missing"));
    EXPECT_EQ(r.get("crate"), r.get("crate_1"));
    EXPECT_EQ(r.use("crate").id, r.use("crate_1").id);
    EXPECT_EQ(p.paints["crate_1"], 1);
    // Replacing the target changes what the alias draws; a released picture is painted again.
    const uint32_t before = r.use("crate").version;
    r.add("crate_1", p.painter("crate_1"));
    EXPECT_NE(r.use("crate").version, before);
    r.get("crate");
    r.release("crate_1");
    EXPECT_EQ(r.residentBytes(), 0u);
    r.get("crate");
    EXPECT_EQ(p.paints["crate_1"], 3);
}

}  // namespace
}  // namespace eng
