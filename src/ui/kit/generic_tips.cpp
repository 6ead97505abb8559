#include "ui/kit/generic_tips.h"

#include <string>

#include "engine/ui/ui.h"
#include "ui/kit/tips.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kPanelInk{40, 52, 84};

// Words on the cream panels: dark, without the outline that labels over the airfield need.
eng::Text& panelText(eng::SceneObject& parent, const std::string& name, const std::string& text, float size,
                     const ui::Placement& where, bool bold = false) {
    eng::Text& t = ui::labelChild(parent, name, text, size, where, kPanelInk, bold);
    t.outline = {0, 0, 0, 0};
    return t;
}

}  // namespace

eng::SceneObject& buildExitTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    ExitTip& exit = tipShell<ExitTip>(uiRoot, "ExitTip", UITipId::ExitTip, 560, 340, panel);
    // The words are the airfield's until shown: a battle asks its own question (ExitTip::onEnable).
    exit.titleText =
        &panelText(*panel, "Title", "Leave the airfield?", 40, ui::centered(0, -90, 500, 60), true);
    exit.messageText = &panelText(*panel, "Message", "Your planes keep earning while you are away.", 26,
                                  ui::centered(0, -25, 500, 60));
    ExitTip* exitPtr = &exit;
    exit.sureText = ui::button(*panel, "SureButton", "button_orange", "Quit", ui::centered(-125, 95, 210, 84),
                               [exitPtr] { exitPtr->Btn_OnSureClick(); })
                        .owner()
                        .getInChildren<eng::Text>();
    DlgAction* exitAction = exit.owner().get<DlgAction>();
    exit.cancelText = ui::button(*panel, "CancelButton", "button_green", "Stay",
                                 ui::centered(125, 95, 210, 84), [exitAction] { exitAction->Hide(false); })
                          .owner()
                          .getInChildren<eng::Text>();
    return exit.owner();
}

eng::SceneObject& buildAwardTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    AwardTip& award = tipShell<AwardTip>(uiRoot, "AwardTip", UITipId::AwardTip, 560, 460, panel);
    panelText(*panel, "Title", "Congratulations!", 42, ui::centered(0, -170, 500, 60), true);
    eng::SceneObject& aimg = eng::uiElement(*panel, "AwardImage");
    ui::place(aimg, ui::centered(0, -40, 160, 160));
    award.awardImage = &ui::image(aimg, "coin");
    award.awardText = &panelText(*panel, "AwardText", "", 32, ui::centered(0, 70, 500, 60), true);
    DlgAction* awardAction = award.owner().get<DlgAction>();
    ui::button(*panel, "CloseButton", "button_green", "OK", ui::centered(0, 165, 240, 84),
               [awardAction] { awardAction->Hide(false); });
    return award.owner();
}

eng::SceneObject& buildVedioHintTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    VedioHintTip& video =
        tipShell<VedioHintTip>(uiRoot, "VedioHintTip", UITipId::VedioHintTip, 560, 460, panel);
    panelText(*panel, "Title", "Reward", 42, ui::centered(0, -170, 500, 60), true);
    eng::SceneObject& vimg = eng::uiElement(*panel, "AwardImage");
    ui::place(vimg, ui::centered(0, -40, 160, 160));
    video.awardImage = &ui::image(vimg, "coin");
    video.awardText = &panelText(*panel, "AwardText", "", 32, ui::centered(0, 70, 500, 60), true);
    VedioHintTip* videoPtr = &video;
    ui::button(*panel, "GetButton", "button_green", "Collect", ui::centered(0, 165, 260, 84),
               [videoPtr] { videoPtr->Btn_OnGetAwardClick(); });
    return video.owner();
}

eng::SceneObject& buildWaitingTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    WaitingTip& wait = tipShell<WaitingTip>(uiRoot, "WaitingTip", UITipId::WaitingTip, 300, 300, panel);
    eng::SceneObject& spinner = eng::uiElement(*panel, "Spinner");
    ui::place(spinner, ui::centered(0, -20, 120, 120));
    ui::image(spinner, "icon_clock");
    wait.waitCirleGo = &spinner;
    panelText(*panel, "Label", "Loading video...", 28, ui::centered(0, 95, 280, 50));
    return wait.owner();
}

}  // namespace vx
