/*
 * Fills the game's tables from CSV files in one folder, checking each right after it loads and
 * before the next file is opened. The first problem ends the run, leaving the tables read so far
 * in the output.
 */
#include "core/config/game_tables.h"

namespace vx {

namespace {
// "data" and "data/" both give "data/planes.csv"; an empty folder gives the bare file name,
// without a leading "/" that would point at the root.
std::string join(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}
}  // namespace

ConfigError loadGameTables(const std::string& dataDir, GameTables& out) {
    // Enemies before stages: the stage check looks up every enemy id of every wave.
    if (auto e = LoadTable(join(dataDir, "planes.csv"), out.planes)) return e;
    if (auto e = out.planes.Validate()) return e;
    if (auto e = LoadTable(join(dataDir, "enemies.csv"), out.enemies)) return e;
    if (auto e = out.enemies.Validate()) return e;
    if (auto e = LoadTable(join(dataDir, "stages.csv"), out.stages)) return e;
    if (auto e = out.stages.Validate(out.enemies)) return e;
    if (auto e = LoadTable(join(dataDir, "weapons.csv"), out.weapons)) return e;
    if (auto e = out.weapons.Validate()) return e;
    if (auto e = LoadTable(join(dataDir, "tasks.csv"), out.tasks)) return e;
    if (auto e = out.tasks.Validate()) return e;
    if (auto e = LoadTable(join(dataDir, "tips.csv"), out.tips)) return e;
    if (auto e = out.tips.Validate()) return e;
    return std::nullopt;
}

}  // namespace vx
