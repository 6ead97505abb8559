#pragma once
// Daily tasks and achievements: one counter per task and one claimed flag per grade of its reward ladder.
// The two daily tasks (ids 1 and 2: watched videos, merges) start afresh on a new calendar day; the
// achievements (planes of a level) never reset. Everything is saved at every change.
//
// A day's round starts at most once per calendar date and only on a clock that has moved forward since the
// game last looked: a clock set back (by a day or by a year) starts no round, and on its way forward again
// passes the dates already played without a second round; a clock that ran ahead and was put right resumes
// the rounds the next day instead of waiting for the date it had reached.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/task_config.h"
#include "core/manager.h"
#include "progression/reward.h"

namespace vx {

// One grade of one task.
struct TaskAwardInfo {
    int taskGrads = 0;    // 0-based grade number
    int taskNumber = 0;   // target count
    int awardNumber = 0;  // gems paid
};

class TaskMgr : public Manager {
public:
    static TaskMgr& Instance();

    static constexpr std::string_view Key_Corvane_TimerRecord = "Key_Corvane_TimerRecord";
    static constexpr std::string_view Key_Corvane_DayTaskDegree = "Key_Corvane_DayTaskDegree";
    static constexpr std::string_view Key_Corvane_DayTaskGetStatue = "Key_Corvane_DayTaskGetStatue";
    // The calendar dates on which a round started: "YYYY-MM-DD" or runs "YYYY-MM-DD..YYYY-MM-DD", joined by
    // ","; absent on a save from before it, which counts the date of the last reset.
    static constexpr std::string_view Key_Vantorix_DayTaskDays = "Key_Vantorix_DayTaskDays";
    // The date ("YYYY-MM-DD") the last start saw when it was not that of the last reset (a clock set back);
    // absent otherwise.
    static constexpr std::string_view Key_Vantorix_DayTaskSeen = "Key_Vantorix_DayTaskSeen";
    // Runs of dates kept; older ones are forgotten first.
    static constexpr size_t kMaxDayRuns = 120;

    // Start-up: the grade ladders from the session's task table, the saved counters and flags, then the
    // daily check.
    void LoadTaskData();

    // The current grade of task `index` (the lowest unclaimed one, or the last when all are claimed) goes
    // into `_TAInfo`; true when the counter has reached its target. False for an unknown task.
    bool ShowTaskNumber(int index, TaskAwardInfo& _TAInfo);
    // Every grade of the task has been claimed (the flag of its last grade).
    bool IsFinishTask(int index);
    // A reward can be claimed now: the target of the current grade is met and not everything is taken.
    bool hasAwardWaiting(int index);
    // A reward of any task of the table can be claimed now; `wanted` picks the tasks looked at (all when
    // empty).
    bool anyAwardWaiting(const std::function<bool(int id)>& wanted = {});

    // Counter of daily task `id` + 1 (1: a video was watched, 2: two planes were merged).
    void UpdateTaskDegreeData_Day(int id);
    // Counter + 1 for every achievement that counts planes of `level`.
    void UpdateTaskDegreeData_Achievement(int level);
    // Marks grade `grade` of task `id` claimed.
    void UpdateTaskStatueData(int id, int grade);
    // Takes the reward of task `id`'s current grade: marks the grade claimed, then pays its gems (so that
    // whatever the gems' change notice redraws already sees it taken), in one save. Refused when the
    // current grade's target is not met (or the task is unknown), or when every grade is taken.
    Reward ClaimAward(int id);

    const std::vector<int>& DayTaskDegreeList();
    const std::vector<std::vector<bool>>& dayTaskStatueList();
    // The grade ladders by task id.
    const std::map<int, std::vector<TaskAwardInfo>>& taskDic();

    const TaskInfo* GetTaskInfo(int id) const;
    int GetTaskNumber() const;

private:
    void ensureLoaded();
    void ReadTaskData(const TaskConfig& config);
    void GetDayTaskData();
    void ComparisonDateTime();
    std::string GetInitialData() const;
    void saveDegrees();
    void saveStatues();
    // Position of task `id` in the lists, or -1 (logged) for an id the table does not have.
    int position(int id, std::string_view what) const;

    std::map<int, std::vector<TaskAwardInfo>> _taskDic;
    std::vector<int> _dayTaskDegreeList;
    std::vector<std::vector<bool>> _dayTaskStatueList;
    int taskCount_ = 0;
    bool loaded_ = false;
};

}  // namespace vx
