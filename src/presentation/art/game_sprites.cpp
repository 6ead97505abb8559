#include "presentation/art/game_sprites.h"

#include <string>

#include "presentation/art/battle_sprites.h"
#include "presentation/art/palette.h"
#include "presentation/art/sprites.h"
#include "presentation/showcase/stand_renderer.h"

namespace vx::art {

namespace {

void registerBattleSprites(eng::SpriteRegistry& registry) {
    for (int t = 0; t < kVirusTiers; ++t) {
        const std::string n = std::to_string(t);
        registry.add("virus_" + n, [t] { return paintVirusBody(t, kVirusSpritePx); });
        registry.add("virus_ring_" + n, [t] { return paintVirusRing(t, kVirusSpritePx); });
        registry.add("virus_flash_" + n, [t] { return paintVirusFlash(t, kVirusSpritePx); });
        for (int v = 1; v < kVirusVariants; ++v) {
            const std::string nv = n + "_" + std::to_string(v);
            registry.add("virus_" + nv, [t, v] { return paintVirusBody(t, kVirusSpritePx, v); });
            registry.add("virus_flash_" + nv, [t, v] { return paintVirusFlash(t, kVirusSpritePx, v); });
            registry.add("virus_ring_" + nv, [t, v] { return paintVirusRing(t, kVirusSpritePx, v); });
        }
        registry.add("virus_half_l_" + n, [t] { return paintVirusHalf(t, kVirusSpritePx, false); });
        registry.add("virus_half_r_" + n, [t] { return paintVirusHalf(t, kVirusSpritePx, true); });
        registry.add("virus_drop_" + n, [t] { return paintVirusDroplet(t, kParticleSpritePx); });
        registry.add("virus_shard_" + n, [t] { return paintVirusShard(t, kParticleSpritePx); });
    }
    registry.add("boss", [] { return paintBossBody(kBossSpritePx); });
    registry.add("boss_ring", [] { return paintBossRing(kBossSpritePx); });
    registry.add("big_mouth", [] { return paintBigMouth(kBigMouthPx); });
    registry.add("shield_ring", [] { return paintShieldRing(kShieldRingPx); });
    registry.add("heal_glow", [] { return paintHealGlow(kHealGlowPx); });
    for (int band = 1; band <= kBulletBands; ++band)
        registry.add("bullet_" + std::to_string(band),
                     [band] { return paintPlainBullet(band, kBulletW, kBulletH); });
    registry.add("laser_beam", [] { return paintLaserSegment(kLaserW, kLaserH); });
    registry.add("shell_power", [] { return paintPowerShell(kShellPx); });
    registry.add("shell_split", [] { return paintSplitShell(kShellPx); });
    registry.add("shell_split_child", [] { return paintSplitShellChild(kShellChildPx); });
    registry.add("shell_rotate", [] { return paintRotateShell(kRotateShellPx); });
    registry.add("bullet_double", [] { return paintDoubleFireBullet(kBulletW, kBulletH); });
    registry.add("spark_hit", [] { return paintHitSpark(kSparkPx); });
    registry.add("muzzle_flash", [] { return paintMuzzleFlash(kSparkPx); });
    registry.add("trail_wing", [] { return paintWingTrail(kSparkPx / 4, kSparkPx * 2); });
    registry.add("stand_sparkle", [] { return paintStandSparkle(kSparkPx * 2); });
    registry.add("luckbox", [] { return paintLuckBox(kLuckBoxPx); });
    for (int w = 1; w <= kWingWeapons; ++w)
        registry.add("weapon_" + std::to_string(w), [w] { return paintWingWeapon(w, kWingWeaponPx); });
    registry.add("revenge_burst", [] { return paintRevengeBurst(kHealGlowPx); });
    for (int b = 1; b <= kBuffTypes; ++b)
        registry.add("buff_" + std::to_string(b), [b] { return paintBuffIcon(b, kBuffIconPx); });
    registry.add("buff_ring", [] { return paintBuffRing(kBuffIconPx); });
    for (int v = 0; v < kBattleBackgrounds; ++v)
        registry.add("battle_bg_" + std::to_string(v),
                     [v] { return paintBattleBackground(v, kBackgroundW, kBackgroundH); });
}

}  // namespace

void registerGameSprites(eng::SpriteRegistry& registry) {
    for (int level = 1; level <= kMaxPlaneLevel; ++level) {
        registry.add("plane_" + std::to_string(level), [level] { return paintPlane(level, kPlaneSpritePx); });
        registry.add("crate_" + std::to_string(level), [level] { return paintCrate(kCrateSpritePx, level); });
        for (int step = 0; step < kStandSteps; ++step)
            // Sixty a level and about a millisecond each: painted when first shown, never kept on disk.
            registry.add(
                "stand_" + std::to_string(level) + "_" + std::to_string(step),
                [level, step] {
                    return showcase::renderPlaneStand(level, 360.f * static_cast<float>(step) / kStandSteps,
                                                      kStandW, kStandH);
                },
                false, eng::SpriteSet{kStandSet, level});
    }
    // The level on the stand and the one it turns to; any other level's turntable is painted again.
    registry.limitSets(kStandSet, kStandLevelsKept);
    registry.alias("crate", "crate_1");
    registry.add("coin", [] { return paintCoin(kCurrencySpritePx); });
    registry.add("gem", [] { return paintGem(kCurrencySpritePx); });
    registry.add("key", [] { return paintKey(kCurrencySpritePx); });
    registry.add("grade_star", [] { return paintGradeStar(kCurrencySpritePx, true); });
    registry.add("grade_star_empty", [] { return paintGradeStar(kCurrencySpritePx, false); });
    registry.add("slot", [] { return paintSlot(kSlotSpritePx, false); });
    registry.add("slot_hi", [] { return paintSlot(kSlotSpritePx, true); });
    registry.add("background", [] { return paintBackground(kBackgroundW, kBackgroundH); });
    for (std::string_view name : iconNames()) {
        registry.add("icon_" + std::string(name), [name] { return paintIcon(name, kIconSpritePx); });
    }
    registry.add("draw_box", [] { return paintDrawBox(kDrawSpritePx); });
    registry.add("prize_tile", [] { return paintPrizeTile(kDrawSpritePx, false); });
    registry.add("prize_tile_top", [] { return paintPrizeTile(kDrawSpritePx, true); });
    registry.add("burst", [] { return paintBurst(kDrawSpritePx); });
    registry.add("wheel_face", [] { return paintWheelFace(kWheelSpritePx); });
    registry.add("wheel_hub", [] { return paintWheelHub(kDrawSpritePx); });
    registry.add("wheel_pointer", [] { return paintWheelPointer(kDrawSpritePx * 7 / 10, kDrawSpritePx); });
    registry.add("wheel_shadow", [] { return paintWheelShadow(kDrawSpritePx * 2); });
    registry.add("gem_pile", [] { return paintGemPile(kDrawSpritePx); });
    registry.add("tick", [] { return paintTick(kIconSpritePx); });
    registry.add("panel", [] { return paintPanel(kPanelW, kPanelH, 36, palette::PanelCream); });
    registry.add("button_green", [] { return paintButton(kButtonW, kButtonH, palette::Green); });
    registry.add("button_orange", [] { return paintButton(kButtonW, kButtonH, palette::Orange); });
    registry.add("button_blue", [] { return paintButton(kButtonW, kButtonH, palette::Blue); });
    registry.add("bar_bg", [] { return paintBarBack(kBarW, kBarH); });
    registry.add("bar_fill", [] { return paintBarFill(kBarW, kBarH, palette::Green); });
    registry.add("hand", [] { return paintHand(kHandSpritePx); });
    registry.add("white", [] {
        eng::Bitmap b;
        b.width = b.height = 4;
        b.pixels.assign(16, 0xFFFFFFFFu);
        return b;
    });
    registerBattleSprites(registry);
}

}  // namespace vx::art
