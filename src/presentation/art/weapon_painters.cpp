// The wing weapons' gun pods and the burst of a revenging virus.
#include <array>

#include "presentation/art/art_kit.h"
#include "presentation/art/battle_sprites.h"

namespace vx::art {

namespace {

using namespace palette;

// The glow of each weapon's shot, so that a pod tells what it fires: power orange, laser cyan, split
// green, rotating violet, double fire gold.
constexpr std::array<eng::Color, 5> kWeaponGlow{Orange, Laser, Green, Purple, Gold};

}  // namespace

eng::Bitmap paintWingWeapon(int weaponType, int size) {
    Canvas c = unitCanvas(clampSide(size), clampSide(size), 100);
    const int t = weaponType >= 1 && weaponType <= 5 ? weaponType : 1;
    const eng::Color glow = kWeaponGlow[static_cast<size_t>(t - 1)];
    const Tone steel{SteelLight, Steel, SteelDark, Ink};
    const Tone band = toneOf({lighten(glow, 0.4f), glow, darken(glow, 0.35f)});
    // Barrels first, under the pod: one thick one, a thin emitter for the laser, two for double fire.
    auto barrel = [&](float cx, float w) {
        const Path b = Path::roundedRect(cx - w / 2, 8, w, 44, w / 3);
        piece(c, b, steel, Shade::Cylinder, 2.f, 1.f);
        lamp(c, {cx, 10}, w * 0.9f, glow);
    };
    if (t == 5) {
        barrel(38, 10);
        barrel(62, 10);
    } else if (t == 2) {
        barrel(50, 9);
    } else {
        barrel(50, t == 1 ? 16 : 13);
    }
    // The pod: a rounded capsule with fins, a coloured band and a glowing core that says its kind.
    Path fins =
        Path::polygon({{28, 70}, {16, 92}, {36, 86}}).add(Path::polygon({{72, 70}, {84, 92}, {64, 86}}));
    piece(c, fins, steel, Shade::Plate, 2.f, 1.f);
    const Path pod = Path::roundedRect(30, 34, 40, 58, 20);
    c.fillBlurred(pod, alpha(Shadow, 0.35f), 4, {2, 3});
    piece(c, pod, steel, Shade::Cylinder, 2.5f, 1.4f);
    piece(c, Path::roundedRect(30, 56, 40, 10, 3), band, Shade::Cylinder, 1.5f, 0.8f);
    lamp(c, {50, 78}, 9, glow);
    c.fill(Path::circle(50, 78, 4), White);
    glint(c, {40, 44}, 5);
    return c.toBitmap();
}

eng::Bitmap paintRevengeBurst(int size) {
    Canvas c = unitCanvas(clampSide(size), clampSide(size), 100);
    // A ring of violet-red shards thrown outward, over a hot flash: the dying virus lashes out.
    c.fillBlurred(Path::circle(50, 50, 30), alpha(BossHue.base, 0.55f), 10);
    c.fill(Path::star(50, 50, 46, 20, 10),
           Paint::radial({50, 50}, 46,
                         {{0, alpha(White, 0.95f)}, {0.35f, alpha(Red, 0.8f)}, {1, alpha(Purple, 0)}}));
    for (int i = 0; i < 5; ++i) {
        const float a = -90.f + 72.f * static_cast<float>(i);
        const Vec2 tip = polar({50, 50}, 48, a), l = polar({50, 50}, 26, a - 9),
                   r = polar({50, 50}, 26, a + 9);
        const Path shard = Path::polygon({l, tip, r});
        c.fill(shard, alpha(RedDark, 0.9f));
        c.stroke(shard, 1.5f, alpha(White, 0.7f));
    }
    c.fill(Path::circle(50, 50, 9), alpha(White, 0.9f));
    return c.toBitmap();
}

}  // namespace vx::art
