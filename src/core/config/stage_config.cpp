/*
 * Reads battle stages and checks them against the enemy table. Parse splits the wave cell through
 * ParseGroups, which gives one ListStruct per non-empty piece. The number of these groups then
 * serves Validate as the measure for the other cells: the stated wave count, the thresholds, the
 * luck-box numbers and the boss wave. Validate needs the enemy table loaded first, since it looks
 * up the id of each enemy there.
 */
#include "core/config/stage_config.h"

#include "core/common.h"
#include "core/config/enemy_config.h"

namespace vx {

std::optional<std::vector<ListStruct>> StageInfo::ParseGroups(std::string_view text) {
    std::vector<ListStruct> groups;
    size_t i = 0;
    // The bound includes text.size() so that the piece after a final ";" is visited too. For "1;"
    // the pieces are "1" and, at i = 2, an empty one; substr accepts a start equal to the size.
    while (i <= text.size()) {
        size_t j = text.find(';', i);
        if (j == std::string_view::npos) j = text.size();
        auto ids = Common::ParseCommaStringStrict(text.substr(i, j - i));
        // One malformed piece refuses the whole text, so a stage never loads with part of its
        // waves.
        if (!ids) return std::nullopt;
        // Dropping an empty piece moves the later waves forward: "3;;4,4" gives two groups, and
        // the wave cell must say 2.
        if (!ids->empty()) {
            ListStruct wave;
            for (int32_t id : *ids) wave.Add(id);
            groups.push_back(std::move(wave));
        }
        // After the last piece j is text.size(), so i ends one past it and the loop stops.
        i = j + 1;
    }
    return groups;
}

StageInfo StageInfo::Parse(CellReader& row) {
    StageInfo r;
    r.index = row.Int(0);
    r.des = row.Text(1);
    r.wave = row.Int(2);
    if (auto groups = ParseGroups(row.Text(3)))
        r.enemyGroups = std::move(*groups);
    else
        row.Fail(3, "is not a list of waves of integers");
    r.enterNextWaveNums = row.IntList(4);
    r.luckBoxNums = row.IntList(5);
    r.bossWave = row.Int(6);
    return r;
}

ConfigError StageConfig::Validate(const EnemyConfig& enemies) const {
    for (size_t i = 0; i < _list.size(); ++i) {
        const StageInfo& s = _list[i];
        // Every refusal names the file, the row's line and the cell's column.
        auto bad = [&](size_t col, const std::string& what) {
            return TableMessage(_path, lineOf(i),
                                "column " + std::to_string(col) + " (" +
                                    std::string(StageInfo::kColumns[col]) + "): " + what);
        };
        const int want = static_cast<int>(i) + 1;
        if (s.index != want)
            return bad(0, "stage " + std::to_string(want) + " expected here, found " +
                              std::to_string(s.index) + " (stages run 1, 2, 3 ... in order)");
        const size_t waves = s.enemyGroups.size();
        if (waves == 0) return bad(3, "the stage has no wave");
        if (s.wave != static_cast<int>(waves))
            return bad(2, "wave is " + std::to_string(s.wave) + " but enemyGroups holds " +
                              std::to_string(waves) + " waves");
        for (const ListStruct& w : s.enemyGroups)
            for (int32_t id : w.list)
                if (!enemies.GetInfo(id))
                    return bad(3, "enemy " + std::to_string(id) + " is not in the enemy table");
        // Longer lists are accepted here, but their surplus numbers must still pass the sign
        // checks below.
        if (s.enterNextWaveNums.size() < waves) return bad(4, "enterNextWaveNums needs one number per wave");
        if (s.luckBoxNums.size() < waves) return bad(5, "luckBoxNums needs one number per wave");
        // The next wave starts when an enemy dies and the live count is at most the threshold: the count
        // never falls below 0, so a negative threshold before the last wave stops the stage for good.
        for (size_t w = 0; w < s.enterNextWaveNums.size(); ++w)
            if (s.enterNextWaveNums[w] < 0) {
                // With three waves, a negative threshold at position 0 or 1 gets the long
                // explanation; at position 2 or later no wave follows, so the plain message is
                // used.
                if (w + 1 < waves)
                    return bad(4, "threshold " + std::to_string(s.enterNextWaveNums[w]) + " of wave " +
                                      std::to_string(w) +
                                      " can never be reached (live enemies never fall below 0), so wave " +
                                      std::to_string(w + 1) + " would never start");
                return bad(4, "enterNextWaveNums must not be negative");
            }
        for (int32_t n : s.luckBoxNums)
            if (n < 0) return bad(5, "luckBoxNums must not be negative");
        // With four waves, 0 to 3 pass and 4 would point past the last one.
        if (s.bossWave < 0 || s.bossWave >= static_cast<int>(waves))
            return bad(6, "bossWave " + std::to_string(s.bossWave) + " is not a wave of the stage");
    }
    if (_list.size() < static_cast<size_t>(kMinStages))
        return _path + ": " + std::to_string(_list.size()) + " stages, the game needs at least " +
               std::to_string(kMinStages);
    return std::nullopt;
}

}  // namespace vx
