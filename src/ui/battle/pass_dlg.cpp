#include "ui/battle/pass_dlg.h"

#include "battle/scene_control.h"
#include "ui/battle/play_window.h"
#include "ui/kit/dialog_look.h"

namespace vx {

void PassDlg::onEnable() { beginShow(); }

void PassDlg::onDisable() { endShow(); }

void PassDlg::Btn_OnNextLevelClick() {
    if (_closing) return;
    if (SceneControl* c = SceneControl::Instance()) c->EnterNextLevel();
    if (PlayWindow* w = PlayWindow::Instance()) w->Refresh();
    EarningDlgBase::Btn_OnCloseClick();
}

using namespace look;  // NOLINT: the shared dialog look

PassDlg& buildPassDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    PassDlg& dlg = dialogShell<PassDlg>(parent, "PassDlg", UIDlgId::PassDlg, 560, 440, "Stage Clear!",
                                        palette::Orange, palette::OrangeDark, p);
    picture(*p, "Trophy", "icon_play", ui::centered(0, -80, 140, 140));
    panelText(*p, "Message", "On to the next stage!", 32, ui::centered(0, 40, 480, 50), InkSoft);
    PassDlg* self = &dlg;
    ui::button(*p, "NextButton", "button_green", "Next", ui::centered(0, 140, 280, 100),
               [self] { self->Btn_OnNextLevelClick(); });
    return dlg;
}

}  // namespace vx
