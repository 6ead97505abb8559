// The battle's pictures: every registered name paints at its size, tiers read apart even without colour,
// the scrolling strips repeat without a seam, and the same call always paints the same picture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/sprite_registry.h"
#include "presentation/art/battle_sheet.h"
#include "presentation/art/battle_sprites.h"
#include "presentation/art/game_sprites.h"

namespace vx::art {
namespace {

using eng::Bitmap;

// Pixels are stored row by row with alpha in the top byte, so (x, y) sits at y * width + x and a
// shift by 24 leaves the alpha. Nothing checks the range: callers must pass coordinates inside the
// picture.
uint8_t alphaAt(const Bitmap& b, int x, int y) {
    return static_cast<uint8_t>(b.pixels[static_cast<size_t>(y * b.width + x)] >> 24);
}

// Drops the colour and keeps one alpha byte per pixel, so two pictures that differ just in tint
// give equal masks. Width and height are not part of the mask, so compare masks of equally sized
// pictures.
std::vector<uint8_t> alphaMask(const Bitmap& b) {
    std::vector<uint8_t> m;
    m.reserve(b.pixels.size());
    for (uint32_t p : b.pixels) m.push_back(static_cast<uint8_t>(p >> 24));
    return m;
}

// Mean absolute difference of all channels between rows ya and yb.
double rowDifference(const Bitmap& b, int ya, int yb) {
    // The sum runs over four channels per pixel, alpha included, and is divided by 4 * width,
    // which puts the result between 0 and 255 whatever the width. Two rows whose green differs by
    // 4 and nothing else score 1.
    double sum = 0;
    for (int x = 0; x < b.width; ++x) {
        uint32_t p = b.pixels[static_cast<size_t>(ya * b.width + x)];
        uint32_t q = b.pixels[static_cast<size_t>(yb * b.width + x)];
        for (int s = 0; s < 32; s += 8)
            sum += std::abs(static_cast<int>((p >> s) & 255) - static_cast<int>((q >> s) & 255));
    }
    return sum / (4.0 * b.width);
}

// A strip is seamless when its last row leads into its first no more abruptly than any two neighbouring
// rows inside it do.
void expectSeamless(const Bitmap& b, const std::string& what) {
    // With two rows the wrap would be the same pair as the one inside, and the check could not
    // fail. The ASSERT leaves just this helper; the calling test carries on with its next strip.
    ASSERT_GT(b.height, 2) << what;
    // The picture sets its own limit: the roughest step between neighbouring rows is what the wrap
    // from last row to first may reach, plus 0.5 of a channel level as slack. A busy strip is
    // therefore allowed a bigger jump than a smooth one.
    double worstInside = 0;
    for (int y = 1; y < b.height; ++y) worstInside = std::max(worstInside, rowDifference(b, y - 1, y));
    EXPECT_LE(rowDifference(b, b.height - 1, 0), worstInside + 0.5) << what;
}

// What a registered picture has to satisfy: its name, its exact size in pixels, and whether its
// four corners must be fully clear. Backgrounds fill their rectangle, so they are the entries with
// the last field false.
struct Named {
    std::string name;
    int w, h;
    bool transparentCorners;
};

// Builds the expected names from the same constants the art code exposes, so raising a count such
// as kVirusTiers makes the test demand the new pictures too. Numbering differs by kind: tiers and
// backgrounds count from 0, bullet bands and buffs from 1.
std::vector<Named> battleSprites() {
    std::vector<Named> v;
    for (int t = 0; t < kVirusTiers; ++t) {
        const std::string n = std::to_string(t);
        for (const char* part : {"virus_", "virus_ring_", "virus_flash_", "virus_half_l_", "virus_half_r_"})
            v.push_back({part + n, kVirusSpritePx, kVirusSpritePx, true});
        v.push_back({"virus_drop_" + n, kParticleSpritePx, kParticleSpritePx, true});
        v.push_back({"virus_shard_" + n, kParticleSpritePx, kParticleSpritePx, true});
    }
    for (int band = 1; band <= kBulletBands; ++band)
        v.push_back({"bullet_" + std::to_string(band), kBulletW, kBulletH, true});
    for (int b = 1; b <= kBuffTypes; ++b)
        v.push_back({"buff_" + std::to_string(b), kBuffIconPx, kBuffIconPx, true});
    for (int f = 0; f < kBattleBackgrounds; ++f)
        v.push_back({"battle_bg_" + std::to_string(f), kBackgroundW, kBackgroundH, false});
    const Named single[] = {
        {"boss", kBossSpritePx, kBossSpritePx, true},
        {"boss_ring", kBossSpritePx, kBossSpritePx, true},
        {"big_mouth", kBigMouthPx, kBigMouthPx, true},
        {"shield_ring", kShieldRingPx, kShieldRingPx, true},
        {"heal_glow", kHealGlowPx, kHealGlowPx, true},
        {"laser_beam", kLaserW, kLaserH, true},
        {"shell_power", kShellPx, kShellPx, true},
        {"shell_split", kShellPx, kShellPx, true},
        {"shell_split_child", kShellChildPx, kShellChildPx, true},
        {"shell_rotate", kRotateShellPx, kRotateShellPx, true},
        {"bullet_double", kBulletW, kBulletH, true},
        {"spark_hit", kSparkPx, kSparkPx, true},
        {"muzzle_flash", kSparkPx, kSparkPx, true},
        {"luckbox", kLuckBoxPx, kLuckBoxPx, true},
    };
    v.insert(v.end(), std::begin(single), std::end(single));
    return v;
}

TEST(BattleSprites, RegisteringPaintsNothingAndEveryNamePaintsAtItsSize) {
    eng::SpriteRegistry reg;
    registerGameSprites(reg);
    // This has to come before the loop, because the get() calls below are what make the registry
    // paint.
    EXPECT_EQ(reg.paintedCount(), 0);  // start-up pays nothing for the battle's pictures
    for (const Named& s : battleSprites()) {
        ASSERT_TRUE(reg.has(s.name)) << s.name;
        const Bitmap* b = reg.get(s.name);
        ASSERT_NE(b, nullptr) << s.name;
        EXPECT_EQ(b->width, s.w) << s.name;
        EXPECT_EQ(b->height, s.h) << s.name;
        // Stops the test here on a wrong buffer size, since the corner reads below index the
        // pixels without a range check.
        ASSERT_EQ(b->pixels.size(), static_cast<size_t>(s.w) * static_cast<size_t>(s.h)) << s.name;
        int shown = 0;
        for (uint32_t p : b->pixels) shown += (p >> 24) >= 128;
        // Dividing by 50 asks for more than 2 % of the area at half opacity or better: a 100 x 100
        // picture would need over 200 such pixels.
        EXPECT_GT(shown, s.w * s.h / 50) << s.name;  // something worth seeing, not a speck
        if (s.transparentCorners) {
            for (auto [x, y] : {std::pair{0, 0}, {s.w - 1, 0}, {0, s.h - 1}, {s.w - 1, s.h - 1}})
                EXPECT_EQ(alphaAt(*b, x, y), 0) << s.name << " at " << x << "," << y;
        }
    }
}

TEST(BattleSprites, TiersDifferInShapeNotOnlyInColour) {
    // Alpha alone (the outline a colour-blind player sees) must tell every tier apart, for the body and
    // for the ring.
    std::set<std::vector<uint8_t>> bodies, rings;
    std::set<std::vector<uint32_t>> colours;
    for (int t = 0; t < kVirusTiers; ++t) {
        Bitmap body = paintVirusBody(t, 96);
        // The mask is compared exactly, so a single differing alpha value already counts as
        // another outline; the test proves the shapes differ, not by how much.
        bodies.insert(alphaMask(body));
        rings.insert(alphaMask(paintVirusRing(t, 96)));
        colours.insert(body.pixels);
    }
    EXPECT_EQ(bodies.size(), static_cast<size_t>(kVirusTiers));
    EXPECT_EQ(rings.size(), static_cast<size_t>(kVirusTiers));
    EXPECT_EQ(colours.size(), static_cast<size_t>(kVirusTiers));
}

TEST(BattleSprites, FlashCoversTheBodyAndTheHalvesMakeItWhole) {
    for (int t : {0, 3, 6}) {
        // The four pictures are painted at the same 96 pixels so that one (x, y) means the same
        // spot in each of them.
        Bitmap body = paintVirusBody(t, 96), flash = paintVirusFlash(t, 96);
        Bitmap left = paintVirusHalf(t, 96, false), right = paintVirusHalf(t, 96, true);
        int uncovered = 0, lost = 0, leftOnRight = 0, rightOnLeft = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                // Alpha of 200 or more counts as solid body, which leaves the soft edge out of the
                // comparison. The flash must reach the same 200 there, while a half needs just
                // 100, because the tear may fade both sides.
                bool solid = alphaAt(body, x, y) >= 200;
                uncovered += solid && alphaAt(flash, x, y) < 200;
                lost += solid && alphaAt(left, x, y) < 100 && alphaAt(right, x, y) < 100;
                // The middle is at 48, and the tear may wander 8 pixels to either side. The left
                // half must be empty from x = 57 on and the right half up to x = 39, so both may
                // draw only in columns 40 to 56.
                leftOnRight += x > 56 && alphaAt(left, x, y) > 0;
                rightOnLeft += x < 40 && alphaAt(right, x, y) > 0;
            }
        }
        EXPECT_EQ(uncovered, 0) << "tier " << t;
        EXPECT_LE(lost, 12) << "tier " << t;  // only along the torn seam
        EXPECT_EQ(leftOnRight, 0) << "tier " << t;
        EXPECT_EQ(rightOnLeft, 0) << "tier " << t;
    }
}

