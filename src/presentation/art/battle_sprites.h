#pragma once
// The painters of the battle: viruses and their boss, shots of every kind, the luck box and buff icons,
// and the scrolling field behind the fight. Like the airfield's painters, each returns a fresh bitmap with
// a transparent background (the field excepted), sizes clamp to 1..4096 and bad input paints a safe default.
#include <string_view>
#include <vector>

#include "engine/render/draw_list.h"

namespace vx::art {

// Colour tiers of a virus, numbered as `Enemy.HpType` (0 None .. 6 Red); others paint as None.
inline constexpr int kVirusTiers = 7;

// The parts of a virus, laid one on another at the same centre: the turning outer ring under the body.
// Each tier has its own colour and, so that it reads without colour too, `5 + tier` spikes, `tier` pips on
// the brow and `2 + tier` segments in the ring.
// Each tier comes in kVirusVariants looks (0 the plain one): a rounder, a lumpier and a long body in
// shades of the tier's hue, with the tier's spikes and pips kept, so a wave of one tier is not one stamp.
inline constexpr int kVirusVariants = 3;
eng::Bitmap paintVirusBody(int tier, int size, int variant = 0);
eng::Bitmap paintVirusRing(int tier, int size, int variant = 0);
// The body's silhouette in white, laid over it for the flinch after a hit.
eng::Bitmap paintVirusFlash(int tier, int size, int variant = 0);
// One half of a dividing virus, torn along a jagged seam (`right` picks the side).
eng::Bitmap paintVirusHalf(int tier, int size, bool right);
// Burst particles of a broken virus, in its tier colour.
eng::Bitmap paintVirusDroplet(int tier, int size);
eng::Bitmap paintVirusShard(int tier, int size);

// The boss: larger, crowned with horns, three eyes, and its own heavier ring.
eng::Bitmap paintBossBody(int size);
eng::Bitmap paintBossRing(int size);

// Special properties: the big mouth that spits out small viruses, the knight shield's bubble and the
// green glow of health gained.
eng::Bitmap paintBigMouth(int size);
eng::Bitmap paintShieldRing(int size);
eng::Bitmap paintHealGlow(int size);

// Plain shots of the craft, nose up, by band of five plane levels (1..8, clamped).
inline constexpr int kBulletBands = 8;
eng::Bitmap paintPlainBullet(int band, int w, int h);
// A laser beam segment that repeats seamlessly top to bottom.
eng::Bitmap paintLaserSegment(int w, int h);
eng::Bitmap paintPowerShell(int size);
eng::Bitmap paintSplitShell(int size);
eng::Bitmap paintSplitShellChild(int size);
eng::Bitmap paintRotateShell(int size);
eng::Bitmap paintDoubleFireBullet(int w, int h);
eng::Bitmap paintHitSpark(int size);
eng::Bitmap paintMuzzleFlash(int size);
// The air streaming off a wingtip in battle, and the glints around a plane on the main screen's stand.
eng::Bitmap paintWingTrail(int w, int h);
eng::Bitmap paintStandSparkle(int size);

eng::Bitmap paintLuckBox(int size);
// A wing weapon's gun pod by `WeaponType` (1 PowerShell .. 5 DoubleFire; others paint as 1), muzzle up;
// its band and core glow in the colour of its shot.
inline constexpr int kWingWeapons = 5;
eng::Bitmap paintWingWeapon(int weaponType, int size);
// The burst of a revenging virus as it dies and throws out its children.
eng::Bitmap paintRevengeBurst(int size);
// Buff icons by `LuckBox.BuffType` (1 PowerShell .. 7 AddFireSpeed); others paint a question-mark badge.
inline constexpr int kBuffTypes = 7;
eng::Bitmap paintBuffIcon(int buffType, int size);
// The ring around a buff icon of the battle screen: a white band (tinted when drawn), cut as a pie by the
// icon's remaining time.
eng::Bitmap paintBuffRing(int size);

// The battle field: a vertical strip that tiles seamlessly top to bottom, in kBattleBackgrounds variants.
inline constexpr int kBattleBackgrounds = 4;
eng::Bitmap paintBattleBackground(int variant, int w, int h);

}  // namespace vx::art
