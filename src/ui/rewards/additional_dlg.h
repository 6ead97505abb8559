#pragma once
// The gold-sources dialog, offered when coins run short: each entry jumps to a place that gives coins
// (time props, the wheel, the earning speed-up, the shop), and a marker points at that place meanwhile.
#include "core/signal.h"
#include "engine/ui/ui.h"
#include "progression/additional_mgr.h"

namespace vx {

class DlgAction;

class AdditionalDlg final : public eng::Behaviour {
public:
    DlgAction* dlgAction = nullptr;  // _dlgAction

    void onEnable() override;
    void onDisable() override;
    void Btn_OnGoToTypeClick(int id);
    void Btn_OnExitClick();
    void Btn_OnCloseClick() { Btn_OnExitClick(); }  // the corner button
};

// The marker on a gold source, shown while a jump to it runs.
class AdditionalGuide final : public eng::Behaviour {
public:
    AdditionalMgr::GoToType goToType = AdditionalMgr::GoToType::None;
    eng::SceneObject* guideGo = nullptr;

    void onEnable() override;
    void onDisable() override;

private:
    Subscription _sub;
};

AdditionalDlg& buildAdditionalDlg(eng::SceneObject& parent);
// Puts a marker on `target` that shows while the jump to `type` runs.
AdditionalGuide& addAdditionalGuide(eng::SceneObject& target, AdditionalMgr::GoToType type);

}  // namespace vx
