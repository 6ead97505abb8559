#include "ui/rewards/task_options.h"

#include <algorithm>
#include <cmath>

#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "presentation/art/palette.h"
#include "progression/task_mgr.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/rewards/additional_dlg.h"
#include "ui/tutorial/guide_stage_driver.h"

namespace vx {

namespace {

void showDlg(UIDlgId id) {
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(id);
}

float distance(eng::Vec2 a, eng::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

eng::Vec2 lerp(eng::Vec2 a, eng::Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

void setAlpha(eng::Image* img, float a) {
    if (img) img->color.a = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
}

float alphaOf(const eng::Image* img) { return img ? img->color.a / 255.f : 0.f; }

}  // namespace

void TaskOptions::onEnable() {
    // Whatever a hide in mid-slide left, the menu comes back closed.
    if (bgImage) bgImage->owner().setActive(false);
    if (sideRect) eng::rectOf(*sideRect).anchoredPosition = startPos;
    moveState = MoveState::Start;
    routine_ = 0;
    RefreshRedPoint();
    // Back with the menu open closes the menu, as a tap beside it does.
    if (UIMgr* ui = UIMgr::Instance())
        backSub_ = ui->interceptBack([this] {
            if (moveState != MoveState::End) return moveState == MoveState::Moving;
            close();
            return true;
        });
}

void TaskOptions::onDisable() {
    routine_ = 0;
    backSub_.reset();
}

void TaskOptions::Btn_OnShowOrCloseClick() {
    if (moveState == MoveState::Moving) return;
    if (moveState == MoveState::Start)
        open();
    else
        close();
}

void TaskOptions::open() {
    RefreshRedPoint();
    moveState = MoveState::Moving;  // a second press in the frame before the slide starts is ignored too
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(slide(endPos, endAlpha, true));
}

void TaskOptions::close() {
    moveState = MoveState::Moving;
    if (routine_) stopRoutine(routine_);
    routine_ = startRoutine(slide(startPos, 0, false));
}

eng::Routine TaskOptions::slide(eng::Vec2 to, float alpha, bool opening) {
    co_await eng::nextFrame();
    if (opening && bgImage) {
        setAlpha(bgImage, 0);
        bgImage->owner().setActive(true);
    }
    float t = 0;
    auto* rt = sideRect ? &eng::rectOf(*sideRect) : nullptr;
    // Each frame eases a fraction of the remaining way, the fraction growing to the whole by totalTimer.
    while (rt && distance(rt->anchoredPosition, to) > 0.1f && std::fabs(alphaOf(bgImage) - alpha) > 0.002f) {
        t = std::min(t + time().deltaTime(), totalTimer);
        const float k = t / totalTimer;
        rt->anchoredPosition = lerp(rt->anchoredPosition, to, k);
        setAlpha(bgImage, alphaOf(bgImage) + (alpha - alphaOf(bgImage)) * k);
        co_await eng::nextFrame();
    }
    if (rt) rt->anchoredPosition = to;
    setAlpha(bgImage, alpha);
    if (!opening && bgImage) bgImage->owner().setActive(false);
    moveState = opening ? MoveState::End : MoveState::Start;
    routine_ = 0;
}

void TaskOptions::Btn_OnTaskClick() {
    if (moveState == MoveState::Moving) return;
    showDlg(UIDlgId::TaskDlg);
    close();
}

void TaskOptions::Btn_OnSignInClick() {
    if (moveState == MoveState::Moving) return;
    showDlg(UIDlgId::SignInDlg);
    close();
}

void TaskOptions::Btn_OnTimePropClick() {
    if (moveState == MoveState::Moving) return;
    showDlg(UIDlgId::TimePropDlg);
    close();
}

void TaskOptions::RefreshRedPoint() { ui::setShown(taskRedPoint, TaskMgr::Instance().anyAwardWaiting()); }

// ---- The look ----

TaskOptions& buildTaskOptions(eng::SceneObject& window) {
    using namespace look;  // NOLINT: the shared dialog look
    constexpr float kPanelW = 380, kPanelH = 520, kEntryH = 104;

    // The toggle on the window's left edge: the menu bars, with the red point of a waiting task reward.
    eng::SceneObject& menu = eng::uiElement(window, "TaskOptions");
    eng::rectOf(menu).stretch();
    TaskOptions& opts = menu.add<TaskOptions>();
    TaskOptions* self = &opts;
    eng::Button& toggle = ui::iconButton(menu, "MenuButton", "icon_menu", "", ui::at({0, 0}, 18, 302, 68, 68),
                                         [self] { self->Btn_OnShowOrCloseClick(); });
    opts.taskRedPoint = &ui::marker(toggle.owner(), "RedPoint");

    // The dimming over the window; a tap on it closes the menu.
    eng::SceneObject& bg = eng::uiElement(menu, "Background");
    eng::rectOf(bg).stretch();
    opts.bgImage = &ui::rect(bg, eng::Color{6, 12, 30, 0});
    bg.add<eng::Button>().addListener([self] { self->Btn_OnShowOrCloseClick(); });
    bg.setActive(false);

    eng::SceneObject& side = eng::uiElement(menu, "SideRect");
    ui::place(side, ui::at({0, 0.5f}, opts.startPos.x, opts.startPos.y, kPanelW, kPanelH));
    opts.sideRect = &side;
    roundRect(side, "Shadow", palette::Shadow.withAlpha(0.45f), 40, ui::centered(6, 12, kPanelW, kPanelH));
    eng::SceneObject& body = eng::uiElement(side, "Body");
    eng::rectOf(body).stretch();
    ui::rect(body, palette::PanelCream, 36);  // takes the pointer, so a tap on the panel keeps it open
    eng::Image& band =
        roundRect(side, "Ribbon", palette::Orange, 34, ui::at({0.5f, 0}, 0, 18, kPanelW - 40, 72));
    ui::labelChild(band.owner(), "Title", "Rewards", 36, ui::centered(0, -2, kPanelW - 60, 66),
                   palette::White, true)
        .outline = palette::OrangeDark;

    struct Entry {
        const char* name;
        const char* sprite;
        const char* icon;
        const char* caption;
        void (TaskOptions::*click)();
    };
    static constexpr Entry kEntries[] = {
        {"TaskEntry", "button_orange", "icon_task", "Tasks", &TaskOptions::Btn_OnTaskClick},
        {"SignInEntry", "button_green", "icon_signin", "Sign in", &TaskOptions::Btn_OnSignInClick},
        {"TimePropEntry", "button_blue", "icon_clock", "Time props", &TaskOptions::Btn_OnTimePropClick},
    };
    for (size_t i = 0; i < std::size(kEntries); ++i) {
        const Entry& e = kEntries[i];
        auto click = e.click;
        const float w = kPanelW - 50;
        eng::Button& b =
            ui::button(side, e.name, e.sprite, "",
                       ui::at({0.5f, 0}, 0, 116 + (kEntryH + 22) * static_cast<float>(i), w, kEntryH),
                       [self, click] { (self->*click)(); });
        picture(b.owner(), "Icon", e.icon, ui::at({0, 0.5f}, 18, -4, 72, 72));
        eng::Text& label = ui::labelChild(b.owner(), "Label", e.caption, 34,
                                          ui::at({0, 0.5f}, 100, -4, w - 112, kEntryH), {}, true);
        label.hAlign = eng::HAlign::Left;
    }
    // The task and time-prop hints open this menu and light their entry.
    addGuideStageDriver(*side.find("TaskEntry"), GuideStageType::FirstFinishTask);
    addGuideStageDriver(*side.find("TimePropEntry"), GuideStageType::TimeProp);
    addAdditionalGuide(*side.find("TimePropEntry"), AdditionalMgr::GoToType::TimeProp);
    return opts;
}

}  // namespace vx
