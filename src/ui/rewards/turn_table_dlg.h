#pragma once
// The lucky wheel. A spin costs 5 gems at any time, or one rewarded video while a video spin is left (one
// per three-minute cooldown, run by the main screen). The wheel turns five times and on to the prize's
// sector in three seconds, easing out, and the prize shows in the award tip. The prize is drawn and paid
// with the spin's payment, in one save, so a game closed mid-spin never loses a paid spin.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/event_dictionary.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui.h"
#include "progression/turn_table_mgr.h"
#include "ui/kit/tips.h"

namespace vx {

class TurnTableDlg final : public eng::Behaviour {
public:
    static constexpr float kSpinSeconds = 3;
    static constexpr float kWindUpSeconds = 0.3f;            // the wheel rests a moment before it turns
    static constexpr float kSettleSeconds = 0.5f;            // ... and after it stops, before the prize shows
    static constexpr const char* kFreeNowText = "Free now";  // under the video button, a spin to be had
    static constexpr const char* kNotReadyText = "Not ready yet!";  // the video spin asked for too soon

    eng::Text* freeNumText = nullptr;         // not written
    eng::Text* timeText = nullptr;            // the cooldown of the video spin
    eng::SceneObject* aroundTrans = nullptr;  // the turning wheel
    // The prizes' pictures and amounts on the wheel, in kind order; they ride round with it.
    std::array<eng::SceneObject*, TurnTableMgr::kPrizeKinds> prizeMarks{};
    float prizeRadius = 165;  // from the wheel's centre to a prize's picture
    std::vector<TurnTableAwardInfo> infoList;
    // Normalised time to normalised angle; it must rise from 0 to 1.
    std::function<float(float)> curves;
    bool isTurnAround = false;
    TurnTableAwardInfo curInfo;
    TurnTableAwardType curType = TurnTableAwardType::None;
    int curTurnTimes = 0;
    int timerForTurn = 0;
    DlgAction* dlgAction = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void Btn_OnBuyForJewelClick();
    void Btn_OnBuyForVedioClick();
    void Btn_OnShowInfoClick();
    void Btn_OnHideClick();
    void Btn_OnCloseClick() { Btn_OnHideClick(); }
    void VedioCallBack(bool isSuccess);

    // The wheel turned to `degrees` (clockwise), its prizes with it.
    void SetWheelAngle(float degrees);
    float wheelAngle() const { return _angle; }
    // "MM:SS" of a number of seconds, whole seconds.
    static std::string FormatCooldown(float seconds);

private:
    // Turns the wheel to the prize of `spin`, already paid on an airfield earning `rate` a second.
    void StartSpin(const Spin& spin, int64_t rate);
    eng::Routine TurnAround(TurnTableAwardType kind);
    void RefreshCooldownText();
    // The prize as the award tip tells it (the coin prizes with their amount).
    TurnTableAwardInfo describe(TurnTableAwardType kind, int64_t earningRate) const;

    ScopedEvent<EventCode, bool> _videoSub;
    bool _videoPending = false;       // a video was asked for and has not paid yet
    TurnTableAwardInfo _pendingInfo;  // the prize paid, for the award tip
    float _angle = 0;
};

// The wheel's rules, shown over it.
class TurnTableInfoTip final : public TipBase {
public:
    void onEnable() override;
};

eng::SceneObject& buildTurnTableDlg(eng::SceneObject& uiRoot);
eng::SceneObject& buildTurnTableInfoTip(eng::SceneObject& uiRoot);

}  // namespace vx
