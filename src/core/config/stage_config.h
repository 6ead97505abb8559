#pragma once
// The stage table: one row per battle stage, listing its waves of enemies.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/abstract_config.h"

namespace vx {

class EnemyConfig;

// One wave: the enemy row ids, one id per enemy.
struct ListStruct {
    std::vector<int32_t> list;
    void Add(int32_t item) { list.push_back(item); }
    bool operator==(const ListStruct&) const = default;
};

struct StageInfo {
    int index = 0;                           // stage id; battle level L plays stage L
    std::string des;                         // free description
    int wave = 0;                            // number of waves
    std::vector<ListStruct> enemyGroups;     // waves in order ("1,1,2;3;;4,4" is three waves)
    std::vector<int32_t> enterNextWaveNums;  // per wave: live enemies at or below which the next wave starts
    std::vector<int32_t> luckBoxNums;        // per wave: enemies carrying a luck box
    int bossWave = 0;                        // 0: none; k >= 1: the wave at 0-based position k is a boss wave

    static constexpr std::array<std::string_view, 7> kColumns = {
        "index", "des", "wave", "enemyGroups", "enterNextWaveNums", "luckBoxNums", "bossWave"};
    static StageInfo Parse(CellReader& row);
    int key() const { return index; }
    // Waves separated by ";", ids of one wave by "," (or blanks); empty pieces dropped at both levels.
    static std::optional<std::vector<ListStruct>> ParseGroups(std::string_view text);
};

class StageConfig : public AbstractConfig<StageInfo, int> {
public:
    // Past the last stage the game draws stages from the last hundred, so it needs more than that.
    static constexpr int kMinStages = 101;

    const StageInfo* GetInfo(int index) const { return find(index); }
    int GetStageCount() const { return static_cast<int>(_list.size()); }

    // Ids 1..N in order with N >= 101; per row: `wave` equals the number of groups, one threshold and
    // one luck-box number per wave, a boss wave inside the stage, every enemy id in `enemies`.
    ConfigError Validate(const EnemyConfig& enemies) const;
};

}  // namespace vx
