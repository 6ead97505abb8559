#pragma once
// The stage-cleared dialog that plays the next stage in place, without the way home. The battle's own
// flow does not open it (the success dialog does the work); it is kept for builds that chain stages.
#include "engine/ui/ui.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

class PassDlg final : public EarningDlgBase {
public:
    void onEnable() override;
    void onDisable() override;

    void Btn_OnNextLevelClick();
    // The corner button goes on as well: this dialog has no way out of the battle to offer.
    void Btn_OnCloseClick() { Btn_OnNextLevelClick(); }
};

PassDlg& buildPassDlg(eng::SceneObject& parent);

}  // namespace vx
