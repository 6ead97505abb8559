#pragma once
// Small shared pieces of the battle: the physics layers, the buff kinds, the field's geometry and the one
// table of the sprites that the battle's objects show.
#include <string_view>

#include "engine/scene/scene_object.h"

namespace vx {

// Physics layers by which the trigger handlers tell what touched them.
struct Layer {
    static constexpr int bullet = 8;
    static constexpr int player = 9;
    static constexpr int Enemy = 10;
    static constexpr int Boundary = 11;  // the field's invisible walls
    static constexpr int LuckBox = 17;
};

// What a luck box gives (1..5 are the wing weapons of the same number).
enum class BuffType : int {
    None = 0,
    PowerShell = 1,
    Laser = 2,
    SplitShell = 3,
    RotateShell = 4,
    DoubleFire = 5,
    AddFirePower = 6,
    AddFireSpeed = 7,
    MaxLenth = 8
};
enum class WeaponPosType : int { Left = 0, Right = 1 };
// Where the battle window shows a buff's icon: the power buffs in the middle, the weapons on their side.
enum class BuffShowType : int { Normal = 0, Left = 1, Right = 2 };

// The battle field, in world units. The virus root sits above the world origin so that its local bounds
// (x -11 .. 11, y -22 .. 10) enclose the walls: the walls act first, the bounds are the backstop.
struct BattleField {
    static constexpr eng::Vec3 virusRoot{0, 3, 0};
    // Viruses enter at the top of what the camera shows (y 14), each lifted clear of it by its reach as
    // drawn (its ring reaches this many times its hit half-height), and drift into view under the HUD
    // rather than appearing behind it.
    static constexpr eng::Vec3 spawnPoint{0, 14.f, 0};
    static constexpr float virusDrawnReach = 2.3f;
    static constexpr float largestEntryY = 16.8f;    // the largest virus's entry
    static constexpr float wallX = 8.5f;             // the side walls' inner faces
    static constexpr float topWallY = 13.f;          // the top wall's lower face
    static constexpr float downWallY = -19.f;        // the bottom wall's upper face
    static constexpr float wrapToY = largestEntryY;  // an enemy leaving at the bottom comes back here
    // Above this the HUD's top band (76 pixels) covers the field: the stage, its neighbours and the bar.
    static constexpr float hudBottomY = 12.f;
    static constexpr eng::Vec3 craftStart{0, -14, 0};
    static constexpr float flyOutY = 17.f;  // above the screen's top edge by more than the craft's height

    // The battle camera: the 720 x 1280 screen shows world x -9.6 .. 9.6 and y -20 .. 14.
    static constexpr float screenW = 720, screenH = 1280;
    static constexpr float centreY = -3.f;
    static constexpr float unitsPerPixel = 34.f / 1280.f;
    static eng::Vec3 screenToWorld(float px, float py) {
        return {(px - screenW / 2) * unitsPerPixel, centreY + (screenH / 2 - py) * unitsPerPixel, 0};
    }
};

// Sprite names of the battle's looks, in one place so that the painted art can replace them at once.
enum class BattleArt : int {
    VirusTier0,
    VirusTier1,
    VirusTier2,
    VirusTier3,
    VirusTier4,
    VirusTier5,
    VirusTier6,
    Bullet,
    WeaponShell,
    Craft,
    HitEffect,
    BrokenEffect,
    WingTrail,
    LaserBeam,
    ShellSplit,
    ShellSplitChild,
    ShellRotate,
    BulletDouble,
    LuckBox,
    Boss,
    BossRing,
    BigMouth,
    ShieldRing,
    HealGlow,
    RevengeBurst,
    WeaponPowerShell,
    WeaponLaser,
    WeaponSplitShell,
    WeaponRotateShell,
    WeaponDoubleFire,
    Count
};
constexpr std::string_view kBattleSprites[] = {
    "virus_0",       "virus_1",    "virus_2",     "virus_3",           "virus_4",      "virus_5",
    "virus_6",       "bullet_1",   "shell_power", "plane_1",           "spark_hit",    "virus_shard_0",
    "trail_wing",    "laser_beam", "shell_split", "shell_split_child", "shell_rotate", "bullet_double",
    "luckbox",       "boss",       "boss_ring",   "big_mouth",         "shield_ring",  "heal_glow",
    "revenge_burst", "weapon_1",   "weapon_2",    "weapon_3",          "weapon_4",     "weapon_5"};
static_assert(sizeof(kBattleSprites) / sizeof(kBattleSprites[0]) == static_cast<size_t>(BattleArt::Count));
constexpr std::string_view battleSprite(BattleArt a) { return kBattleSprites[static_cast<int>(a)]; }

// What an object of the battle shows; drawn by the battle screen.
class BattleLook final : public eng::Behaviour {
public:
    std::string_view sprite;
    float size = 1;  // world units across, before the object's scale
};

}  // namespace vx
