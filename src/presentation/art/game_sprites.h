#pragma once
// Every sprite of the game, registered by name with the painter that draws it. Registration is cheap:
// nothing is painted until a sprite is first asked for.
//
//   name                          size (px)   what
//   plane_1 .. plane_40           160 x 160   the plane of that level, nose up, transparent around it
//   stand_<l>_<s>                 240 x 136   the 3-D model of plane level l on the showcase, turned to
//                                             step s (0..59) of its turntable, 6 degrees a step
//   crate_1 .. crate_40           128 x 128   the supply crate a plane of that level arrives in; the tint
//                                             changes every five levels (wood, steel, dark steel and gold)
//   crate                         128 x 128   the same as crate_1, for places that show "a crate"
//   coin, gem, key                 96 x 96    currency icons
//   slot, slot_hi                 160 x 160   a parking pad of the airfield, plain and highlighted
//   background                    720 x 1280  the airfield behind the main screen
//   icon_<name>                    96 x 96    UI icons: settings trash shop speed task signin wheel cards
//                                             skin play clock gift close video lock
//   draw_box                      128 x 128   a closed box of the nine-box draw
//   prize_tile, prize_tile_top    128 x 128   an opened box's prize tile, plain and for the top prize
//   burst                         128 x 128   the flash of light when a box opens
//   panel                         600 x 400   cream panel with rounded corners and a soft shadow
//   button_green/_orange/_blue    320 x 120   glossy buttons
//   bar_bg, bar_fill              400 x 40    progress bar track and fill (green), drawn at the same rect
//   hand                          160 x 160   the tutorial's pointing hand (fingertip at art::kHandTip)
//   white                           4 x 4     plain white, for tinted rectangles
//
// The battle (tiers t = 0..6 as `Enemy.HpType`; parts of one enemy share a centre and a size):
//   virus_<t>                     192 x 192   body with spikes and face; 5 + t spikes, t pips on the brow
//   virus_ring_<t>                192 x 192   the outer ring, 2 + t segments, turned by the battle
//   virus_flash_<t>               192 x 192   white silhouette of the body, laid over it on a hit
//   virus_half_l_<t>, _r_<t>      192 x 192   the two halves of a division, torn down the middle
//   virus_drop_<t>, virus_shard_<t> 32 x 32   burst particles in the tier colour
//   boss, boss_ring               384 x 384   the boss and its toothed ring
//   big_mouth                     128 x 128   the mouth that spits out small viruses
//   shield_ring                   256 x 256   the knight shield's bubble, centred on the enemy
//   heal_glow                     224 x 224   health gained
//   bullet_1 .. bullet_8           40 x 80    the craft's plain shot by band of five plane levels
//   laser_beam                     48 x 128   a beam segment, seamless top to bottom
//   shell_power, shell_split       72 x 72    wing weapon shots; shell_split_child 36 x 36
//   shell_rotate                   96 x 96    the rotating shell
//   bullet_double                  40 x 80    the double-fire shot
//   spark_hit, muzzle_flash        64 x 64    a bullet's hit and the gun's flash (muzzle at the bottom)
//   luckbox                       112 x 112   the luck box an enemy drops
//   weapon_1 .. weapon_5           96 x 96    wing weapon gun pods by `WeaponType`, muzzle up
//   revenge_burst                 224 x 224   a revenging virus's burst as it dies
//   buff_1 .. buff_7               96 x 96    buff icons by `LuckBox.BuffType`
//   buff_ring                      96 x 96    white ring around a buff icon (its time left, tinted)
//   battle_bg_0 .. battle_bg_3    720 x 1280  the battle field, tiles seamlessly top to bottom
#include "engine/render/sprite_registry.h"

namespace vx::art {

inline constexpr int kPlaneSpritePx = 160;
inline constexpr int kCrateSpritePx = 128;
inline constexpr int kStandSteps = 60, kStandW = 240, kStandH = 136;
// The turntables form sets of this kind, one a level, of which this many stay painted.
inline constexpr const char* kStandSet = "stand";
inline constexpr int kStandLevelsKept = 2;
inline constexpr int kCurrencySpritePx = 96;
inline constexpr int kSlotSpritePx = 160;
inline constexpr int kIconSpritePx = 96;
inline constexpr int kHandSpritePx = 160;
inline constexpr int kBackgroundW = 720, kBackgroundH = 1280;
inline constexpr int kPanelW = 600, kPanelH = 400;
inline constexpr int kButtonW = 320, kButtonH = 120;
inline constexpr int kBarW = 400, kBarH = 40;
inline constexpr int kDrawSpritePx = 128;
inline constexpr int kWheelSpritePx = 512;
inline constexpr int kVirusSpritePx = 192, kParticleSpritePx = 32, kBossSpritePx = 384;
inline constexpr int kBigMouthPx = 128, kShieldRingPx = 256, kHealGlowPx = 224;
inline constexpr int kBulletW = 40, kBulletH = 80, kLaserW = 48, kLaserH = 128;
inline constexpr int kShellPx = 72, kShellChildPx = 36, kRotateShellPx = 96, kSparkPx = 64;
inline constexpr int kLuckBoxPx = 112, kBuffIconPx = 96, kWingWeaponPx = 96;

void registerGameSprites(eng::SpriteRegistry& registry);

}  // namespace vx::art
