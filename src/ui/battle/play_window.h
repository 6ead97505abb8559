#pragma once
// The battle's head-up display (window `Playing`): the stage labels, the progress bar of destroyed viruses,
// the pause overlay while the finger is lifted, the boss warning, the banners that name each buff picked
// (one after another) and the icons of the running buffs. It answers the battle's notices and
// opens the result dialogs; the field itself is drawn elsewhere, and the craft reads the finger directly,
// so nothing here catches the pointer.
#include <functional>
#include <memory>
#include <vector>

#include "battle/battle_types.h"
#include "core/published.h"
#include "core/signal.h"
#include "engine/ui/ui.h"

namespace vx {

class BuffeShow;

// A weapon hint waiting its turn, or on screen.
struct BuffListInfo {
    BuffType _btType = BuffType::None;
    eng::SceneObject* obj = nullptr;
    std::weak_ptr<void> life;  // the hint object's; expired once it is gone
};

class PlayWindow final : public Published<PlayWindow> {
public:
    static constexpr float kFillTweenSeconds = 0.5f;
    static constexpr float kMaxFillBeforePass = 0.99f;
    // A hint slides in from the left edge of the screen.
    static constexpr float kHintStartX = -720;

    eng::Text* leftText = nullptr;
    eng::Text* centerText = nullptr;
    eng::Text* RightText = nullptr;
    eng::Text* newLevelText = nullptr;
    eng::Image* fillImage = nullptr;
    eng::Text* fillText = nullptr;
    eng::SceneObject* pauseGo = nullptr;
    eng::SceneObject* warningGo = nullptr;
    // The template of one weapon hint (a builder, as every template is), and the buff icons.
    std::function<eng::SceneObject&(eng::SceneObject&)> weaponHintGo;
    std::vector<BuffeShow*> _buffList;
    std::vector<BuffListInfo> buffHintList;
    // The battle field's root, switched on for a battle and off on the way home (set at composition),
    // and what builds the field under it the first time a battle starts.
    eng::SceneObject* battleField = nullptr;
    std::function<void()> buildBattleField;
    int totalEnemyNumber = 0;
    int curEnemyNumber = 0;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void Refresh();
    void BarFillRefresh(int reduceNum);
    void SetPause(bool isPause);
    void SetPausePanel(bool flag);
    void FireFinish();
    float fillAmount() const;
    // A luck box was picked: its hint joins the queue, and its icon (re)starts.
    void WeaponAnimation(BuffType buffType, BuffShowType showType);
    bool hintRunning() const { return hintRunning_; }

    // The main screen's start: the field on, then the battle's start notice (the field prepares its stage).
    // `window` is the battle window's object (not yet shown, so not yet published).
    static void StartBattle(eng::SceneObject& window);
    // From a result dialog: the battle side cleared, the airfield shown, the field off.
    static void GoBackHomeWindow();
    // Whether the battle window is the one shown.
    static bool Shown();
    // While the player is asked whether to leave, the fight stands still for the craft: no virus touches
    // it and the finger does not steer it. Answers whether a running fight was held; resumed only if the
    // stage is still being fought.
    static bool HoldBattle();
    static void ResumeBattle();
    // The player leaves through the exit confirmation: a stage being fought ends without a prize and
    // without a defeat, the stage is kept, and the airfield is shown. A stage already won is left to its
    // success dialog (its prize is not lost), and a battle already over to its result dialog.
    static void LeaveBattle();

private:
    bool heldForAd_ = false;
    bool hintRunning_ = false;
    eng::RoutineId hintRoutine_{};
    void resetBar();
    void clearHints();
    void startNextHint();
    eng::Routine WeaponHintAni(BuffListInfo entry);
    void setFill(float f);
    void OnGameOver();
    Subscription startSub_, fingerSub_, progressSub_, warningSub_, overSub_, revivedSub_, passSub_,
        flyOutSub_, hintSub_;
    float fillFrom_ = 0, fillTo_ = 0, fillT_ = 1;
    bool passed_ = false;  // the stage is won: the bar stays full
};

// Builds the window, inactive, under the interface root.
eng::SceneObject& buildPlayWindow(eng::SceneObject& uiRoot);

}  // namespace vx
