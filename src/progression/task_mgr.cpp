#include "progression/task_mgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "core/common.h"
#include "core/config/game_tables.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "engine/time/wall_clock.h"

namespace vx {

TaskMgr& TaskMgr::Instance() { return GameSession::current().manager<TaskMgr>(); }

namespace {

// The reset record of a device that has never reset: the earliest date there is.
const std::string& earliestText() {
    // Formatted once, on the first call; the static keeps the returned reference valid afterwards.
    static const std::string text =
        eng::formatDateTime(static_cast<double>(eng::civilFromFields(1, 1, 1, 0, 0, 0)));
    return text;
}

// Floor and not a plain cast, because a cast rounds towards zero: half a day before day 0 is -0.5,
// which has to be day -1 and not day 0.
int64_t dayNumber(double civilSeconds) { return static_cast<int64_t>(std::floor(civilSeconds / 86400.0)); }

// Splits at `sep`, dropping empty pieces; blanks around a piece are ignored.
std::vector<std::string_view> splitPieces(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i <= text.size()) {
        size_t j = text.find(sep, i);
        if (j == std::string_view::npos) j = text.size();
        std::string_view piece = text.substr(i, j - i);
        while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t' || piece.back() == '\r'))
            piece.remove_suffix(1);
        if (!piece.empty()) out.push_back(piece);
        // Steps past the separator. After the last piece j is the text's size, so i becomes one
        // more than that and the loop ends.
        i = j + 1;
    }
    return out;
}

std::string joinInts(const std::vector<int>& v) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i > 0) out += ',';
        out += std::to_string(v[i]);
    }
    return out;
}

}  // namespace

void TaskMgr::LoadTaskData() {
    loaded_ = true;
    // The order matters: GetDayTaskData needs taskCount_ and _taskDic to size its lists, and
    // ComparisonDateTime clears and saves those lists, so they must hold the stored values by
    // then.
    ReadTaskData(GameSession::current().tables().tasks);
    GetDayTaskData();
    ComparisonDateTime();
}

void TaskMgr::ensureLoaded() {
    // Once loaded, later calls return at once, so this path does not compare the dates a second
    // time.
    if (!loaded_) LoadTaskData();
}

void TaskMgr::ReadTaskData(const TaskConfig& config) {
    _taskDic.clear();
    taskCount_ = config.GetTaskNumber();
    for (const TaskInfo& info : config.records()) {
        const std::vector<int32_t> targets = Common::ParseCommaString(info.taskList);
        const std::vector<int32_t> awards = Common::ParseCommaString(info.awardList);
        std::vector<TaskAwardInfo> grades;
        // Targets and awards are paired by position, and the target list decides how many grades
        // there are: targets 5,10,20 with awards 1,2 make a third grade with award 0.
        for (size_t g = 0; g < targets.size(); ++g)
            grades.push_back({static_cast<int>(g), targets[g], g < awards.size() ? awards[g] : 0});
        _taskDic[info.index] = std::move(grades);
    }
}

// Builds the flag text of a player who has claimed nothing, in the form saveStatues writes: tasks
// with three grades and one grade give "0,0,0-0".
std::string TaskMgr::GetInitialData() const {
    std::string out;
    for (int id = 1; id <= static_cast<int>(_taskDic.size()); ++id) {
        if (id > 1) out += '-';
        auto it = _taskDic.find(id);
        const size_t grades = it == _taskDic.end() ? 0 : it->second.size();
        for (size_t g = 0; g < grades; ++g) {
            if (g > 0) out += ',';
            out += '0';
        }
    }
    return out;
}

