#include "ui/battle/wing_plane_tip.h"

#include "ui/kit/dialog_look.h"

namespace vx {

void WingPlaneTip::onEnable() {
    if (action) action->Show();
}

void WingPlaneTip::Btn_OnSureClick() {
    if (action) action->Hide(false);
}

using namespace look;  // NOLINT: the shared dialog look

eng::SceneObject& buildWingPlaneTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    WingPlaneTip& tip =
        tipShell<WingPlaneTip>(uiRoot, "WingPlaneTip", UITipId::WingPlaneTip, 560, 500, panel);
    panelText(*panel, "Title", "Wing planes!", 42, ui::centered(0, -185, 500, 60), Ink, true);
    // A luck box, and what comes out of it: a small plane beside the craft.
    picture(*panel, "LuckBox", "luckbox", ui::centered(-110, -60, 120, 120));
    panelText(*panel, "Arrow", ">", 56, ui::centered(0, -64, 60, 80), InkSoft, true);
    picture(*panel, "WingPlane", "plane_3", ui::centered(110, -60, 130, 130));
    panelText(*panel, "Message", "Catch a luck box in battle: a wing plane flies and fires beside you.", 26,
              ui::centered(0, 60, 480, 80), InkSoft);
    WingPlaneTip* self = &tip;
    ui::button(*panel, "SureButton", "button_green", "Got it", ui::centered(0, 175, 260, 90),
               [self] { self->Btn_OnSureClick(); });
    return tip.owner();
}

}  // namespace vx
