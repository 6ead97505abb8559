#pragma once
// The task table: daily tasks (watch videos, merge planes) and achievements (obtain planes of a level),
// each with a ladder of grades: target counts and the gems each grade pays.
#include <array>
#include <string>
#include <string_view>

#include "core/config/abstract_config.h"

namespace vx {

enum class TaskType : int { None = 0, Vedio = 1, Merge = 2, GetPlane = 3 };

struct TaskInfo {
    int index = 0;      // task id, 1-based; the key
    std::string title;  // shown on the task row
    TaskType type = TaskType::None;
    std::string describe;   // not shown
    int mergeLevel = 0;     // 0 for a daily task, else the plane level an achievement counts
    std::string taskList;   // grade targets, integers separated by ","
    std::string awardList;  // gems of the grades, same order

    static constexpr std::array<std::string_view, 7> kColumns = {
        "index", "title", "type", "describe", "mergeLevel", "taskList", "awardList"};
    static TaskInfo Parse(CellReader& row);
    int key() const { return index; }
};

class TaskConfig : public AbstractConfig<TaskInfo, int> {
public:
    // The task hints scan ids 1..11, so the table holds at least that many.
    static constexpr int kMinTasks = 11;

    int GetTaskNumber() const { return static_cast<int>(_list.size()); }
    const TaskInfo* GetTaskInfo(int id) const { return find(id); }

    // Ids 1..N in order, N >= 11; id 1 the daily video task and id 2 the daily merge task; the others
    // achievements of a plane level 1..40; as many rewards as targets, targets rising.
    ConfigError Validate() const;
};

}  // namespace vx
