#pragma once
// The one palette of Vantorix: a bright, friendly sky over a sunny airfield. Every painter and the UI
// take their colours from here, so the whole game reads as one picture.
#include <array>

#include "engine/render/draw_list.h"

namespace vx::palette {

using eng::Color;
using eng::rgb;

// Sky and backdrop: deep blue-teal, lightening towards the horizon.
inline constexpr Color SkyDeep = rgb(0x0B3550);
inline constexpr Color SkyTeal = rgb(0x136B86);
inline constexpr Color SkyMid = rgb(0x2FA3C4);
inline constexpr Color SkyLight = rgb(0x8FE3F2);
inline constexpr Color Cloud = rgb(0xFFFFFF);
inline constexpr Color CloudShade = rgb(0xCFEAF5);

// Airfield ground.
inline constexpr Color GrassLight = rgb(0x8EDB5A);
inline constexpr Color Grass = rgb(0x66C23F);
inline constexpr Color GrassDark = rgb(0x449E33);
inline constexpr Color GrassDeep = rgb(0x2E7A2C);
inline constexpr Color Tarmac = rgb(0x56657A);
inline constexpr Color TarmacLight = rgb(0x728399);
inline constexpr Color TarmacDark = rgb(0x3C4858);
inline constexpr Color Marking = rgb(0xF6F8FB);
inline constexpr Color MarkingYellow = rgb(0xFFD23F);

// Currencies.
inline constexpr Color GoldLight = rgb(0xFFF1A8);
inline constexpr Color Gold = rgb(0xFFC93C);
inline constexpr Color GoldDark = rgb(0xE59A12);
inline constexpr Color GoldDeep = rgb(0xA8620A);
inline constexpr Color GemCyan = rgb(0x3DF0F5);
inline constexpr Color GemBlue = rgb(0x4A8CFF);
inline constexpr Color GemMagenta = rgb(0xF04FD8);
inline constexpr Color GemViolet = rgb(0x8E4BFF);
inline constexpr Color GemDeep = rgb(0x4B1F9E);
inline constexpr Color KeyLight = rgb(0xFFE1B0);
inline constexpr Color Key = rgb(0xFFA64D);
inline constexpr Color KeyDark = rgb(0xCC6A1F);

// Materials.
inline constexpr Color WoodLight = rgb(0xF2B872);
inline constexpr Color Wood = rgb(0xD18B47);
inline constexpr Color WoodDark = rgb(0x8F5428);
inline constexpr Color SteelLight = rgb(0xE4EEF6);
inline constexpr Color Steel = rgb(0xA9BACB);
inline constexpr Color SteelDark = rgb(0x62758A);
inline constexpr Color Glass = rgb(0x1C3F6E);
inline constexpr Color GlassLight = rgb(0x7FE6FF);

// UI.
inline constexpr Color PanelCream = rgb(0xFFF6E6);
inline constexpr Color PanelNavy = rgb(0x1D4466);
inline constexpr Color Ink = rgb(0x22304A);  // outlines and dark text
inline constexpr Color InkSoft = rgb(0x4A5A78);
inline constexpr Color White = rgb(0xFFFFFF);
inline constexpr Color Shadow = rgb(0x0A1A2A);
inline constexpr Color Green = rgb(0x4CD964);
inline constexpr Color GreenDark = rgb(0x23A640);
inline constexpr Color Orange = rgb(0xFF9F1C);
inline constexpr Color OrangeDark = rgb(0xE0660A);
inline constexpr Color Blue = rgb(0x3AA0FF);
inline constexpr Color BlueDark = rgb(0x1F62D6);
inline constexpr Color Red = rgb(0xFF5A5F);
inline constexpr Color RedDark = rgb(0xD12E3C);
inline constexpr Color Purple = rgb(0xA66BFF);
inline constexpr Color PurpleDark = rgb(0x6A3FD1);
inline constexpr Color Yellow = rgb(0xFFD93D);
inline constexpr Color LightRed = rgb(0xFF3B3B);    // port wingtip light
inline constexpr Color LightGreen = rgb(0x3BFF7A);  // starboard wingtip light

// A livery hue in three tones: highlight, body, shade.
struct Hue {
    Color light, base, dark;
};

inline constexpr std::array<Hue, 9> Liveries{{
    {rgb(0xFFB3B0), rgb(0xFF5A5F), rgb(0xB8283A)},  // cherry
    {rgb(0xFFD59A), rgb(0xFF9F1C), rgb(0xC2600A)},  // tangerine
    {rgb(0xFFF2A6), rgb(0xFFD23F), rgb(0xC7901A)},  // sunflower
    {rgb(0xB8F5A8), rgb(0x4CD964), rgb(0x1E8E3E)},  // meadow
    {rgb(0xA8F3EA), rgb(0x2EC4B6), rgb(0x16807A)},  // lagoon
    {rgb(0xB3DDFF), rgb(0x3AA0FF), rgb(0x1E5FC4)},  // sky
    {rgb(0xC4C6FF), rgb(0x6A6CF0), rgb(0x3A3AA8)},  // indigo
    {rgb(0xE3C4FF), rgb(0xA66BFF), rgb(0x6A34C2)},  // violet
    {rgb(0xFFC2E6), rgb(0xF15BB5), rgb(0xA8287A)},  // rose
}};

// The virus colour tiers, indexed by `Enemy.HpType` (None, Yellow, Green, BlueGreen, Blue, Purple, Red).
inline constexpr std::array<Hue, 7> TierHues{{
    {rgb(0xE4EAF2), rgb(0xA9B6C8), rgb(0x5F6F86)},  // none: pale grey
    {rgb(0xFFF3A0), rgb(0xFFD23F), rgb(0xC98F12)},  // yellow
    {rgb(0xC8F7A0), rgb(0x6BD94C), rgb(0x2E8F2E)},  // green
    {rgb(0xA8F5E8), rgb(0x2ED1B8), rgb(0x138079)},  // blue-green
    {rgb(0xB3DDFF), rgb(0x3A8CFF), rgb(0x1D4FC0)},  // blue
    {rgb(0xE6C4FF), rgb(0xA65BFF), rgb(0x5E2BB5)},  // purple
    {rgb(0xFFB8B0), rgb(0xFF4A4F), rgb(0xA81E36)},  // red
}};
inline constexpr Hue BossHue{rgb(0xFF9ADB), rgb(0xC2288F), rgb(0x5A0E4E)};

// The battle field seen through a microscope: deep fluid, pale cells.
inline constexpr Color FluidDeep = rgb(0x071B33);
inline constexpr Color Laser = rgb(0x4DF2FF);
inline constexpr Color Heal = rgb(0x5CFF8A);
inline constexpr Color ShieldCyan = rgb(0x7FE9FF);

}  // namespace vx::palette
