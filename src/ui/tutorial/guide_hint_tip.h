#pragma once
// The one-time hint tip of the airfield (a task reward waits, coins are short, ...) and the tip that tells
// why a battle may not start yet. Confirming it lights the button the hint is about.
#include <string_view>

#include "core/signal.h"
#include "engine/ui/ui.h"
#include "progression/guide_mgr.h"

namespace vx {

class DlgAction;
class NewUITip;

class GuideHintTip final : public eng::Behaviour {
public:
    struct Texts {
        std::string_view title, message, icon;
    };
    // The title and message of a hint; nothing for a type that has none (the texts then stay as they are).
    static const Texts* TextsFor(int type);

    eng::Text* hintText_1 = nullptr;  // title
    eng::Text* hintText_2 = nullptr;  // message
    eng::Image* iconImage = nullptr;  // what the hint is about
    int _type = -1;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void SetType(int type);
    void Btn_OnSureClick();

private:
    NewUITip* _tip = nullptr;
    DlgAction* _action = nullptr;
    Subscription _paramSub;
};

// Builds the tip, inactive, under the interface root; the window manager builds it when it first opens.
eng::SceneObject& buildGuideHintTip(eng::SceneObject& uiRoot);

}  // namespace vx
