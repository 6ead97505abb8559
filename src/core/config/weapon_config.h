#pragma once
// The wing-weapon table: one row per weapon kind with its lifetime, fire rate, bullet speed and damage.
#include <array>
#include <string>
#include <string_view>

#include "core/config/abstract_config.h"

namespace vx {

// The wing weapons a luck box can give; also the key of the weapon table.
enum class WeaponType : int {
    None = 0,
    PowerShell = 1,
    Laser = 2,
    SplitShell = 3,
    RotateShell = 4,
    DoubleFire = 5
};

struct WeaponInfo {
    WeaponType type = WeaponType::None;  // the key
    std::string weaponName;              // not read by the game
    std::string desc;                    // not read by the game
    int buffCD = 0;                      // seconds the weapon lasts
    float skillCD = 0;                   // seconds between two volleys
    int bulletSpeed = 0;
    int powerConst = 0;        // damage = the craft's fire power x powerConst
    int childBulletSpeed = 0;  // the split shell's two children (read from the SplitShell row)
    int childBulletConst = 0;

    static constexpr std::array<std::string_view, 9> kColumns = {
        "type",       "weaponName",       "desc",
        "buffCD",     "skillCD",          "bulletSpeed",
        "powerConst", "childBulletSpeed", "childBulletConst"};
    static WeaponInfo Parse(CellReader& row);
    WeaponType key() const { return type; }
};

class WeaponConfig : public AbstractConfig<WeaponInfo, WeaponType> {
public:
    const WeaponInfo* GetInfo(WeaponType type) const { return find(type); }
    const std::vector<WeaponInfo>& weaponInfos() const { return _list; }

    // One row for each of the five weapons, each lasting and firing for a positive time.
    ConfigError Validate() const;
};

}  // namespace vx