void TaskMgr::GetDayTaskData() {
    eng::PrefsStore& prefs = GameSession::current().prefs();

    // Counters: a piece that is not a count reads as 0; tasks added since the last save start at 0.
    _dayTaskDegreeList.clear();
    const std::string degrees = prefs.getString(Key_Corvane_DayTaskDegree, "");
    bool badDegree = false;
    for (std::string_view piece : splitPieces(degrees, ',')) {
        auto v = Common::ParseInt32(piece);
        // The short-circuit matters: *v may be read only when the piece was parsed. A bad piece
        // still takes up a place, so the counters after it stay with their own tasks.
        if (!v || !inStoredRange(Key_Corvane_DayTaskDegree, *v)) {
            badDegree = true;
            _dayTaskDegreeList.push_back(0);
        } else {
            _dayTaskDegreeList.push_back(*v);
        }
    }
    if (badDegree)
        Debugger::LogError(std::string(Key_Corvane_DayTaskDegree) + " holds \"" + degrees +
                           "\"; pieces that are not counts read as 0");
    // The list only ever grows here; counters beyond the current number of tasks stay and are
    // saved again.
    if (_dayTaskDegreeList.size() < static_cast<size_t>(taskCount_)) _dayTaskDegreeList.resize(taskCount_, 0);

    // Flags: groups by "-", flags by ","; a flag is claimed exactly when it reads 1.
    _dayTaskStatueList.clear();
    const std::string statues = prefs.getString(Key_Corvane_DayTaskGetStatue, GetInitialData());
    bool badFlag = false;
    for (std::string_view group : splitPieces(statues, '-')) {
        std::vector<bool> flags;
        for (std::string_view piece : splitPieces(group, ',')) {
            auto v = Common::ParseInt32(piece);
            if (!v) badFlag = true;
            flags.push_back(v && *v == 1);
        }
        // A group may hold fewer flags than its task has grades; the loop at the end of this
        // method fills it up.
        _dayTaskStatueList.push_back(std::move(flags));
    }
    if (badFlag)
        Debugger::LogError(std::string(Key_Corvane_DayTaskGetStatue) + " holds \"" + statues +
                           "\"; flags that are not numbers read as not claimed");
    // Tasks without a stored group get an empty one here, which the next loop widens to their
    // number of grades.
    if (_dayTaskStatueList.size() < static_cast<size_t>(taskCount_)) _dayTaskStatueList.resize(taskCount_);
    for (auto& [id, grades] : _taskDic) {
        if (id < 1 || static_cast<size_t>(id) > _dayTaskStatueList.size()) continue;
        auto& flags = _dayTaskStatueList[id - 1];
        // From here on each task's flags cover all its grades, so ShowTaskNumber and IsFinishTask
        // can index flags by grade without a check of their own. Flags already stored keep their
        // values.
        if (flags.size() < grades.size()) flags.resize(grades.size(), false);
    }
}

namespace {

std::string dateText(int64_t day) {
    // Multiplying by 86400 gives the day's midnight; the first ten characters of the formatted
    // time are its date, the length parseDate asks for.
    return eng::formatDateTime(static_cast<double>(day) * 86400.0).substr(0, 10);
}

std::optional<int64_t> parseDate(std::string_view text) {
    if (text.size() != 10) return std::nullopt;
    // Midnight is added so that the date passes through the same parser as a full time; a
    // ten-character text that is no date comes back as nothing.
    auto t = eng::parseDateTime(std::string(text) + "T00:00:00");
    if (!t) return std::nullopt;
    return dayNumber(*t);
}

// Runs of dates (first, last), sorted and apart.
using DayRuns = std::vector<std::pair<int64_t, int64_t>>;

// Both ends of a run belong to it, so a single day is stored as a pair with equal ends.
bool contains(const DayRuns& runs, int64_t day) {
    for (auto [a, b] : runs)
        if (day >= a && day <= b) return true;
    return false;
}

// Adds a day and joins runs that touch or overlap. With runs 3..5 and 7..9, adding 6 leaves the
// single run 3..9; adding 11 instead gives a third run, 11..11.
void addDay(DayRuns& runs, int64_t day, size_t maxRuns) {
    runs.push_back({day, day});
    // Merging looks only at the last merged run, which is enough only when the runs come in order
    // of their first day.
    std::sort(runs.begin(), runs.end());
    DayRuns merged;
    for (auto r : runs) {
        // The + 1 joins neighbouring days as well as overlapping ones: a run ending on day 5 takes
        // in one that starts on day 6.
        if (!merged.empty() && r.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, r.second);
        else
            merged.push_back(r);
    }
    if (merged.size() > maxRuns)
        merged.erase(merged.begin(), merged.end() - static_cast<std::ptrdiff_t>(maxRuns));
    runs = std::move(merged);
}

std::string runsText(const DayRuns& runs) {
    std::string out;
    for (auto [a, b] : runs) {
        if (!out.empty()) out += ',';
        out += dateText(a);
        // A run of one day is written as a single date, a longer one as first..last;
        // ComparisonDateTime reads both forms.
        if (b != a) out += ".." + dateText(b);
    }
    return out;
}

}  // namespace