TEST(BattleSprites, StripsThatScrollRepeatWithoutASeam) {
    for (int v = 0; v < kBattleBackgrounds; ++v)
        expectSeamless(paintBattleBackground(v, 180, 320), "background " + std::to_string(v));
    expectSeamless(paintLaserSegment(kLaserW, kLaserH), "laser");
    // The check itself catches a strip that does not wrap: a plain top-to-bottom gradient.
    Bitmap ramp;
    // Green climbs by 4 a row, from 0 to 252, which still fits its byte. Neighbouring rows then
    // differ by 4 / 4 = 1, while the wrap from row 63 to row 0 differs by 252 / 4 = 63, far over
    // the 1.5 allowed.
    ramp.width = 4;
    ramp.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 4; ++x) ramp.pixels.push_back(0xFF000000u | static_cast<uint32_t>(y * 4) << 8);
    EXPECT_GT(rowDifference(ramp, 63, 0), rowDifference(ramp, 0, 1) + 0.5);
}

TEST(BattleSprites, VariantsAndKindsLookDifferent) {
    std::set<std::vector<uint32_t>> fields, buffs, bands;
    for (int v = 0; v < kBattleBackgrounds; ++v) fields.insert(paintBattleBackground(v, 90, 160).pixels);
    // Starting at 0 adds the badge for an unknown buff to the real ones, hence kBuffTypes + 1
    // expected pictures: a real buff must not look like the unknown badge.
    for (int b = 0; b <= kBuffTypes; ++b) buffs.insert(paintBuffIcon(b, 48).pixels);  // 0: the unknown badge
    for (int band = 1; band <= kBulletBands; ++band) bands.insert(paintPlainBullet(band, 20, 40).pixels);
    EXPECT_EQ(fields.size(), static_cast<size_t>(kBattleBackgrounds));
    EXPECT_EQ(buffs.size(), static_cast<size_t>(kBuffTypes + 1));
    EXPECT_EQ(bands.size(), static_cast<size_t>(kBulletBands));
}

