#pragma once
// The tip that tells of wing planes: a luck box caught in battle brings a wing plane that fights beside the
// craft for a while. It pops open each time it is shown.
#include "engine/ui/ui.h"
#include "ui/kit/tips.h"

namespace vx {

class WingPlaneTip final : public TipBase {
public:
    void onEnable() override;
    void Btn_OnSureClick();
};

eng::SceneObject& buildWingPlaneTip(eng::SceneObject& uiRoot);

}  // namespace vx
