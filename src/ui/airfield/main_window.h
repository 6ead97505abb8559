#pragma once
// The main screen (`MainWindow`): the hub over the airfield whenever no battle runs. It shows the coins,
// gems, stage, income and box keys, rolls every currency change up or down, lights the hint markers of the
// reward systems, runs the countdowns of the free air-drop box and the free wheel spin, gates the start of
// a battle behind plane-level limits, opens every dialog of the meta game, and asks for the offline
// earnings when the game comes back from the background.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/currency_mgr.h"
#include "core/published.h"
#include "core/signal.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "progression/additional_mgr.h"
#include "progression/guide_mgr.h"

namespace vx {

class MergePanel;
class ShowStand;
class TaskOptions;

class MainWindow final : public Published<MainWindow> {
public:
    static constexpr float totalRefreshTime = 3;  // the counters re-aim at least this often
    static constexpr int kCountFrames = 30;       // a currency change rolls over about this many frames
    static constexpr int kAirDropSeconds = 60;
    static constexpr int kTurnTableSeconds = 180;
    static constexpr int kAirDropMinLevel = 6;     // no free air-drop box below this plane level
    static constexpr float kLeaveSeconds = 0.35f;  // the "_main_window" clip: controls slide off and back
    // Where the slots fit: inside the apron's frame line, under the stand (the plane flown and the battle
    // button), with a margin so that no slot touches the line.
    static constexpr float kBoardZoneTop = 614, kBoardZoneH = 420, kBoardZoneW = 600;
    static constexpr float kStandTop = 400;  // just inside the frame line's top

    // ---- The window's layout ----
    eng::Text* levelText = nullptr;   // the stage number
    eng::Text* levelText2 = nullptr;  // "Stage " and the number, on the battle button
    eng::Text* goldText = nullptr;
    eng::SceneObject* goldImage = nullptr;
    eng::Text* createGoldText = nullptr;  // the board's income per second
    eng::Text* jewelText = nullptr;
    eng::SceneObject* jewelImage = nullptr;
    eng::Text* keyText = nullptr;                // "n/3"
    eng::Text* addSpeedText = nullptr;           // "x200%" during the speed-up, else "x100%"
    eng::Text* earningText = nullptr;            // "x500%" during the five-fold boost, else "x100%"
    eng::SceneObject* hintGameobject = nullptr;  // a task reward can be claimed
    eng::SceneObject* turnHintMarker = nullptr;  // a free wheel spin is waiting (marker and label)
    eng::SceneObject* turnHintGo = nullptr;
    eng::Text* turnTableTimeText = nullptr;   // time to the next free spin
    eng::SceneObject* grayImageGo = nullptr;  // grey cover of the buy button while coins are short
    eng::SceneObject* airDropBoxParent = nullptr;
    eng::SceneObject* airDropTimerGo = nullptr;  // the countdown to the next free air-drop box
    eng::Text* airDropTimeText = nullptr;
    eng::SceneObject* maxLevelTestGo = nullptr;  // the try-out entry
    eng::SceneObject* signInRedPoint = nullptr;
    eng::SceneObject* airPlaneGo = nullptr;  // waiting air boxes
    eng::Text* airPlaneNumberText = nullptr;
    std::array<eng::SceneObject*, 3> keyGoArray{};
    eng::SceneObject* maskGo = nullptr;        // covers the screen during the key animation
    eng::SceneObject* maskGo_2 = nullptr;      // covers the screen when the board asks
    eng::SceneObject* featureImage = nullptr;  // the current plane on its pad (opens the feature dialog)
    ShowStand* showStand_ = nullptr;           // the turning model on the stand
    eng::SceneObject* board = nullptr;
    MergePanel* mergePanel = nullptr;
    TaskOptions* _taskOptions = nullptr;  // the side menu of the daily rewards
    // Makes the free air-drop box under `parent` (inactive).
    std::function<eng::SceneObject&(eng::SceneObject& parent)> airdropBox_free;

    // ---- Working state ----
    int64_t beforeGold = 0, beforeJewel = 0;  // the amounts on display
    float curRefreshTime = 0;
    int freeTurnTimes = 0;
    eng::SceneObject* airdropGo = nullptr;  // the free air-drop box now on screen
    float intervalT = 1;

    // ---- Buttons ----
    void Btn_OnSetClick();
    void Btn_OnStartGameClick();
    void Btn_OnAddSpeedDlgClick();
    void ShowSkinDlg();
    void ShowFeatureDlg();
    void Btn_OnTurnTableClick();
    void Btn_OnTimePropClick();
    void Btn_OnSignInClick();
    void Btn_OnTaskClick();
    void Btn_OnLuckDrawClick();
    void Btn_OnKeyContainerClick();
    void OnHandleAirdropBox();

    // ---- Called by other parts of the game ----
    void Refresh();
    void CurrencyRefresh();
    // Shows the keys held; a full container opens the card draw, unless the player has just left it.
    void KeyContainerControl(bool openWhenFull = true);
    void JudgeGuideStageCondition(GuideStageType type);
    void JudgeTaskGuideCondition(GuideStageType type);
    void ShowAirdropBox_Free_AD();
    void ReStartCountTime();
    void ShowTurnTableHint();
    void TurnFreeHintRefresh();
    void OpenTurnTableTimer();
    void SetMaskGoActive(bool isShow);
    // Opens the side menu, or closes it when open.
    void OpenTaskOptions();
    // The jump of the gold-sources dialog to a place that gives coins, with its marker shown meanwhile.
    void GoToGoldDlgWay(AdditionalMgr::GoToType type);
    void RevertMainAnimation();
    // The plane on the stand becomes `level`, with a pop.
    void ChangePlaneMaterial(int level);
    // The showcase shows `level` (a plane dropped on it), without the pop.
    void ShowcasePlane(int level);
    // Finger control of the showcase (the feature dialog turns it on while a finger is down).
    void SetRotateStatue(bool on);
    // The board's income per second with the boosts that run now.
    static int64_t CurrentEarning();

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    // Builds the window (inactive until the window manager shows it) under `parent`.
    static eng::SceneObject& build(eng::SceneObject& parent);

private:
    // Slides the controls off (forward) or back on; the board view stays.
    struct Slide {
        eng::SceneObject* object;
        eng::Vec2 rest, away;
    };
    void fitBoard();
    void refreshBoostLabels();
    void refreshCountdowns();
    // The count of waiting crates and its badge, when the queue has changed.
    void refreshAirBoxBadge();
    void developerShortcuts();
    void playMainAnimation(bool forward);
    eng::Routine countRoutine(CurrencyType type, int64_t target);
    eng::Routine leaveRoutine();
    eng::Routine goToGoldRoutine(AdditionalMgr::GoToType type);

    std::vector<Slide> slides_;
    std::vector<eng::TweenPtr> slideTweens_;
    eng::RoutineId goldRoutine_ = 0, jewelRoutine_ = 0;
    eng::TweenPtr keyTween_, goldPulse_, jewelPulse_;
    bool away_ = false;     // the controls are slid away, or on their way
    bool leaving_ = false;  // ... or on their way back: the board is not fitted meanwhile
    bool firstRun_ = false;
    int shownAirBoxes_ = -1;  // the crate count on the badge
    Subscription currencySub_, boardLaidOut_;
};

}  // namespace vx
