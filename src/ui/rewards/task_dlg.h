#pragma once
// The task dialog (`TaskDlg`): the daily tasks and the achievements in two tabs, one row per task with
// its goal, a progress bar, the stars of its grades and the button that takes the current grade's gems.
#include <array>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "progression/task_mgr.h"

namespace vx {

class DlgAction;
class NewUIDlg;
class DayTaskGroup;
class TaskDlg;

enum class TaskGroupType { DayTask = 0, Achievement = 1 };

// One task's row.
class DayTaskItem final : public eng::Behaviour {
public:
    static constexpr int kMaxStars = 6;  // grade stars a row can show

    int id = 0;
    const TaskInfo* taskInfo = nullptr;
    DayTaskGroup* group = nullptr;
    // The row's icons: [0] for the video task, [1] for planes; an achievement shows its level's plane.
    std::array<std::string, 2> iconSprites{"icon_video", "plane_5"};
    eng::Image* icon = nullptr;
    eng::Text* titleText = nullptr;
    eng::Text* messageText = nullptr;
    eng::Image* progressImage = nullptr;
    eng::Text* progressText = nullptr;
    eng::SceneObject* grayBtn = nullptr;  // the claim button's disabled look
    eng::Text* awardText = nullptr;
    eng::SceneObject* over = nullptr;  // every grade taken
    std::array<eng::Image*, kMaxStars> stars{};

    TaskAwardInfo taInfo;
    bool isFinish = false;  // the current grade's gems can be taken
    bool isOver = false;

    void Refresh();
    void Btn_OnGetAwardClick();
};

// The rows of one tab, made once from the row template and refreshed each time the tab shows.
class DayTaskGroup final : public eng::Behaviour {
public:
    static constexpr const char* kItemTemplate = "DayTaskItem";
    static constexpr float kRowH = 150, kRowGap = 14;

    TaskGroupType groupType = TaskGroupType::DayTask;
    std::string itemGo = kItemTemplate;
    TaskDlg* dlg = nullptr;
    std::vector<DayTaskItem*> dayTaskItemList;

    void onEnable() override;
    void CreateDayTaskItem();
    // Refreshes every row, then lays them out: unfinished ones in table order, finished ones after.
    void RefreshAll();

private:
    void layout();
    bool created_ = false;
};

class TaskDlg final : public eng::Behaviour {
public:
    eng::SceneObject* dayTaskScroll = nullptr;
    eng::SceneObject* achievemontScroll = nullptr;
    eng::SceneObject* dayTaskImage = nullptr;      // the daily tab's idle look
    eng::SceneObject* achievementImage = nullptr;  // the achievement tab's idle look
    eng::SceneObject* redPoint_1 = nullptr;        // a daily reward waits
    eng::SceneObject* redPoint_2 = nullptr;        // an achievement reward waits
    DayTaskGroup* dayTaskGroup = nullptr;
    DayTaskGroup* achievementGroup = nullptr;
    DlgAction* dlgAction = nullptr;
    bool isDayTask = true;  // the daily tab is shown

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void Btn_OnShowDayTaskClick();
    void Btn_OnAchievementClick();
    void Btn_OnCloseClick();
    void Refresh();
    void RefreshRedPoint();

private:
    NewUIDlg* _dlg = nullptr;
    bool _closing = false;
};

// Builds the dialog, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildTaskDlg(eng::SceneObject& uiRoot);

}  // namespace vx
