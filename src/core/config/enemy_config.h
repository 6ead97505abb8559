#pragma once
// The enemy table: one row per kind of virus (colour tier, division timing, speed, divisions, special
// properties). Stage waves and spawning properties name its rows by id.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/abstract_config.h"

namespace vx {

struct EnemyInfo {
    // Colour tiers run from 0 (none) through 1 yellow ... 6 red.
    static constexpr int kMaxHpType = 6;
    // Skill ids name the special-property templates 1..4 (0 means none).
    static constexpr int kMaxSkillId = 4;
    // 2^divisionNum enemies per row; more than this would overflow the stage's enemy count.
    static constexpr int kMaxDivisionNum = 10;

    int index = 0;                 // row id
    std::string dec;               // description, not used by the game
    int hpType = 0;                // an Enemy::HpType value
    float divisionseconds = 0;     // seconds of firing between two divisions
    float speed = 0;               // base speed
    int divisionNum = 0;           // times the enemy divides
    std::vector<int32_t> skillId;  // special properties; 0 means none

    static constexpr std::array<std::string_view, 7> kColumns = {
        "index", "dec", "hpType", "divisionseconds", "speed", "divisionNum", "skillId"};
    static EnemyInfo Parse(CellReader& row);
    int key() const { return index; }

    // A row made at run time, as a division makes for its new half.
    static EnemyInfo Make(int hpType, float divisionseconds, float speed, int divisionNum,
                          std::vector<int32_t> skillId);
};

class EnemyConfig : public AbstractConfig<EnemyInfo, int> {
public:
    const EnemyInfo* GetInfo(int sId) const { return find(sId); }
    const std::vector<EnemyInfo>& lists() const { return _list; }

    // Unique ids, tiers 0..6, positive timings and speeds, division counts 0..10, skill ids 0..4, and
    // every colour tier 1..6 present.
    ConfigError Validate() const;
};

}  // namespace vx
