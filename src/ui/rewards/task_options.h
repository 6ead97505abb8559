#pragma once
// The main screen's side menu (`TaskOptions`): a panel that slides in from the left over a dimmed screen
// with the entries of the daily rewards (tasks, sign-in, time props), and a red point on its toggle while
// a task reward waits.
#include "core/signal.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"

namespace vx {

class TaskOptions final : public eng::Behaviour {
public:
    enum class MoveState { Start = 0, Moving = 1, End = 2 };
    static constexpr float totalTimer = 0.25f;

    eng::SceneObject* sideRect = nullptr;  // the sliding panel
    eng::Image* bgImage = nullptr;         // the dimming background (it also closes the menu on a tap)
    eng::SceneObject* taskRedPoint = nullptr;
    eng::Vec2 startPos{-400, 0};  // closed: off the left edge
    eng::Vec2 endPos{0, 0};       // open
    float endAlpha = 0.6f;
    MoveState moveState = MoveState::Start;

    void onEnable() override;
    void onDisable() override;
    void Btn_OnShowOrCloseClick();
    void Btn_OnTaskClick();
    void Btn_OnSignInClick();
    void Btn_OnTimePropClick();
    void RefreshRedPoint();

private:
    void open();
    void close();
    // Slides the panel to `to` and the dimming to `alpha`, then runs `done`.
    eng::Routine slide(eng::Vec2 to, float alpha, bool opening);
    eng::RoutineId routine_ = 0;
    Subscription backSub_;
};

// Builds the menu and its toggle under the main window; the menu covers the window and starts closed.
TaskOptions& buildTaskOptions(eng::SceneObject& window);

}  // namespace vx
