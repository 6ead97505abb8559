#pragma once
// Every sprite of the game, registered by name with the painter that draws it. Registration is cheap:
// nothing is painted until a sprite is first asked for.
//
//   name                          size (px)   what
//   plane_1 .. plane_40           160 x 160   the plane of that level, nose up, transparent around it
//   crate_1 .. crate_40           128 x 128   the supply crate a plane of that level arrives in; the tint
//                                             changes every five levels (wood, steel, dark steel and gold)
//   crate                         128 x 128   the same as crate_1, for places that show "a crate"
//   coin, gem, key                 96 x 96    currency icons
//   slot, slot_hi                 160 x 160   a parking pad of the airfield, plain and highlighted
//   background                    720 x 1280  the airfield behind the main screen
//   icon_<name>                    96 x 96    UI icons: settings trash shop speed task signin wheel cards
//                                             skin play clock gift close video lock
//   luck_box                      128 x 128   a closed box of the nine-box draw
//   prize_tile, prize_tile_top    128 x 128   an opened box's prize tile, plain and for the top prize
//   burst                         128 x 128   the flash of light when a box opens
//   panel                         600 x 400   cream panel with rounded corners and a soft shadow
//   button_green/_orange/_blue    320 x 120   glossy buttons
//   bar_bg, bar_fill              400 x 40    progress bar track and fill (green), drawn at the same rect
//   white                           4 x 4     plain white, for tinted rectangles
#include "engine/render/sprite_registry.h"

namespace vx::art {

inline constexpr int kPlaneSpritePx = 160;
inline constexpr int kCrateSpritePx = 128;
inline constexpr int kCurrencySpritePx = 96;
inline constexpr int kSlotSpritePx = 160;
inline constexpr int kIconSpritePx = 96;
inline constexpr int kBackgroundW = 720, kBackgroundH = 1280;
inline constexpr int kPanelW = 600, kPanelH = 400;
inline constexpr int kButtonW = 320, kButtonH = 120;
inline constexpr int kBarW = 400, kBarH = 40;
inline constexpr int kDrawSpritePx = 128;

void registerGameSprites(eng::SpriteRegistry& registry);

}  // namespace vx::art