// A tier's looks differ in shape and shade, yet each keeps its tier's colour family: its mean colour is
// nearer its own tier's plain look than any other tier's.
TEST(BattleSprites, EachTierHasLooksOfItsOwnShadeAndShape) {
    auto meanColour = [](const Bitmap& b) {
        std::array<double, 3> m{};
        double n = 0;
        for (uint32_t p : b.pixels) {
            if ((p >> 24) < 200) continue;
            for (int ch = 0; ch < 3; ++ch) m[static_cast<size_t>(ch)] += (p >> (8 * ch)) & 255;
            ++n;
        }
        for (double& v : m) v /= std::max(n, 1.0);
        return m;
    };
    auto distance = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        double d = 0;
        for (size_t i = 0; i < 3; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
        return d;
    };
    std::vector<std::array<double, 3>> plain;
    for (int t = 0; t < kVirusTiers; ++t) plain.push_back(meanColour(paintVirusBody(t, 96)));
    for (int t = 0; t < kVirusTiers; ++t) {
        std::set<std::vector<uint8_t>> shapes;
        std::set<std::vector<uint32_t>> looks;
        for (int v = 0; v < kVirusVariants; ++v) {
            const Bitmap b = paintVirusBody(t, 96, v);
            shapes.insert(alphaMask(b));
            looks.insert(b.pixels);
            const auto mean = meanColour(b);
            for (int other = 0; other < kVirusTiers; ++other) {
                if (other != t) {
                    EXPECT_LT(distance(mean, plain[static_cast<size_t>(t)]),
                              distance(mean, plain[static_cast<size_t>(other)]))
                        << "tier " << t << " look " << v << " reads as tier " << other;
                }
            }
        }
        EXPECT_EQ(shapes.size(), static_cast<size_t>(kVirusVariants)) << "tier " << t;
        EXPECT_EQ(looks.size(), static_cast<size_t>(kVirusVariants)) << "tier " << t;
    }
}

