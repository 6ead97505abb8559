#pragma once
// A button that a one-time hint points at: when the player confirms that hint, the button glows for a few
// seconds and the hint counts as seen, so it never comes back.
#include "core/signal.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"
#include "progression/guide_mgr.h"

namespace vx {

class GuideStageDriver final : public eng::Behaviour {
public:
    static constexpr float kGlowSeconds = 4;

    GuideStageType _type = GuideStageType::None;
    eng::SceneObject* effectGo = nullptr;  // the glow

    void onEnable() override;
    void onDisable() override;
    // The player pressed the button itself: the glow has done its work.
    void OnButtonPressed();

private:
    void OnStageGuideEvent(GuideStageType type);
    void setGlow(bool on);
    eng::Routine glowFor();

    Subscription _stageSub;
    eng::RoutineId _glow = 0;
};

// Puts a glow over `button` and the driver for `type` on it; the button's own press hides the glow.
GuideStageDriver& addGuideStageDriver(eng::SceneObject& button, GuideStageType type);

}  // namespace vx
