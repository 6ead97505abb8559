#include "ui/rewards/task_dlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "progression/task_mgr.h"
#include "support/commits.h"
#include "support/main_screen.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/ui_mgr.h"
#include "ui/rewards/task_options.h"

namespace vx {
namespace {

// The real game scene of a returning player, with the shipped task table: task 1 (videos) has targets
// 1,3,5,8,10 and rewards 5,10,15,20,30; task 3 (planes of level 5) targets 1,3,5 and rewards 20,40,60.
class TaskDlgTest : public test::MainScreen {
protected:
    void SetUp() override {
        returningPlayer();
        s->prefs().setString("Key_Corvane_StageGuide", "1,1,1,1,1,1,1,");  // the one-time hints seen
        s->prefs().setString("Key_Vantorix_MergeInfo", "6;0;0;0;");
        s->prefs().setString(UIMgr::Key_OffLineEarning, eng::formatDateTime(s->clock().now() - 60));
        // Today's round has started already, so the counters below stand.
        s->prefs().setString(TaskMgr::Key_Corvane_TimerRecord, eng::formatDateTime(s->clock().now()));
    }
    void start(const std::string& degrees, const std::string& statues = "") {
        s->prefs().setString(TaskMgr::Key_Corvane_DayTaskDegree, degrees);
        if (!statues.empty()) s->prefs().setString(TaskMgr::Key_Corvane_DayTaskGetStatue, statues);
        startGame();
    }
    bool active(const std::string& path) {
        eng::SceneObject* o = s->world().find(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) { return at(path).get<eng::Text>()->text; }
    // The finger goes down and up within one frame here.
    void tap(const std::string& path) { quickTap(path); }
    void tapAt(eng::Vec2 c) { quickTapAt(c); }
    void openDialog() {
        UIMgr::Instance()->ShowDlg(UIDlgId::TaskDlg);
        s->advance(0.6);
    }
    static std::string row(int id) {
        return std::string(id <= 2 ? "TaskDlg/Panel/DayTaskScroll" : "TaskDlg/Panel/AchievementScroll") +
               "/Content/Task" + std::to_string(id);
    }
    DayTaskItem& item(int id) { return *at(row(id)).get<DayTaskItem>(); }
    int64_t gems() { return CurrencyMgr::Instance().GetJewel(); }
    uint64_t commits() { return test::commits(*s); }
};

// A row of the video task with a counter and the grades already taken, as the dialog shows it.
struct RowCase {
    const char* name;
    int counter;
    const char* claimed;  // grade flags of task 1
    const char* progress;
    float fill;
    bool claimable;
    bool over;
    int award;
    const char* message;
};

TEST_F(TaskDlgTest, ARowShowsItsCurrentGrade) {
    const std::vector<RowCase> cases = {
        {"nothing yet", 0, "0,0,0,0,0", "0 / 1", 0, false, false, 5, "Play Ads 1 time"},
        {"first grade met", 4, "0,0,0,0,0", "1 / 1", 1, true, false, 5, "Play Ads 1 time"},
        {"second grade met", 4, "1,0,0,0,0", "3 / 3", 1, true, false, 10, "Play Ads 3 times"},
        {"third grade under way", 4, "1,1,0,0,0", "4 / 5", 0.8f, false, false, 15, "Play Ads 5 times"},
        {"counter past the target", 7, "1,1,0,0,0", "5 / 5", 1, true, false, 15, "Play Ads 5 times"},
        {"everything taken", 12, "1,1,1,1,1", "10 / 10", 1, true, true, 30, "Play Ads 10 times"},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.reset();
        s = GameSession::forTests();
        SetUp();
        start(std::to_string(c.counter) + ",0,0", std::string(c.claimed) + "-0,0,0,0,0");
        openDialog();
        DayTaskItem& r = item(1);
        EXPECT_EQ(r.progressText->text, c.progress);
        EXPECT_FLOAT_EQ(r.progressImage->fillAmount, c.fill);
        EXPECT_EQ(r.isFinish, c.claimable);
        EXPECT_EQ(r.grayBtn->activeSelf(), !c.claimable);
        EXPECT_EQ(r.over->activeSelf(), c.over);
        EXPECT_EQ(r.awardText->text, std::to_string(c.award));
        EXPECT_EQ(r.messageText->text, c.message);
        EXPECT_EQ(r.titleText->text, "Ad Fan");
        // One gold star per grade taken, one socket per grade left.
        int gold = 0, shown = 0;
        for (eng::Image* star : r.stars) {
            if (!star->owner().activeSelf()) continue;
            ++shown;
            gold += star->sprite == "grade_star";
        }
        EXPECT_EQ(shown, 5);
        EXPECT_EQ(gold, static_cast<int>(std::count(c.claimed, c.claimed + std::strlen(c.claimed), '1')));
    }
}

// A task's words agree with its count: one plane, three planes.
TEST_F(TaskDlgTest, TheTaskWordsAgreeWithTheirCount) {
    struct Case {
        const char* claimed;  // grade flags of task 3, whose targets are 1, 3, 5 planes of level 5
        const char* message;
    } cases[] = {{"0,0,0", "Get 1 plane of level 5"}, {"1,0,0", "Get 3 planes of level 5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        s.reset();
        s = GameSession::forTests();
        SetUp();
        start("0,0,0", std::string("0,0,0,0,0-0,0,0,0,0-") + c.claimed);
        openDialog();
        tap("TaskDlg/Panel/AchievementButton");
        s->advance(0.3);
        EXPECT_EQ(item(3).messageText->text, c.message);
    }
}

TEST_F(TaskDlgTest, AClaimPaysItsGradeOnceInOneSaveAndTheNextGradeWaits) {
    start("1,0,3");
    openDialog();
    ASSERT_TRUE(active(row(1)));
    EXPECT_TRUE(active("TaskDlg/Panel/DayTaskButton/RedPoint"));
    const int64_t before = gems();
    const uint64_t commitsBefore = commits();
    tap(row(1) + "/GetButton");
    EXPECT_EQ(gems(), before + 5);
    // The gems and the claimed grade are one save.
    EXPECT_EQ(commits(), commitsBefore + 1);
    EXPECT_EQ(s->prefs().getString(TaskMgr::Key_Corvane_DayTaskGetStatue).substr(0, 9), "1,0,0,0,0");
    EXPECT_EQ(item(1).progressText->text, "1 / 3");
    EXPECT_FALSE(active("TaskDlg/Panel/DayTaskButton/RedPoint"));

    // The same press again: the next grade wants three videos.
    tap(row(1) + "/GetButton");
    s->advance(0.2);
    EXPECT_EQ(gems(), before + 5);
    EXPECT_EQ(commits(), commitsBefore + 1);

    // Two more videos later the next grade pays.
    TaskMgr::Instance().UpdateTaskDegreeData_Day(1);
    TaskMgr::Instance().UpdateTaskDegreeData_Day(1);
    UIMgr::Instance()->HideDlg(UIDlgId::TaskDlg);
    openDialog();
    EXPECT_TRUE(item(1).isFinish);
    tap(row(1) + "/GetButton");
    EXPECT_EQ(gems(), before + 15);
}

TEST_F(TaskDlgTest, AMergeIntoLevelFiveCountsForTheDailyMergesAndTheLevelFiveAchievement) {
    s->prefs().setString("Key_Vantorix_MergeInfo", "4;4;0;0;");
    s->prefs().setInt("Key_Vantorix_MaxUnlockPlaneLevel", 5);
    start("0,2,0");
    MergeGroup* board = at("Board").get<MergeGroup>();
    ASSERT_NE(board, nullptr);
    const eng::Vec2 from = board->item(0)->position(), to = board->item(1)->position();
    using T = eng::InputEvent::Type;
    auto pointer = [](T type, eng::Vec2 p) {
        eng::InputEvent e;
        e.type = type;
        e.x = p.x;
        e.y = p.y;
        return e;
    };
    s->frame(1.0 / 60, {pointer(T::PointerDown, from)});
    for (int i = 1; i <= 10; ++i) {
        const float k = static_cast<float>(i) / 10;
        s->frame(1.0 / 60,
                 {pointer(T::PointerMove, {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k})});
    }
    s->frame(1.0 / 60, {pointer(T::PointerUp, to)});
    ASSERT_EQ(s->prefs().getString("Key_Vantorix_MergeInfo"), "0;5;0;0;");
    const auto& degrees = TaskMgr::Instance().DayTaskDegreeList();
    EXPECT_EQ(degrees[1], 3);
    EXPECT_EQ(degrees[2], 1);
    for (size_t i = 3; i < degrees.size(); ++i) EXPECT_EQ(degrees[i], 0) << i;
    openDialog();
    tap("TaskDlg/Panel/AchievementButton");
    EXPECT_EQ(item(3).progressText->text, "1 / 1");
    EXPECT_TRUE(active("TaskDlg/Panel/AchievementButton/RedPoint"));
}

TEST_F(TaskDlgTest, TabsSwitchTheListsAndFinishedRowsGoLast) {
    // Task 3 done, task 4 claimable: task 3's row moves below the others.
    start("0,0,5,1", "0,0,0,0,0-0,0,0,0,0-1,1,1-0,0,0");
    openDialog();
    EXPECT_TRUE(active("TaskDlg/Panel/DayTaskScroll"));
    EXPECT_FALSE(active("TaskDlg/Panel/AchievementScroll"));
    EXPECT_TRUE(active("TaskDlg/Panel/AchievementButton/Idle"));
    EXPECT_FALSE(active("TaskDlg/Panel/DayTaskButton/Idle"));
    EXPECT_FALSE(active("TaskDlg/Panel/DayTaskButton/RedPoint"));
    EXPECT_TRUE(active("TaskDlg/Panel/AchievementButton/RedPoint"));

    tap("TaskDlg/Panel/AchievementButton");
    EXPECT_TRUE(active("TaskDlg/Panel/AchievementScroll"));
    EXPECT_FALSE(active("TaskDlg/Panel/DayTaskScroll"));
    EXPECT_TRUE(active("TaskDlg/Panel/DayTaskButton/Idle"));
    auto y = [&](int id) { return eng::rectOf(at(row(id))).anchoredPosition.y; };
    const int achievements = TaskMgr::Instance().GetTaskNumber() - 2;
    EXPECT_EQ(static_cast<int>(at("TaskDlg/Panel/AchievementScroll/Content").children().size()),
              achievements);
    EXPECT_EQ(y(4), 0);
    EXPECT_GT(y(3), y(TaskMgr::Instance().GetTaskNumber()));
    EXPECT_TRUE(item(3).over->activeSelf());

    // A press on the tab already shown changes nothing; the dialog opens on the daily tab again.
    tap("TaskDlg/Panel/AchievementButton");
    EXPECT_TRUE(active("TaskDlg/Panel/AchievementScroll"));
    UIMgr::Instance()->HideDlg(UIDlgId::TaskDlg);
    openDialog();
    EXPECT_TRUE(active("TaskDlg/Panel/DayTaskScroll"));
    EXPECT_EQ(static_cast<int>(at("TaskDlg/Panel/AchievementScroll/Content").children().size()),
              achievements);
}

// Each tab's caption, chosen or not, keeps a margin from its tab's rounded edges ("Achievements" is the
// longer one; bold DejaVu prints about 0.65 of its size a character).
TEST_F(TaskDlgTest, TabCaptionsKeepClearOfTheirTabsEdges) {
    start("0,0,0,0", "0,0,0,0,0-0,0,0,0,0-0,0,0-0,0,0");
    openDialog();
    for (const char* tab : {"DayTaskButton", "AchievementButton"})
        for (const char* caption : {"Label", "Idle/Text"}) {
            const std::string path = std::string("TaskDlg/Panel/") + tab + "/" + caption;
            const eng::Text* t = at(path).get<eng::Text>();
            ASSERT_NE(t, nullptr) << path;
            const float printed = 0.65f * t->fontSize * static_cast<float>(t->text.size());
            EXPECT_LE(printed + 2 * 20, eng::rectOf(at(std::string("TaskDlg/Panel/") + tab)).sizeDelta.x)
                << path;
            EXPECT_LE(printed, eng::rectOf(at(path)).sizeDelta.x) << path;
        }
}

TEST_F(TaskDlgTest, TheSideMenuSlidesOpenOpensItsEntriesAndShowsTheRedPoint) {
    start("0,0,1");
    TaskOptions& menu = *MainWindow::Instance()->_taskOptions;
    EXPECT_TRUE(active("TaskOptions/MenuButton/RedPoint"));
    EXPECT_EQ(menu.moveState, TaskOptions::MoveState::Start);
    EXPECT_FALSE(active("TaskOptions/Background"));
    auto panelX = [&] { return eng::rectOf(*menu.sideRect).anchoredPosition.x; };
    EXPECT_EQ(panelX(), menu.startPos.x);

    tap("TaskOptions/MenuButton");
    EXPECT_EQ(menu.moveState, TaskOptions::MoveState::Moving);
    menu.Btn_OnShowOrCloseClick();  // ignored while it moves
    s->advance(0.1);
    EXPECT_GT(panelX(), menu.startPos.x);
    EXPECT_LT(panelX(), menu.endPos.x);
    s->advance(0.3);
    EXPECT_EQ(menu.moveState, TaskOptions::MoveState::End);
    EXPECT_EQ(panelX(), menu.endPos.x);
    EXPECT_NEAR(menu.bgImage->color.a / 255.f, menu.endAlpha, 0.003f);

    tap("TaskOptions/SideRect/TaskEntry");
    s->advance(0.6);
    EXPECT_TRUE(active("TaskDlg"));
    EXPECT_EQ(menu.moveState, TaskOptions::MoveState::Start);
    EXPECT_FALSE(active("TaskOptions/Background"));
    tap("TaskDlg/Panel/AchievementButton");
    tap(row(3) + "/GetButton");
    UIMgr::Instance()->HideDlg(UIDlgId::TaskDlg);
    s->advance(0.6);
    EXPECT_FALSE(active("TaskOptions/MenuButton/RedPoint"));

    // The other entries, and a tap on the dimmed screen closes the menu.
    for (auto [entry, id] : {std::pair{"TimePropEntry", UIDlgId::TimePropDlg}}) {
        MainWindow::Instance()->OpenTaskOptions();
        s->advance(0.5);
        tap(std::string("TaskOptions/SideRect/") + entry);
        s->advance(0.6);
        EXPECT_TRUE(UIMgr::Instance()->dlg(id)->owner().activeSelf()) << entry;
        UIMgr::Instance()->HideDlg(id);
        s->advance(0.6);
    }
    MainWindow::Instance()->OpenTaskOptions();
    s->advance(0.5);
    tapAt({650, 640});  // on the dimmed screen beside the panel
    s->advance(0.5);
    EXPECT_EQ(menu.moveState, TaskOptions::MoveState::Start);
    EXPECT_EQ(panelX(), menu.startPos.x);
}

}  // namespace
}  // namespace vx
