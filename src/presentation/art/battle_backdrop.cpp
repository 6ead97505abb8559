// The battle field behind the fight: fluid seen through a microscope, with drifting cells, fibres and
// specks. The strip scrolls down forever, so everything in it repeats top to bottom: the base shading
// varies across only, and every shape near an edge is painted again one strip height away.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "presentation/art/art_kit.h"
#include "presentation/art/battle_sprites.h"

namespace vx::art {

namespace {

using namespace palette;

struct FieldLook {
    eng::Color deep, mid, cell, fibre, speck;
};

// Blue plasma, green lymph, violet serum and a warm red vessel; each keeps the palette's deep navy edges.
constexpr std::array<FieldLook, kBattleBackgrounds> kLooks{{
    {FluidDeep, rgb(0x14507A), rgb(0x5FC8F0), rgb(0x2E86B8), rgb(0xBFF3FF)},
    {rgb(0x062A2A), rgb(0x106A5E), rgb(0x6BE0B0), rgb(0x1F9A7E), rgb(0xC8FFE6)},
    {rgb(0x160C33), rgb(0x3E2578), rgb(0xB08CFF), rgb(0x6A4BC0), rgb(0xEAD8FF)},
    {rgb(0x2A0A18), rgb(0x7A1E36), rgb(0xFF8FA0), rgb(0xB83A5A), rgb(0xFFD8DE)},
}};

// A small fixed sequence so every run paints the same field.
class Dice {
public:
    explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    float next() {
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<float>(s_ >> 8) / static_cast<float>(1u << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t s_;
};

}  // namespace

eng::Bitmap paintBattleBackground(int variant, int w, int h) {
    variant = std::clamp(variant, 0, kBattleBackgrounds - 1);
    const FieldLook& look = kLooks[static_cast<size_t>(variant)];
    Canvas c(clampSide(w), clampSide(h));
    const float W = static_cast<float>(c.width()), H = static_cast<float>(c.height());
    c.fill(Path::rect(0, 0, W, H), Paint::linear({0, 0}, {W, 0},
                                                 {{0, look.deep},
                                                  {0.3f, mix(look.deep, look.mid, 0.8f)},
                                                  {0.5f, look.mid},
                                                  {0.7f, mix(look.deep, look.mid, 0.8f)},
                                                  {1, look.deep}}));
    Dice dice(static_cast<uint32_t>(variant + 1));
    // Draws `paint` at y, and again a strip height above and below when it reaches past an edge.
    auto wrapped = [&](float y, float reach, const auto& paint) {
        for (float dy : {-H, 0.0f, H}) {
            if (y + dy + reach < 0 || y + dy - reach > H) continue;
            paint(y + dy);
        }
    };
    const float u = W / 720.0f;
    // Far away: big cells out of focus.
    for (int i = 0; i < 7; ++i) {
        float x = dice.range(0, W), y = dice.range(0, H), r = dice.range(70, 140) * u;
        wrapped(y, r * 1.5f,
                [&](float yy) { c.fillBlurred(Path::circle(x, yy, r), alpha(look.cell, 0.13f), 22 * u); });
    }
    // Fibres winding down the field; their waves repeat a whole number of times per strip.
    for (int i = 0; i < 4; ++i) {
        float x0 = dice.range(0.1f, 0.9f) * W, amp = dice.range(20, 60) * u, phase = dice.range(0, 6.28f);
        int waves = 1 + static_cast<int>(dice.range(0, 3));
        Path fibre;
        const int steps = 64;
        for (int k = 0; k <= steps; ++k) {
            float t = static_cast<float>(k) / steps;
            float x =
                x0 + amp * std::sin(t * 2 * std::numbers::pi_v<float> * static_cast<float>(waves) + phase);
            if (k == 0) {
                fibre.moveTo(x, -8);
            } else {
                fibre.lineTo(x, k == steps ? H + 8 : t * H);
            }
        }
        c.stroke(fibre, 14 * u, alpha(look.fibre, 0.18f));
        c.stroke(fibre, 3 * u, alpha(look.speck, 0.16f));
    }
    // Nearer: cells in focus, a pale membrane around a nucleus.
    for (int i = 0; i < 9; ++i) {
        float x = dice.range(0, W), y = dice.range(0, H), r = dice.range(26, 58) * u;
        float nx = dice.range(-0.3f, 0.3f) * r, ny = dice.range(-0.3f, 0.3f) * r;
        wrapped(y, r + 4, [&](float yy) {
            Path cell = Path::ellipse(x, yy, r, r * 0.88f);
            c.fill(cell, Paint::radial({x, yy}, r, r * 0.88f,
                                       {{0, alpha(look.cell, 0.06f)},
                                        {0.8f, alpha(look.cell, 0.12f)},
                                        {1, alpha(look.cell, 0.28f)}}));
            c.stroke(cell, 2.5f * u, alpha(look.speck, 0.25f));
            c.fill(Path::circle(x + nx, yy + ny, r * 0.3f), alpha(look.cell, 0.25f));
            c.fill(Path::circle(x + nx - r * 0.08f, yy + ny - r * 0.08f, r * 0.1f), alpha(look.speck, 0.3f));
        });
    }
    // Specks and tiny bubbles.
    for (int i = 0; i < 90; ++i) {
        float x = dice.range(0, W), y = dice.range(0, H), r = dice.range(1.5f, 5.5f) * u;
        float a = dice.range(0.15f, 0.5f);
        wrapped(y, r + 2, [&](float yy) { c.fill(Path::circle(x, yy, r), alpha(look.speck, a)); });
    }
    return c.toBitmap();
}

}  // namespace vx::art