void TaskMgr::ComparisonDateTime() {
    auto tx = GameSession::current().prefs().batch();  // a new day resets every counter together
    eng::PrefsStore& prefs = GameSession::current().prefs();
    const std::string recordText = prefs.getString(Key_Corvane_TimerRecord, earliestText());
    auto record = eng::parseDateTime(recordText);
    if (!record) {
        Debugger::LogError(std::string(Key_Corvane_TimerRecord) + " holds \"" + recordText +
                           "\", not a date; taken as never reset");
        record = eng::parseDateTime(earliestText());
    }
    // The earliest date stands for "never reset", so only a later record yields a day; otherwise
    // recordDay stays empty and does not enter the played dates.
    const bool everReset = *record > *eng::parseDateTime(earliestText());
    const std::optional<int64_t> recordDay =
        everReset ? std::optional<int64_t>(dayNumber(*record)) : std::nullopt;

    // The dates played so far; a save from before they were kept knows only its last reset.
    DayRuns runs;
    const std::string daysText = prefs.getString(Key_Vantorix_DayTaskDays, "");
    bool badDays = false;
    for (std::string_view piece : splitPieces(daysText, ',')) {
        const size_t dots = piece.find("..");
        // Without ".." dots is npos, the cut takes the whole piece, and the last day below is
        // simply the first.
        auto first = parseDate(piece.substr(0, dots));
        auto last = dots == std::string_view::npos ? first : parseDate(piece.substr(dots + 2));
        if (!first || !last || *last < *first) {
            badDays = true;
            continue;
        }
        runs.push_back({*first, *last});
    }
    if (badDays)
        Debugger::LogError(std::string(Key_Vantorix_DayTaskDays) + " holds \"" + daysText +
                           "\"; the pieces that are not dates are left out");
    std::sort(runs.begin(), runs.end());
    // Puts the last reset into the played dates when they lack it, so that day cannot start a
    // second round.
    if (recordDay && !contains(runs, *recordDay)) addDay(runs, *recordDay, kMaxDayRuns);

    // The date the game last looked at: stored only when the clock was found behind the last reset.
    std::optional<int64_t> seen = recordDay;
    const std::string seenText = prefs.getString(Key_Vantorix_DayTaskSeen, "");
    if (!seenText.empty()) {
        if (auto d = parseDate(seenText))
            seen = d;
        else
            Debugger::LogError(std::string(Key_Vantorix_DayTaskSeen) + " holds \"" + seenText +
                               "\", not a date; the last reset's date counts");
    }

    const double now = GameSession::current().clock().now();
    const int64_t today = dayNumber(now);
    // A round needs a date not played yet that is also later than the last one seen. Say the last
    // reset was on day 10 and the clock then shows day 8: no round, and 8 is remembered. Day 9
    // then starts one, as it is unplayed and after 8, but day 10 does not, since it is among the
    // runs. With no reset and no seen date, the first look starts a round.
    const bool newRound = !contains(runs, today) && (!seen || today > *seen);
    if (!newRound) {
        // Remember a clock that is behind, so that only its moving forward again can start a round.
        const std::string want = recordDay && today == *recordDay ? "" : dateText(today);
        // Writes only on a difference, so repeated looks on the same day leave the prefs
        // untouched.
        if (want != seenText) {
            if (want.empty())
                prefs.deleteKey(Key_Vantorix_DayTaskSeen);
            else
                prefs.setString(Key_Vantorix_DayTaskSeen, want);
        }
        return;
    }

    // Only tasks 1 and 2 start over each day; the counters and flags of higher ids carry on across
    // rounds. The size checks cover a table with fewer than two tasks.
    for (int id = 1; id <= 2; ++id) {
        const size_t p = static_cast<size_t>(id - 1);
        if (p < _dayTaskDegreeList.size()) _dayTaskDegreeList[p] = 0;
    }
    saveDegrees();
    for (int id = 1; id <= 2; ++id) {
        const size_t p = static_cast<size_t>(id - 1);
        if (p < _dayTaskStatueList.size())
            for (size_t g = 0; g < _dayTaskStatueList[p].size(); ++g) _dayTaskStatueList[p][g] = false;
    }
    saveStatues();
    // The day joins the played dates in the same step as the reset; without this, setting the
    // clock back and forward again could start the round a second time.
    addDay(runs, today, kMaxDayRuns);
    prefs.setString(Key_Vantorix_DayTaskDays, runsText(runs));
    // The new record's day now serves as the last one seen; an older entry left here would
    // override it at the next load.
    if (!seenText.empty()) prefs.deleteKey(Key_Vantorix_DayTaskSeen);
    prefs.setString(Key_Corvane_TimerRecord, eng::formatDateTime(now));
}

