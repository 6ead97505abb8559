/*
 * Builds enemy records, either from a table row or from values given at run time, and checks the
 * loaded table as a whole. Parse judges what a single row can show about its skill ids, while
 * Validate runs over the filled list for id, range and tier rules and returns the first breach.
 */
#include "core/config/enemy_config.h"

#include <set>

namespace vx {

EnemyInfo EnemyInfo::Parse(CellReader& row) {
    EnemyInfo r;
    r.index = row.Int(0);
    r.dec = row.Text(1);
    r.hpType = row.Int(2);
    r.divisionseconds = row.Float(3);
    r.speed = row.Float(4);
    r.divisionNum = row.Int(5);
    r.skillId = row.IntList(6);
    // Skill ids name the special properties 1 big mouth .. 4 death revenge; 0 is none.
    for (int32_t s : r.skillId)
        if (row.ok() && (s < 0 || s > kMaxSkillId)) {
            // Fail makes row.ok() false, so the ids after the first bad one are passed over.
            row.Fail(6,
                     "names an unknown special property (0 none, 1 big mouth, 2 knight shield, 3 health "
                     "gained, 4 death revenge)");
        }
    return r;
}

// The index stays 0, which Validate refuses in table rows, and the values are taken unchecked.
EnemyInfo EnemyInfo::Make(int hpType, float divisionseconds, float speed, int divisionNum,
                          std::vector<int32_t> skillId) {
    EnemyInfo r;
    r.hpType = hpType;
    r.divisionseconds = divisionseconds;
    r.speed = speed;
    r.divisionNum = divisionNum;
    r.skillId = std::move(skillId);
    return r;
}

ConfigError EnemyConfig::Validate() const {
    std::set<int> ids;
    std::set<int> tiers;
    for (size_t i = 0; i < _list.size(); ++i) {
        const EnemyInfo& e = _list[i];
        auto bad = [&](const std::string& what) { return TableMessage(_path, lineOf(i), what); };
        if (e.index <= 0) return bad("enemy id " + std::to_string(e.index) + " must be above 0");
        // A repeated id must stop here, because the lookup would silently let the later row win.
        if (!ids.insert(e.index).second) return bad("enemy id " + std::to_string(e.index) + " appears twice");
        if (e.hpType < 0 || e.hpType > EnemyInfo::kMaxHpType)
            return bad("hpType " + std::to_string(e.hpType) + " is not a colour tier (0..6)");
        // Written as a negation so that NaN fails too.
        if (!(e.divisionseconds > 0)) return bad("divisionseconds must be above 0");
        if (!(e.speed > 0)) return bad("speed must be above 0");
        if (e.divisionNum < 0 || e.divisionNum > EnemyInfo::kMaxDivisionNum)
            return bad("divisionNum " + std::to_string(e.divisionNum) + " is outside 0..10");
        tiers.insert(e.hpType);
    }
    // Tier 0 is allowed but not required. An empty table fails here at tier 1, and the message has
    // no line since no row is at fault.
    for (int t = 1; t <= EnemyInfo::kMaxHpType; ++t)
        if (!tiers.count(t)) return _path + ": no enemy of colour tier " + std::to_string(t);
    return std::nullopt;
}

}  // namespace vx
