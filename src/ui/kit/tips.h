#pragma once
// The shared open/close animation of dialogs and tips, and the generic tips: exit confirmation, the
// wheel's reward notice, the reward notice after a video, the waiting spinner, and the tip text.
#include <memory>
#include <string>

#include "core/params.h"
#include "core/signal.h"
#include "core/ui_layers.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "progression/turn_table_mgr.h"
#include "ui/kit/ui_ids.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

// The band, canvas y from the top, that open dialogs keep to while the medium-rectangle ad shows at the
// bottom (the title ribbon and close button stand above a panel's top, hence the top margin).
constexpr float kClearOfAdTop = 60;
constexpr float kClearOfAdBottom = eng::kCanvasHeight - layers::kBottomAdHeight - 16;

class DlgAction final : public eng::Behaviour {
public:
    eng::SceneObject* target = nullptr;  // the panel that is scaled
    void Show();
    void Hide(bool isGuide = false);
    // While the medium-rectangle ad shows at the bottom, the panel sits in the space above it (moved up,
    // and scaled down when it is too tall), so the ad never hides the dialog's buttons.
    void lateUpdate() override;

private:
    struct Fit {
        float scale = 1, centreY = 0;
        bool operator==(const Fit&) const = default;
    };
    Fit wantedFit() const;
    // The scale the open and close pops grow the panel to: 1.2 times its fitted size, or less when that
    // would push its title or close button off the screen.
    float overshootScale() const;
    void playOpen();
    eng::TweenPtr running_;
    Fit fit_;
    bool naturalKnown_ = false, opening_ = false;
    float naturalY_ = 0;  // the panel's own anchored y
};

struct VedioAwardInfo {
    std::string icon;  // sprite name
    std::string describe;
    VedioAwardType type = VedioAwardType::None;
};

struct TurnTableAwardInfo {
    TurnTableAwardType type = TurnTableAwardType::None;
    std::string icon;
    std::string message;
};

// A tip that looks up its NewUITip and DlgAction when it comes alive and follows the tip contract.
class TipBase : public eng::Behaviour {
public:
    void awake() override;

protected:
    NewUITip* _tip = nullptr;
    DlgAction* action = nullptr;
};

// The exit confirmation. Over the airfield it quits the game; over a battle it offers to leave the battle
// for the airfield (the stage kept, nothing paid), and holds the fight while it asks.
class ExitTip final : public TipBase {
public:
    eng::Text* titleText = nullptr;
    eng::Text* messageText = nullptr;
    eng::Text* sureText = nullptr;
    eng::Text* cancelText = nullptr;

    void onEnable() override;
    void onDisable() override;
    void Btn_OnSureClick();
    bool inBattle() const { return inBattle_; }

private:
    void showWording();
    bool inBattle_ = false, heldBattle_ = false;
    Subscription battleWonSub_;
};

class AwardTip final : public TipBase {
public:
    eng::Text* awardText = nullptr;
    eng::Image* awardImage = nullptr;
    TurnTableAwardType awardType = TurnTableAwardType::None;
    void onEnable() override;
    void onDisable() override;
    void SetTipInfo(const std::shared_ptr<Params>& p);

private:
    Subscription sub_;
};

class VedioHintTip final : public TipBase {
public:
    eng::Text* awardText = nullptr;
    eng::Image* awardImage = nullptr;
    VedioAwardType _type = VedioAwardType::None;
    void onEnable() override;
    void onDisable() override;
    void SetTipInfo(const std::shared_ptr<Params>& p);
    void Btn_OnGetAwardClick();

private:
    Subscription sub_;
};

class WaitingTip final : public TipBase {
public:
    eng::SceneObject* waitCirleGo = nullptr;
    float totalTime = 3.f;
    float curTime = 0.f;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void HideSelf();
    Subscription hideOnVideoEnd_;
};

// The shell every tip shares: a dimmed backdrop that blocks what lies under it, a panel that pops open
// (the DlgAction target), the tip's NewUITip, and its own component T. Built inactive under `root`.
eng::SceneObject& tipShellObject(eng::SceneObject& root, const char* name, UITipId id, float w, float h,
                                 eng::SceneObject*& panel);
template <class T>
T& tipShell(eng::SceneObject& root, const char* name, UITipId id, float w, float h,
            eng::SceneObject*& panel) {
    return tipShellObject(root, name, id, w, h, panel).add<T>();
}

class ShowTipText final : public eng::Behaviour {
public:
    eng::Text* tipText = nullptr;
    eng::Text* wayText = nullptr;  // where to get more, under a refusal (absent on a plain notice)
    void WriteTipText(const std::string& text) {
        if (tipText) tipText->text = text;
    }
};

}  // namespace vx
