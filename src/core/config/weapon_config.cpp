/*
 * Reads the weapon rows and checks that the table covers the five kinds once each. Parse refuses
 * single cells that are out of range, while Validate compares rows with one another and checks the
 * remaining amounts. Row order is free, because the type is the key.
 */
#include "core/config/weapon_config.h"

#include <set>

namespace vx {

WeaponInfo WeaponInfo::Parse(CellReader& row) {
    WeaponInfo r;
    const int type = row.Int(0);
    if (type < static_cast<int>(WeaponType::PowerShell) || type > static_cast<int>(WeaponType::DoubleFire))
        row.Fail(0, "is not a weapon type (1..5)");
    r.type = static_cast<WeaponType>(type);
    r.weaponName = row.Text(1);
    r.desc = row.Text(2);
    r.buffCD = row.Int(3);
    r.skillCD = row.Float(4);
    // A weapon that never waits between volleys or whose shells stand still cannot be played.
    if (row.ok() && !(r.skillCD > 0)) row.Fail(4, "is not a positive interval");
    r.bulletSpeed = row.Int(5);
    // Judged just while the row is still good, so a cell that failed earlier does not lead to a
    // second complaint here.
    if (row.ok() && r.bulletSpeed <= 0) row.Fail(5, "is not a positive speed");
    r.powerConst = row.Int(6);
    r.childBulletSpeed = row.Int(7);
    r.childBulletConst = row.Int(8);
    return r;
}

ConfigError WeaponConfig::Validate() const {
    std::set<WeaponType> seen;
    for (size_t i = 0; i < _list.size(); ++i) {
        const WeaponInfo& w = _list[i];
        auto bad = [&](const std::string& what) { return TableMessage(_path, lineOf(i), what); };
        // insert gives false in second when the type is already in the set.
        if (!seen.insert(w.type).second)
            return bad("weapon type " + std::to_string(static_cast<int>(w.type)) + " appears twice");
        if (w.buffCD <= 0) return bad("buffCD must be above 0");
        if (w.powerConst <= 0) return bad("powerConst must be above 0");
        // The other kinds may leave both child values at 0.
        if (w.type == WeaponType::SplitShell && (w.childBulletSpeed <= 0 || w.childBulletConst <= 0))
            return bad("the split shell needs childBulletSpeed and childBulletConst above 0");
    }
    // Types 1, 2, 4 and 5 pass the loop above; the gap is found here at t = 3.
    for (int t = 1; t <= 5; ++t)
        if (!seen.count(static_cast<WeaponType>(t)))
            return _path + ": no row for weapon type " + std::to_string(t);
    return std::nullopt;
}

}  // namespace vx