void TaskMgr::saveDegrees() {
    GameSession::current().prefs().setString(Key_Corvane_DayTaskDegree, joinInts(_dayTaskDegreeList));
}

void TaskMgr::saveStatues() {
    std::string out;
    for (size_t t = 0; t < _dayTaskStatueList.size(); ++t) {
        // Dashes part the tasks and commas the grades, the form GetDayTaskData splits again:
        // claimed first grades of a three-grade and a two-grade task give "1,0,0-1,0".
        if (t > 0) out += '-';
        const auto& flags = _dayTaskStatueList[t];
        for (size_t g = 0; g < flags.size(); ++g) {
            if (g > 0) out += ',';
            out += flags[g] ? '1' : '0';
        }
    }
    GameSession::current().prefs().setString(Key_Corvane_DayTaskGetStatue, out);
}

// Turns a task id into its list position, or logs under the caller's name and returns -1. Any
// other result is a valid index into both lists and means _taskDic has the id, so callers can use
// at() and [] directly.
int TaskMgr::position(int id, std::string_view what) const {
    if (id < 1 || _taskDic.find(id) == _taskDic.end() ||
        static_cast<size_t>(id) > _dayTaskDegreeList.size() ||
        static_cast<size_t>(id) > _dayTaskStatueList.size()) {
        Debugger::LogError(std::string(what) + ": no task " + std::to_string(id));
        return -1;
    }
    return id - 1;
}

// Fills in the grade to show, the lowest one not yet claimed, and returns whether the counter has
// reached its target. On a false return for an unknown task or one without grades, _TAInfo is left
// as it was.
bool TaskMgr::ShowTaskNumber(int index, TaskAwardInfo& _TAInfo) {
    ensureLoaded();
    const int p = position(index, "ShowTaskNumber");
    if (p < 0) return false;
    const auto& grades = _taskDic.at(index);
    if (grades.empty()) return false;
    const auto& flags = _dayTaskStatueList[p];
    // Starts at the last grade so that a fully claimed task still shows something: flags 1,0,0
    // pick grade 1, flags 1,1,1 stay on grade 2.
    size_t current = grades.size() - 1;
    for (size_t g = 0; g < grades.size(); ++g) {
        if (!flags[g]) {
            current = g;
            break;
        }
    }
    _TAInfo = grades[current];
    return _dayTaskDegreeList[p] >= _TAInfo.taskNumber;
}

bool TaskMgr::IsFinishTask(int index) {
    ensureLoaded();
    const int p = position(index, "IsFinishTask");
    if (p < 0) return false;
    const auto& grades = _taskDic.at(index);
    if (grades.empty()) return false;
    // Looks at the last grade's flag alone; earlier grades are not consulted.
    return _dayTaskStatueList[p][grades.size() - 1];
}

