#include "ui/battle/temp_ui.h"

#include <string>

#include "battle/scene_control.h"
#include "battle/scene_manager.h"
#include "core/game_session.h"
#include "presentation/art/palette.h"
#include "ui/battle/play_window.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

void TempUI::showStage() {
    if (stageNum) stageNum->text = "Stage " + std::to_string(SceneManager::Instance().CurLevel());
}

void TempUI::StartGame() {
    UIMgr* ui = UIMgr::Instance();
    eng::SceneObject* battle =
        ui && ui->window(UIWindowID::Playing) ? &ui->window(UIWindowID::Playing)->owner() : nullptr;
    if (!battle) {
        Debugger::LogError("TempUI: no battle window to start");
        return;
    }
    showStage();
    ui::setShown(startGameUI, false);
    PlayWindow::StartBattle(*battle);
    ui->ChangeWindow(UIWindowID::Playing);
}

void TempUI::ShowEnterNextBtn() { ui::setShown(enterNextUI, true); }

void TempUI::EnterNextBtnClick() {
    SceneControl* c = SceneControl::Instance();
    if (!c) return;
    showStage();
    c->EnterNextLevel();
    ui::setShown(enterNextUI, false);
}

TempUI& buildTempUI(eng::SceneObject& uiRoot) {
    // A strip in the gap between the board and the buy button, clear of the player's own buttons.
    eng::SceneObject& o = eng::uiElement(uiRoot, "TempUI");
    ui::place(o, ui::at({0, 1}, 16, -236, 460, 56));
    TempUI& t = o.add<TempUI>();
    eng::SceneObject& plate = ui::pill(o, "Plate", ui::at({0, 0.5f}, 0, 0, 160, 48));
    t.stageNum =
        &ui::labelChild(plate, "StageNum", "", 26, ui::centered(0, -1, 150, 48), palette::White, true);
    TempUI* self = &t;
    t.startGameUI = &ui::button(o, "StartGameButton", "button_orange", "Start",
                                ui::at({0, 0.5f}, 170, 0, 130, 52), [self] { self->StartGame(); })
                         .owner();
    t.enterNextUI =
        &ui::button(o, "EnterNextButton", "button_green", "Next", ui::at({0, 0.5f}, 310, 0, 130, 52), [self] {
             self->EnterNextBtnClick();
         }).owner();
    t.enterNextUI->setActive(false);
    return t;
}

}  // namespace vx
