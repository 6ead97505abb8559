#include "ui/rewards/task_dlg.h"

#include <algorithm>

#include "battle/scene_manager.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/art/palette.h"
#include "services/ads_manager.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/kit/words.h"

namespace vx {

namespace {

// A claim after these shows an interstitial: by then the player knows the game.
constexpr int kInterstitialStage = 10, kInterstitialPlaneLevel = 7;

void setText(eng::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

}  // namespace

// ---- A row ----

void DayTaskItem::Refresh() {
    TaskMgr& tasks = TaskMgr::Instance();
    isFinish = tasks.ShowTaskNumber(id, taInfo);
    const std::string target = std::to_string(taInfo.taskNumber);
    const TaskType type = taskInfo ? taskInfo->type : TaskType::None;
    const int level = taskInfo ? taskInfo->mergeLevel : 0;
    if (icon) {
        switch (type) {
            case TaskType::Vedio:
                icon->sprite = iconSprites[0];
                icon->color = palette::Yellow;
                break;
            case TaskType::GetPlane:
                icon->sprite = level > 0 ? "plane_" + std::to_string(level) : iconSprites[1];
                icon->color = palette::White;
                break;
            default:
                icon->sprite = iconSprites[1];
                icon->color = palette::White;
                break;
        }
    }
    switch (type) {
        case TaskType::Vedio:
            setText(messageText, "Play Ads " + counted(taInfo.taskNumber, "time", "times"));
            break;
        case TaskType::Merge:
            setText(messageText, "Merge " + counted(taInfo.taskNumber, "plane", "planes"));
            break;
        case TaskType::GetPlane:
            setText(messageText, "Get " + counted(taInfo.taskNumber, "plane", "planes") + " of level " +
                                     std::to_string(level));
            break;
        default:
            setText(messageText, "");
            break;
    }
    if (taskInfo) setText(titleText, taskInfo->title);

    const auto& degrees = tasks.DayTaskDegreeList();
    const int counter = id >= 1 && static_cast<size_t>(id) <= degrees.size() ? degrees[id - 1] : 0;
    const int goal = taInfo.taskNumber;
    if (progressImage)
        progressImage->fillAmount = goal > 0 ? std::clamp(static_cast<float>(counter) / goal, 0.f, 1.f) : 1.f;
    setText(progressText, std::to_string(std::min(counter, goal)) + " / " + target);
    ui::setShown(grayBtn, !isFinish);
    setText(awardText, std::to_string(taInfo.awardNumber));

    isOver = tasks.IsFinishTask(id);
    ui::setShown(over, isOver);
    // One star per grade: gold once claimed.
    const auto& flags = tasks.dayTaskStatueList();
    const auto* ladder = [&]() -> const std::vector<bool>* {
        if (id < 1 || static_cast<size_t>(id) > flags.size()) return nullptr;
        return &flags[static_cast<size_t>(id - 1)];
    }();
    const size_t grades = tasks.taskDic().count(id) ? tasks.taskDic().at(id).size() : 0;
    for (size_t i = 0; i < stars.size(); ++i) {
        eng::Image* star = stars[i];
        if (!star) continue;
        ui::setShown(&star->owner(), i < grades);
        const bool earned = ladder && i < ladder->size() && (*ladder)[i];
        const char* sprite = earned ? "grade_star" : "grade_star_empty";
        if (star->sprite != sprite) star->sprite = sprite;
    }
}

void DayTaskItem::Btn_OnGetAwardClick() {
    if (!isFinish || isOver) return;
    if (!TaskMgr::Instance().ClaimAward(id).ok()) return;
    if (UIEffectMgr* fx = UIEffectMgr::Instance())
        fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Jewel);
    if (group)
        group->RefreshAll();
    else
        Refresh();
    if (group && group->dlg) group->dlg->RefreshRedPoint();
    if (SceneManager::Instance().CurLevel() > kInterstitialStage ||
        PlaneMergeMgr::Instance().GetCurPlaneLevel() > kInterstitialPlaneLevel)
        AdsManager::Instance().ShowInterstitialAd();
}

// ---- A tab's rows ----

void DayTaskGroup::onEnable() { CreateDayTaskItem(); }

void DayTaskGroup::CreateDayTaskItem() {
    if (!created_) {
        created_ = true;
        TaskMgr& tasks = TaskMgr::Instance();
        const int n = tasks.GetTaskNumber();
        for (int id = 1; id <= n; ++id) {
            const TaskInfo* info = tasks.GetTaskInfo(id);
            if (!info) continue;
            const bool daily = info->mergeLevel == 0;
            if (daily != (groupType == TaskGroupType::DayTask)) continue;
            eng::SceneObject* o = world().instantiate(itemGo, &owner());
            DayTaskItem* item = o ? o->get<DayTaskItem>() : nullptr;
            if (!item) {
                Debugger::LogError("the task row template \"" + itemGo + "\" makes no row");
                if (o) o->destroy();
                break;
            }
            o->setName("Task" + std::to_string(id));
            o->transform().scale = {1, 1, 1};
            item->id = id;
            item->taskInfo = info;
            item->group = this;
            dayTaskItemList.push_back(item);
        }
    }
    RefreshAll();
}

void DayTaskGroup::RefreshAll() {
    for (DayTaskItem* item : dayTaskItemList) item->Refresh();
    layout();
}

void DayTaskGroup::layout() {
    std::vector<DayTaskItem*> order = dayTaskItemList;
    std::stable_partition(order.begin(), order.end(), [](const DayTaskItem* i) { return !i->isOver; });
    float y = 0;
    for (DayTaskItem* item : order) {
        eng::SceneObject& o = item->owner();
        o.setAsLastSibling();
        auto& rt = eng::rectOf(o);
        if (rt.anchoredPosition.y != y) rt.anchoredPosition.y = y;
        y += kRowH + kRowGap;
    }
    // The list is as long as its rows, so the view scrolls exactly over them.
    auto& content = eng::rectOf(owner());
    const float h = std::max(0.f, y - kRowGap);
    if (content.sizeDelta.y != h) content.sizeDelta.y = h;
}

// ---- The dialog ----

void TaskDlg::awake() {
    _dlg = owner().get<NewUIDlg>();
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
}

void TaskDlg::onEnable() {
    _closing = false;
    if (dayTaskGroup) {
        dayTaskGroup->groupType = TaskGroupType::DayTask;
        dayTaskGroup->dlg = this;
    }
    if (achievementGroup) {
        achievementGroup->groupType = TaskGroupType::Achievement;
        achievementGroup->dlg = this;
    }
    isDayTask = true;
    Refresh();
    // A group that stayed shown since the last visit is enabled again with the dialog, before this; one
    // that was hidden was enabled by Refresh. Either way its rows are fresh; the red points follow them.
    if (dayTaskGroup && dayTaskGroup->isActiveAndEnabled()) dayTaskGroup->RefreshAll();
    if (dlgAction) dlgAction->Show();
    AdsManager::Instance().ShowBanner();
}

void TaskDlg::onDisable() { AdsManager::Instance().HideBanner(); }

void TaskDlg::Btn_OnShowDayTaskClick() {
    if (isDayTask || _closing) return;
    isDayTask = true;
    Refresh();
}

void TaskDlg::Btn_OnAchievementClick() {
    if (!isDayTask || _closing) return;
    isDayTask = false;
    Refresh();
}

void TaskDlg::Btn_OnCloseClick() {
    if (_closing) return;
    _closing = true;
    if (dlgAction)
        dlgAction->Hide(false);
    else if (_dlg)
        _dlg->Hide();
}

void TaskDlg::Refresh() {
    ui::setShown(dayTaskScroll, isDayTask);
    ui::setShown(achievementImage, isDayTask);
    ui::setShown(achievemontScroll, !isDayTask);
    ui::setShown(dayTaskImage, !isDayTask);
    RefreshRedPoint();
}

void TaskDlg::RefreshRedPoint() {
    TaskMgr& tasks = TaskMgr::Instance();
    // The daily tasks are ids 1 and 2; every other task of the table is an achievement.
    const bool day = tasks.anyAwardWaiting([](int id) { return id <= 2; });
    const bool achievement = tasks.anyAwardWaiting([](int id) { return id > 2; });
    ui::setShown(redPoint_1, day);
    ui::setShown(redPoint_2, achievement);
}

// ---- The look ----

using namespace look;  // NOLINT: the shared dialog look

namespace {

constexpr float kDlgW = 660, kDlgH = 1000;
constexpr float kRowW = 600;

// One row: a cream card with the task's picture, its title and goal, the grade stars, a progress bar and
// the gem button on the right.
eng::SceneObject& buildDayTaskItem(eng::World& world, eng::SceneObject* parent) {
    eng::SceneObject& o = parent ? eng::uiElement(*parent, "Item") : world.create("Item");
    if (!parent) o.add<eng::RectTransform>();
    ui::place(o, ui::at({0.5f, 0}, 0, 0, kRowW, DayTaskGroup::kRowH));
    // The card lets the pointer through, so a drag that starts on it scrolls the list.
    eng::Image& card = ui::rect(o, kCard, 28);
    card.raycastTarget = false;
    DayTaskItem& item = o.add<DayTaskItem>();
    roundRect(o, "IconWell", palette::White.withAlpha(0.75f), 56, ui::at({0, 0.5f}, 16, 0, 112, 112));
    item.icon = &picture(o, "Icon", "icon_video", ui::at({0, 0.5f}, 26, 0, 92, 92));
    item.icon->preserveAspect = true;
    item.titleText = &panelText(o, "TitleText", "", 26, ui::at({0, 0}, 142, 12, 260, 38), Ink, true);
    item.titleText->hAlign = eng::HAlign::Left;
    for (int i = 0; i < DayTaskItem::kMaxStars; ++i) {
        item.stars[static_cast<size_t>(i)] = &picture(o, "Star" + std::to_string(i), "grade_star_empty",
                                                      ui::at({0, 0}, 142 + 30.f * i, 50, 28, 28));
    }
    item.messageText = &panelText(o, "MessageText", "", 21, ui::at({0, 0}, 142, 80, 280, 28), InkSoft);
    item.messageText->hAlign = eng::HAlign::Left;
    picture(o, "BarBack", "bar_bg", ui::at({0, 0}, 142, 110, 270, 28));
    item.progressImage = &picture(o, "BarFill", "bar_fill", ui::at({0, 0}, 142, 110, 270, 28));
    item.progressText = &ui::labelChild(o, "ProgressText", "0 / 0", 20, ui::at({0, 0}, 142, 108, 270, 30),
                                        palette::White, true);

    DayTaskItem* self = &item;
    item.awardText = &iconButton(o, "GetButton", "button_green", "gem", "0",
                                 ui::at({1, 0.5f}, -16, 0, 160, 84), [self] { self->Btn_OnGetAwardClick(); });
    eng::SceneObject& button = *o.find("GetButton");
    // The disabled look: a grey veil over the button; the press still reaches the button and is refused.
    eng::Image& gray =
        roundRect(button, "GrayBtn", eng::Color{120, 124, 132, 190}, 30, ui::centered(0, 0, 160, 84));
    item.grayBtn = &gray.owner();
    // Every grade taken: a stamp over the button.
    eng::Image& done = roundRect(o, "Over", palette::Green, 30, ui::at({1, 0.5f}, -16, 0, 160, 84));
    done.raycastTarget = true;  // nothing to press under it any more
    ui::labelChild(done.owner(), "Text", "DONE", 30, ui::centered(0, -2, 160, 84), palette::White, true)
        .outline = palette::GreenDark;
    item.over = &done.owner();
    item.over->setActive(false);
    return o;
}

// A tab: the chosen look (its colour) with the idle look over it, and the red point.
eng::SceneObject& tab(eng::SceneObject& p, const char* name, const char* caption, float x,
                      std::function<void()> onClick, eng::SceneObject*& idle, eng::SceneObject*& redPoint) {
    eng::Button& b =
        ui::button(p, name, "button_orange", caption, ui::at({0.5f, 0}, x, 96, 290, 80), std::move(onClick));
    // The longer caption ("Achievements") keeps a margin from its tab's rounded edges, chosen or not.
    constexpr float kCaptionSize = 28, kCaptionW = 250;
    if (eng::SceneObject* label = b.owner().find("Label")) {
        label->get<eng::Text>()->fontSize = kCaptionSize;
        eng::rectOf(*label).sizeDelta.x = kCaptionW;
    }
    eng::Image& cover =
        roundRect(b.owner(), "Idle", eng::Color{168, 150, 120, 255}, 30, ui::centered(0, 0, 290, 80));
    panelText(cover.owner(), "Text", caption, kCaptionSize, ui::centered(0, -2, kCaptionW, 70),
              palette::PanelCream, true);
    idle = &cover.owner();
    redPoint = &ui::marker(b.owner(), "RedPoint", 34);
    return b.owner();
}

// A scrolling list under the tabs, and its rows' group.
DayTaskGroup& list(eng::SceneObject& p, const char* name, eng::SceneObject*& scroll) {
    eng::SceneObject& view = eng::uiElement(p, name);
    ui::place(view, ui::at({0.5f, 0}, 0, 196, kRowW + 20, kDlgH - 226));
    // Clear, yet it takes the drag.
    ui::rect(view, eng::Color{255, 255, 255, 0});
    view.add<eng::RectMask>();
    eng::ScrollView& sv = view.add<eng::ScrollView>();
    sv.vertical = true;
    eng::SceneObject& content = eng::uiElement(view, "Content");
    ui::place(content, ui::at({0.5f, 0}, 0, 0, kRowW, 0));
    eng::rectOf(content).pivot = {0.5f, 0};
    sv.content = &content;
    scroll = &view;
    return content.add<DayTaskGroup>();
}

}  // namespace

eng::SceneObject& buildTaskDlg(eng::SceneObject& uiRoot) {
    eng::World& world = uiRoot.world();
    if (!world.hasTemplate(DayTaskGroup::kItemTemplate))
        world.addTemplate(DayTaskGroup::kItemTemplate, buildDayTaskItem);
    eng::SceneObject* p = nullptr;
    TaskDlg& dlg = dialogShell<TaskDlg>(uiRoot, "TaskDlg", UIDlgId::TaskDlg, kDlgW, kDlgH, "Tasks",
                                        palette::Orange, palette::OrangeDark, p);
    TaskDlg* self = &dlg;
    tab(
        *p, "DayTaskButton", "Daily", -152, [self] { self->Btn_OnShowDayTaskClick(); }, dlg.dayTaskImage,
        dlg.redPoint_1);
    tab(
        *p, "AchievementButton", "Achievements", 152, [self] { self->Btn_OnAchievementClick(); },
        dlg.achievementImage, dlg.redPoint_2);
    dlg.dayTaskGroup = &list(*p, "DayTaskScroll", dlg.dayTaskScroll);
    dlg.dayTaskGroup->groupType = TaskGroupType::DayTask;
    dlg.achievementGroup = &list(*p, "AchievementScroll", dlg.achievemontScroll);
    dlg.achievementGroup->groupType = TaskGroupType::Achievement;
    dlg.achievemontScroll->setActive(false);
    dlg.dayTaskImage->setActive(false);
    for (DayTaskGroup* g : {dlg.dayTaskGroup, dlg.achievementGroup}) g->dlg = &dlg;
    return dlg.owner();
}

}  // namespace vx