TEST(BattleSprites, BadInputPaintsASafeDefault) {
    struct Case {
        const char* what;
        Bitmap got, want;
    };
    // Out-of-range values fall back differently by kind. A virus tier goes to tier 0 from either
    // side, a bullet band goes to its nearest end, and a background number past the end takes the
    // last one. The two unknown buffs are compared with each other, so any unknown number must
    // give one shared badge.
    const Case cases[] = {
        {"tier above range", paintVirusBody(42, 48), paintVirusBody(0, 48)},
        {"negative tier", paintVirusRing(-1, 48), paintVirusRing(0, 48)},
        {"band above range", paintPlainBullet(99, 20, 40), paintPlainBullet(kBulletBands, 20, 40)},
        {"band below range", paintPlainBullet(0, 20, 40), paintPlainBullet(1, 20, 40)},
        {"unknown buff", paintBuffIcon(8, 48), paintBuffIcon(-5, 48)},
        {"unknown field", paintBattleBackground(17, 60, 80),
         paintBattleBackground(kBattleBackgrounds - 1, 60, 80)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got.pixels, c.want.pixels) << c.what;
    // A size of zero still yields a real 1 x 1 bitmap, so callers get a pixel to read and not an
    // empty buffer.
    Bitmap tiny = paintBossBody(0);
    EXPECT_EQ(tiny.width, 1);
    EXPECT_EQ(tiny.pixels.size(), 1u);
}

TEST(BattleSprites, PaintingIsDeterministic) {
    // Two separate registries are needed: asking one registry twice could hand back the same kept
    // bitmap and prove nothing about the painting.
    eng::SpriteRegistry a, b;
    registerGameSprites(a);
    registerGameSprites(b);
    for (const char* name :
         {"virus_5", "virus_ring_2", "boss", "battle_bg_1", "buff_4", "shell_rotate", "luckbox"})
        EXPECT_EQ(a.get(name)->pixels, b.get(name)->pixels) << name;
}

TEST(ArtSheet, LaysTheSpritesOnAFullSheetAndWritesAPng) {
    eng::SpriteRegistry reg;
    registerGameSprites(reg);
    Bitmap sheet = paintBattleSheet(reg);
    ASSERT_EQ(sheet.width, kSheetW);
    ASSERT_EQ(sheet.height, kSheetH);
    // ASSERT ends the test at the first see-through pixel, where EXPECT could print a failure for
    // each pixel of the sheet.
    for (uint32_t p : sheet.pixels) ASSERT_EQ(p >> 24, 255u);
    // The field alone differs from the sheet where the sprites stand.
    EXPECT_NE(sheet.pixels, reg.get("battle_bg_0")->pixels);

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("vx_art_sheet_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "sheet.png").string();
    std::string why;
    ASSERT_TRUE(writePng(sheet, file, &why)) << why;
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 33 bytes are the 8-byte signature plus the 25-byte header chunk, so the reads below, which
    // end at byte 23, stay inside the buffer.
    ASSERT_GT(bytes.size(), 33u);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    // PNG numbers are big-endian. The casts come before the shifts because a byte would otherwise
    // be promoted to signed int, and shifting it by 24 could reach the sign bit.
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
               static_cast<uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    // The width follows the signature (8), the chunk length (4) and the chunk type (4), so it
    // starts at 16, and the height at 20.
    EXPECT_EQ(be32(16), static_cast<uint32_t>(kSheetW));
    EXPECT_EQ(be32(20), static_cast<uint32_t>(kSheetH));
    // Raw rows at least: nothing was cut short.
    EXPECT_GE(bytes.size(), static_cast<size_t>(kSheetH) * (1 + 4 * kSheetW));

    // Two ways to fail: a folder that does not exist, which must also give a reason, and an empty
    // bitmap, which is refused even though the path itself can be written.
    EXPECT_FALSE(writePng(sheet, (dir / "no-such-folder" / "x.png").string(), &why));
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(writePng(Bitmap{}, file, &why));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx::art
