/*
 * Reads tasks and checks the fixed layout of the table: two daily tasks first, achievements after
 * them. Parse keeps targets and rewards as text once they have proved to be integer lists;
 * Validate splits both again and compares them grade by grade. The first problem found ends the
 * check.
 */
#include "core/config/task_config.h"

#include "core/common.h"

namespace vx {

TaskInfo TaskInfo::Parse(CellReader& row) {
    TaskInfo r;
    r.index = row.Int(0);
    r.title = row.Text(1);
    const int type = row.Int(2);
    if (type < 0 || type > static_cast<int>(TaskType::GetPlane)) row.Fail(2, "is not a task type (0..3)");
    // The cast also runs after a failed check; TaskType has int as its underlying type, so it can
    // hold such a value. Type 0 passes here, but Validate accepts it at no index.
    r.type = static_cast<TaskType>(type);
    r.describe = row.Text(3);
    r.mergeLevel = row.Int(4);
    r.taskList = row.Text(5);
    if (!Common::ParseCommaStringStrict(r.taskList)) row.Fail(5, "is not an integer");
    r.awardList = row.Text(6);
    if (!Common::ParseCommaStringStrict(r.awardList)) row.Fail(6, "is not an integer");
    return r;
}

ConfigError TaskConfig::Validate() const {
    for (size_t i = 0; i < _list.size(); ++i) {
        const TaskInfo& t = _list[i];
        auto bad = [&](const std::string& what) { return TableMessage(_path, lineOf(i), what); };
        const int want = static_cast<int>(i) + 1;
        if (t.index != want)
            return bad("task " + std::to_string(want) + " expected here, found " + std::to_string(t.index) +
                       " (tasks run 1, 2, 3 ... in order)");
        if (t.index == 1 && (t.type != TaskType::Vedio || t.mergeLevel != 0))
            return bad("task 1 must be the daily video task (type 1, mergeLevel 0)");
        if (t.index == 2 && (t.type != TaskType::Merge || t.mergeLevel != 0))
            return bad("task 2 must be the daily merge task (type 2, mergeLevel 0)");
        if (t.index > 2 && (t.type != TaskType::GetPlane || t.mergeLevel < 1 || t.mergeLevel > 40))
            return bad("tasks after 2 are achievements: type 3 and a mergeLevel of 1..40");
        const auto targets = Common::ParseCommaString(t.taskList);
        const auto awards = Common::ParseCommaString(t.awardList);
        if (targets.empty()) return bad("taskList is empty");
        // The loop below reads awards with the index of targets, so equal lengths must be settled
        // first.
        if (targets.size() != awards.size()) return bad("taskList and awardList differ in length");
        for (size_t g = 0; g < targets.size(); ++g) {
            // Targets 5,10,10 are refused at g = 2, since 10 does not exceed the grade before it.
            // Rewards need not rise and may be 0.
            if (targets[g] <= 0 || (g > 0 && targets[g] <= targets[g - 1]))
                return bad("taskList targets must be above 0 and rising");
            if (awards[g] < 0) return bad("awardList must not be negative");
        }
    }
    // The ids are known to run from 1 without gaps by now, so 11 rows mean that ids 1 to 11 all
    // exist.
    if (_list.size() < static_cast<size_t>(kMinTasks))
        return _path + ": " + std::to_string(_list.size()) + " tasks, the game needs at least " +
               std::to_string(kMinTasks);
    return std::nullopt;
}

}  // namespace vx
