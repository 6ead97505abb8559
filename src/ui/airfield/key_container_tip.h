#pragma once
// The tip of the main screen's key container, shown while it is not yet full: how many box keys are
// collected and what they open.
#include <array>
#include <vector>

#include "core/signal.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

class DlgAction;

// The tip of the key container: how many keys are collected, and what they are for.
class KeyContainerTip final : public eng::Behaviour {
public:
    std::array<eng::Image*, 3> keyImages{};
    eng::Text* countText = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void Btn_OnSureClick();
    void Btn_OnBoxCreateHintClick();

private:
    NewUITip* _tip = nullptr;
    DlgAction* _action = nullptr;
    Subscription _paramSub;
    std::vector<eng::TweenPtr> _keyTweens;
};

// Builds the tip, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildKeyContainerTip(eng::SceneObject& uiRoot);

}  // namespace vx
