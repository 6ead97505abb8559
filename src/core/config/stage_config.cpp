#include "core/config/stage_config.h"

#include "core/common.h"
#include "core/config/enemy_config.h"

namespace vx {

std::optional<std::vector<ListStruct>> StageInfo::ParseGroups(std::string_view text) {
    std::vector<ListStruct> groups;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find(';', i);
        if (j == std::string_view::npos) j = text.size();
        auto ids = Common::ParseCommaStringStrict(text.substr(i, j - i));
        if (!ids) return std::nullopt;
        if (!ids->empty()) {
            ListStruct wave;
            for (int32_t id : *ids) wave.Add(id);
            groups.push_back(std::move(wave));
        }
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
        auto bad = [&](const std::string& what) { return TableMessage(_path, lineOf(i), what); };
        const int want = static_cast<int>(i) + 1;
        if (s.index != want)
            return bad("stage " + std::to_string(want) + " expected here, found " + std::to_string(s.index) +
                       " (stages run 1, 2, 3 ... in order)");
        const size_t waves = s.enemyGroups.size();
        if (waves == 0) return bad("the stage has no wave");
        if (s.wave != static_cast<int>(waves))
            return bad("wave is " + std::to_string(s.wave) + " but enemyGroups holds " +
                       std::to_string(waves) + " waves");
        if (s.enterNextWaveNums.size() < waves) return bad("enterNextWaveNums needs one number per wave");
        if (s.luckBoxNums.size() < waves) return bad("luckBoxNums needs one number per wave");
        for (int32_t n : s.enterNextWaveNums)
            if (n < 0) return bad("enterNextWaveNums must not be negative");
        for (int32_t n : s.luckBoxNums)
            if (n < 0) return bad("luckBoxNums must not be negative");
        if (s.bossWave < 0 || s.bossWave >= static_cast<int>(waves))
            return bad("bossWave " + std::to_string(s.bossWave) + " is not a wave of the stage");
        for (const ListStruct& w : s.enemyGroups)
            for (int32_t id : w.list)
                if (!enemies.GetInfo(id))
                    return bad("enemy " + std::to_string(id) + " is not in the enemy table");
    }
    if (_list.size() < static_cast<size_t>(kMinStages))
        return _path + ": " + std::to_string(_list.size()) + " stages, the game needs at least " +
               std::to_string(kMinStages);
    return std::nullopt;
}

}  // namespace vx
