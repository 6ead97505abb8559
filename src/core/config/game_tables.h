#pragma once
// Every record table of the game, loaded from the data folder at start-up. The game refuses to start
// with the first message when a table is missing or holds a bad cell.
#include <string>

#include "core/config/enemy_config.h"
#include "core/config/message_tips_config.h"
#include "core/config/plane_merge_config.h"
#include "core/config/stage_config.h"
#include "core/config/task_config.h"
#include "core/config/weapon_config.h"

namespace vx {

struct GameTables {
    PlaneMergeConfig planes;  // planes.csv
    StageConfig stages;       // stages.csv
    EnemyConfig enemies;      // enemies.csv
    WeaponConfig weapons;     // weapons.csv
    TaskConfig tasks;         // tasks.csv
    MessageTipsConfig tips;   // tips.csv
};

// Loads and checks all six tables from `dataDir` (messages name the files as dataDir + "/" + file).
// Returns the first problem; `out` is complete only when nothing is returned.
ConfigError loadGameTables(const std::string& dataDir, GameTables& out);

}  // namespace vx