bool TaskMgr::hasAwardWaiting(int index) {
    TaskAwardInfo info;
    // Both tests are needed: once all grades are claimed, ShowTaskNumber still reports the last
    // one as reached, and only IsFinishTask tells that its award is gone.
    return ShowTaskNumber(index, info) && !IsFinishTask(index);
}

bool TaskMgr::anyAwardWaiting(const std::function<bool(int id)>& wanted) {
    ensureLoaded();
    for (const auto& [id, grades] : _taskDic)
        if ((!wanted || wanted(id)) && hasAwardWaiting(id)) return true;
    return false;
}

void TaskMgr::UpdateTaskDegreeData_Day(int id) {
    ensureLoaded();
    const int p = position(id, "UpdateTaskDegreeData_Day");
    if (p < 0) return;
    // Stops at the largest int, since a signed overflow would be undefined behaviour.
    if (_dayTaskDegreeList[p] < std::numeric_limits<int>::max()) ++_dayTaskDegreeList[p];
    saveDegrees();
}

void TaskMgr::UpdateTaskDegreeData_Achievement(int level) {
    ensureLoaded();
    // Daily tasks carry level 0: no plane level counts for them.
    if (level <= 0) return;
    const GameTables& tables = GameSession::current().tables();
    bool changed = false;
    for (int id = 1; id <= taskCount_; ++id) {
        const TaskInfo* info = tables.tasks.GetTaskInfo(id);
        // The loop goes on after a match, so one merge counts for each task that asks for this
        // level.
        if (!info || info->mergeLevel != level) continue;
        const size_t p = static_cast<size_t>(id - 1);
        if (p >= _dayTaskDegreeList.size()) continue;
        if (_dayTaskDegreeList[p] < std::numeric_limits<int>::max()) ++_dayTaskDegreeList[p];
        changed = true;
    }
    // One save after the loop covers all the counters raised, and none is written when no task
    // matched.
    if (changed) saveDegrees();
}

void TaskMgr::UpdateTaskStatueData(int id, int grade) {
    ensureLoaded();
    const int p = position(id, "UpdateTaskStatueData");
    if (p < 0) return;
    const auto& grades = _taskDic.at(id);
    // The sign is tested first, because a negative grade cast to size_t would turn into a huge
    // number.
    if (grade < 0 || static_cast<size_t>(grade) >= grades.size()) {
        Debugger::LogError("UpdateTaskStatueData: task " + std::to_string(id) + " has no grade " +
                           std::to_string(grade));
        return;
    }
    // Marks this one grade only. Claiming it again changes nothing but still writes the text.
    _dayTaskStatueList[p][grade] = true;
    saveStatues();
}

Reward TaskMgr::ClaimAward(int id) {
    TaskAwardInfo grade;
    if (!ShowTaskNumber(id, grade)) return Reward::refused(Refusal::NotReady);
    if (IsFinishTask(id)) return Reward::refused(Refusal::AlreadyClaimed);
    Reward r;
    auto tx = GameSession::current().prefs().batch();  // the gems and the claimed grade are saved together
    UpdateTaskStatueData(id, grade.taskGrads);
    r.pay(CurrencyType::Jewel, grade.awardNumber);
    return r;
}

// Returns the live list, not a copy: later counting shows through the reference, and a reload
// refills the same list.
const std::vector<int>& TaskMgr::DayTaskDegreeList() {
    ensureLoaded();
    return _dayTaskDegreeList;
}

const std::vector<std::vector<bool>>& TaskMgr::dayTaskStatueList() {
    ensureLoaded();
    return _dayTaskStatueList;
}

const std::map<int, std::vector<TaskAwardInfo>>& TaskMgr::taskDic() {
    ensureLoaded();
    return _taskDic;
}

// Reads the session's table directly, so unlike the accessors above it does not trigger loading.
const TaskInfo* TaskMgr::GetTaskInfo(int id) const {
    return GameSession::current().tables().tasks.GetTaskInfo(id);
}

int TaskMgr::GetTaskNumber() const { return GameSession::current().tables().tasks.GetTaskNumber(); }

}  // namespace vx
