// Game tables from a damaged or hand-edited data file: a clean message naming the file, or a table whose
// every row lies in the ranges the game relies on. Never a fault.
#include <cmath>
#include <set>
#include <string>

#include "checks/fuzz_checks.h"
#include "core/common.h"
#include "core/config/game_tables.h"

namespace vx::fuzz {

namespace {

// Only a label: the text is handed to ParseTableText in memory, and namesFile looks for this name
// at the front of each refusal.
const std::string kPath = "fuzz.csv";

std::string headerOf(const auto& columns) {
    std::string h;
    for (auto c : columns) {
        if (!h.empty()) h += ',';
        h += c;
    }
    return h + "\n";
}

// Every cell in quotes, so that any cell the reader gave comes back as it was.
std::string writeCsv(const TableData& t) {
    // An empty cell is written as "" and commas or line breaks stay inside their quotes, so cell
    // borders survive the trip.
    auto line = [](const std::vector<std::string>& cells) {
        std::string out;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i) out += ',';
            out += '"';
            // A quote inside a cell is doubled: a"b goes out as "a""b". Both branches build a
            // std::string because the conditional needs one common type.
            for (char c : cells[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += '"';
        }
        return out + "\n";
    };
    std::string out = line(t.header);
    for (const TableRow& r : t.rows) out += line(r.cells);
    return out;
}

// rfind from position 0 can match only at the start, so "fuzz.csv:3: bad" passes and "bad
// fuzz.csv:3" does not.
bool namesFile(const std::string& message) { return message.rfind(kPath + ":", 0) == 0; }

// A refusal names the file; a table that loads keeps one record per row; a refused table is empty.
template <class Table>
std::string loadAs(std::string_view text, Table& table, bool& loaded) {
    // Cleared first, so each early return leaves it false. An empty answer with loaded still false
    // means a proper refusal, not a good table.
    loaded = false;
    TableData data;
    if (auto e = ParseTableText(text, kPath, data))
        return namesFile(*e) ? "" : "reader refusal without the file: " + *e;
    if (auto e = table.resetData(data)) {
        if (!namesFile(*e)) return "loader refusal without the file: " + *e;
        if (!table.records().empty()) return "a refused table kept rows";
        return "";
    }
    // The counts are compared before the loop, so that index i stands for the same row in the
    // table and in the data.
    if (table.records().size() != data.rows.size()) return "a loaded table lost rows";
    for (size_t i = 0; i < data.rows.size(); ++i)
        if (table.lineOf(i) != data.rows[i].line) return "a record forgot its line";
    loaded = true;
    return "";
}

// Three outcomes: a text names a broken property; an empty text with ok false is a proper refusal
// by reader, loader or Validate; ok true means the table passed and its rows are worth testing.
// The extra arguments go straight to Validate, as the stage table needs the enemies.
template <class Table>
std::string validated(std::string_view text, Table& table, bool& ok, const auto&... validateArgs) {
    bool loaded = false;
    std::string problem = loadAs(text, table, loaded);
    ok = false;
    if (!problem.empty() || !loaded) return problem;
    if (auto e = table.Validate(validateArgs...))
        return namesFile(*e) ? "" : "check refusal without the file: " + *e;
    ok = true;
    return "";
}

// The rows as each table would read them under its own header: the header line is read once, for all.
template <class Table>
std::string readWithHeader(const TableData& rows, const auto& columns) {
    // Works on a copy, because the same rows are tried under six different headers.
    TableData data = rows;
    data.header.assign(columns.begin(), columns.end());
    Table table;
    // Being refused is a normal result here, since the rows need not suit this table. What counts
    // is that the message names the file and no rows stay behind.
    if (auto e = table.resetData(data)) {
        if (!namesFile(*e)) return "loader refusal without the file: " + *e;
        if (!table.records().empty()) return "a refused table kept rows";
    } else if (table.records().size() != data.rows.size()) {
        return "a loaded table lost rows";
    }
    return "";
}

// NaN fails either half; isfinite is there for infinity, which is above zero.
bool finitePositive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

std::string checkCsv(std::string_view text) {
    TableData raw;
    if (auto e = ParseTableText(text, kPath, raw)) {
        if (!namesFile(*e)) return "reader refusal without the file: " + *e;
    } else {
        // What the reader gives, written back as CSV, reads back the same.
        TableData again;
        if (auto e = ParseTableText(writeCsv(raw), kPath, again))
            return "the written table does not read: " + *e;
        // Row counts must match before the loop below indexes both tables with the same i.
        if (again.header != raw.header || again.rows.size() != raw.rows.size())
            return "the table changed on rereading";
        for (size_t i = 0; i < raw.rows.size(); ++i)
            if (again.rows[i].cells != raw.rows[i].cells) return "a row changed on rereading";
        int last = raw.headerLine;
        for (const TableRow& r : raw.rows) {
            if (r.line <= last) return "row lines do not rise";
            last = r.line;
        }
    }
    TableData rows;
    // With a header line put in front, the input's own first line is read as a row: "1,2" was the
    // header in the read above and is data here. This runs even when the first read was refused.
    if (auto e = ParseTableText("header\n" + std::string(text), kPath, rows)) {
        if (!namesFile(*e)) return "reader refusal without the file: " + *e;
        return "";
    }
    // The braced list is built before the loop starts, so all six tables are tried even if the
    // first has a problem; the answer is the first problem in this order.
    for (const std::string& p : {readWithHeader<PlaneMergeConfig>(rows, PlaneMergeInfo::kColumns),
                                 readWithHeader<EnemyConfig>(rows, EnemyInfo::kColumns),
                                 readWithHeader<WeaponConfig>(rows, WeaponInfo::kColumns),
                                 readWithHeader<TaskConfig>(rows, TaskInfo::kColumns),
                                 readWithHeader<MessageTipsConfig>(rows, MessageTipsInfo::kColumns),
                                 readWithHeader<StageConfig>(rows, StageInfo::kColumns)})
        if (!p.empty()) return p;
    return "";
}

std::string checkPlanesTable(std::string_view text) {
    PlaneMergeConfig t;
    bool ok = false;
    // Returns p in both failing cases: a problem text is a finding, an empty one is a proper
    // refusal and the check passes. The tests below therefore see only tables that Validate
    // accepted.
    if (auto p = validated(text, t, ok); !ok) return p;
    if (t.GetPlaneNumber() != PlaneMergeConfig::kLevelCount) return "not 40 plane levels";
    for (int level = 1; level <= PlaneMergeConfig::kLevelCount; ++level) {
        const PlaneMergeInfo* r = t.GetPlaneMergeInfo(level);
        if (!r || r->index != level)
            return "level " + std::to_string(level) + " is not found under its number";
        // Unlike index, level is held only to the range 1..40; it need not equal the number the
        // row was looked up by.
        if (r->level < 1 || r->level > PlaneMergeConfig::kLevelCount) return "a row sells no plane level";
        if (r->initialPrice <= 0 || r->productGoldNumber <= 0) return "a price or an income is not positive";
        // Written as !(x >= 1) because NaN compares false: x < 1 would let it through. The
        // isfinite tests then turn away infinity.
        if (!(r->shootSpeed >= 1) || !(r->shootFire >= 1) || !std::isfinite(r->shootFire) ||
            !std::isfinite(r->shootSpeed))
            return "a plane fires nothing";
        if (r->jewelAwardNum < 0 || r->buyJewelNum < 0) return "a gem amount is negative";
        const auto stats = r->PercentValues();
        if (stats.size() != 3) return "not three gallery stats";
        for (int32_t s : stats)
            if (s < 0 || s > 100) return "a gallery stat is out of 100";
        if (r->bulletName.empty()) return "a plane has no bullet";
    }
    if (!t.MaxPlaneInfo() || t.MaxPlaneInfo()->index != PlaneMergeConfig::kLevelCount) return "no top plane";
    return "";
}

std::string checkEnemiesTable(std::string_view text) {
    EnemyConfig t;
    bool ok = false;
    if (auto p = validated(text, t, ok); !ok) return p;
    std::set<int> tiers;
    for (const EnemyInfo& e : t.lists()) {
        const EnemyInfo* found = t.GetInfo(e.index);
        // Compares addresses, so the lookup must lead back to this very row. If two rows shared an
        // id, the lookup could give only one of them and the other would fail here. The loop must
        // hold e by reference, as a copy would have its own address.
        if (found != &e) return "enemy " + std::to_string(e.index) + " is not found under its id";
        if (e.index <= 0) return "an enemy id is not positive";
        if (e.hpType < 0 || e.hpType > EnemyInfo::kMaxHpType) return "a colour tier outside 0..6";
        if (!finitePositive(e.divisionseconds) || !finitePositive(e.speed))
            return "a timing or speed is not positive";
        if (e.divisionNum < 0 || e.divisionNum > EnemyInfo::kMaxDivisionNum)
            return "division count outside 0..10";
        for (int32_t s : e.skillId)
            if (s < 0 || s > EnemyInfo::kMaxSkillId) return "an unknown special property";
        // Gathers the tiers in use for the test after the loop, which needs the whole table.
        tiers.insert(e.hpType);
    }
    // Starts at 1: tier 0 is allowed in a row, but no row has to use it.
    for (int tier = 1; tier <= EnemyInfo::kMaxHpType; ++tier)
        if (!tiers.count(tier)) return "a colour tier is missing";
    return "";
}

std::string checkStagesTable(std::string_view text) {
    // Stages name enemies of the shipped enemy table.
    static const EnemyConfig enemies = [] {
        // Loaded once and kept for later inputs. Without it no stage could be judged, so a failed
        // load aborts instead of passing as a finding about the input.
        EnemyConfig e;
        if (LoadTable(std::string(VX_FUZZ_DATA_DIR) + "/enemies.csv", e)) std::abort();
        return e;
    }();
    StageConfig t;
    bool ok = false;
    // Validate gets the same enemy table that the wave test below searches, so both judge a stage
    // by the same ids.
    if (auto p = validated(text, t, ok, enemies); !ok) return p;
    if (t.GetStageCount() < StageConfig::kMinStages) return "too few stages";
    for (int id = 1; id <= t.GetStageCount(); ++id) {
        const StageInfo* s = t.GetInfo(id);
        if (!s || s->index != id) return "stage " + std::to_string(id) + " is not found under its number";
        const size_t waves = s->enemyGroups.size();
        if (waves == 0 || s->wave != static_cast<int>(waves)) return "a stage's wave count is wrong";
        for (const ListStruct& w : s->enemyGroups) {
            if (w.list.empty()) return "an empty wave";
            for (int32_t e : w.list)
                if (!enemies.GetInfo(e)) return "a wave names an unknown enemy";
        }
        // These lists may be longer than the wave list but not shorter: 3 waves with 4 thresholds
        // pass, with 2 they fail. The loops below test the surplus entries as well.
        if (s->enterNextWaveNums.size() < waves || s->luckBoxNums.size() < waves)
            return "a wave lacks its numbers";
        for (int32_t n : s->enterNextWaveNums)
            if (n < 0) return "a negative wave threshold";
        for (int32_t n : s->luckBoxNums)
            if (n < 0) return "a negative luck-box count";
        // The boss wave counts from 0, so a stage of 3 waves takes 0, 1 or 2 and refuses 3.
        if (s->bossWave < 0 || s->bossWave >= static_cast<int>(waves)) return "the boss wave is not a wave";
    }
    return "";
}

std::string checkWeaponsTable(std::string_view text) {
    WeaponConfig t;
    bool ok = false;
    if (auto p = validated(text, t, ok); !ok) return p;
    for (int type = 1; type <= 5; ++type) {
        const WeaponInfo* w = t.GetInfo(static_cast<WeaponType>(type));
        if (!w || static_cast<int>(w->type) != type) return "weapon " + std::to_string(type) + " is missing";
        if (w->buffCD <= 0 || !finitePositive(w->skillCD) || w->bulletSpeed <= 0 || w->powerConst <= 0)
            return "a weapon that cannot be played";
        // Child bullet values are required of the split shell alone; other weapons may leave them
        // at zero.
        if (w->type == WeaponType::SplitShell && (w->childBulletSpeed <= 0 || w->childBulletConst <= 0))
            return "the split shell has no children";
    }
    // The loop has found five different types, so a count of exactly five leaves no room for a
    // repeated or extra row.
    if (t.weaponInfos().size() != 5) return "not five weapons";
    return "";
}

std::string checkTasksTable(std::string_view text) {
    TaskConfig t;
    bool ok = false;
    if (auto p = validated(text, t, ok); !ok) return p;
    if (t.GetTaskNumber() < TaskConfig::kMinTasks) return "too few tasks";
    for (int id = 1; id <= t.GetTaskNumber(); ++id) {
        const TaskInfo* r = t.GetTaskInfo(id);
        if (!r || r->index != id) return "task " + std::to_string(id) + " is not found under its number";
        // Position decides the kind: task 1 is Vedio, task 2 is Merge, and from 3 on each is
        // GetPlane. The plane level follows the same split, 0 for the first two and 1..40 for the
        // rest.
        const TaskType want = id == 1 ? TaskType::Vedio : id == 2 ? TaskType::Merge : TaskType::GetPlane;
        if (r->type != want) return "a task of the wrong kind";
        if (id <= 2 ? r->mergeLevel != 0 : (r->mergeLevel < 1 || r->mergeLevel > 40))
            return "a wrong plane level";
        const auto targets = Common::ParseCommaString(r->taskList);
        const auto awards = Common::ParseCommaString(r->awardList);
        // Target g is paid with award g, so equal lengths are needed before the loop uses one
        // index for both.
        if (targets.empty() || targets.size() != awards.size()) return "grades without rewards";
        for (size_t g = 0; g < targets.size(); ++g) {
            // The g test keeps the first target from looking at index -1. Targets 10, 20, 50 pass;
            // 10, 10 fails at g = 1. A reward may be 0, a target may not.
            if (targets[g] <= 0 || (g && targets[g] <= targets[g - 1])) return "targets do not rise";
            if (awards[g] < 0) return "a negative reward";
        }
    }
    return "";
}

std::string checkTipsTable(std::string_view text) {
    MessageTipsConfig t;
    bool ok = false;
    if (auto p = validated(text, t, ok); !ok) {
        // Covers a table that loaded but was then refused by Validate: its rows are still there,
        // so the sentence list must match them even now. After a loader refusal records() is empty
        // and this is skipped.
        if (p.empty() && !ok && !t.records().empty() && t.list().size() != t.records().size())
            return "the sentence list and the rows differ";
        return p;
    }
    if (t.list().empty() || t.list().size() != t.records().size())
        return "the sentence list and the rows differ";
    // find_first_not_of gives npos for an empty text as well as for one of spaces and tabs only,
    // so one test catches both.
    for (const std::string& m : t.list())
        if (m.find_first_not_of(" \t") == std::string::npos) return "an empty sentence";
    return "";
}

}  // namespace vx::fuzz
