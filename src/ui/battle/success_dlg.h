#pragma once
// The won-stage dialog: on every fifth stage jewels and a box key (tripled jewels by a video); on the
// others the three-card pick, one card free or all after a video. Collecting goes back to the airfield.
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "core/currency_mgr.h"
#include "core/event_dictionary.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "progression/draw_card_mgr.h"
#include "services/ad_control.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

// One card of the pick: its back until turned, then its prize with a glow behind it.
struct PickCard {
    eng::SceneObject* back = nullptr;
    eng::SceneObject* face = nullptr;
    eng::SceneObject* glow = nullptr;
    eng::Image* icon = nullptr;
    eng::Text* amount = nullptr;
    eng::Text* mark = nullptr;  // the "?" on the back
    eng::Color markOutline;     // its outline at full strength
    CardInfo prize;
    bool isOpen = false;
};

class SuccessDlg final : public EarningDlgBase {
public:
    eng::Text* levelText = nullptr;
    eng::Text* awardText = nullptr;
    eng::Text* keyText = nullptr;
    eng::SceneObject* returnGo = nullptr;
    eng::SceneObject* bossAwardGo = nullptr;
    eng::SceneObject* normalAwardGo = nullptr;
    eng::SceneObject* bossVedioGo = nullptr;
    eng::SceneObject* normalVedioGo = nullptr;
    eng::SceneObject* openAllGo = nullptr;
    eng::SceneObject* closeGo = nullptr;
    std::set<CurrencyType> typeHashSet;
    int awardNum = 0;
    bool isBossLevel = false;
    int curLevel = 0;
    std::array<PickCard, 3> cards;
    bool isSelect = false;

    // The turn of a card: the back pops (0.8, then 1), turns to its edge, the face takes its place at the
    // edge and turns to face the player. The prize is paid when the card is pressed, not when it lands.
    static constexpr float kPopDown = 0.2f, kPopUp = 0.1f, kTurnAway = 0.3f, kTurnIn = 0.3f;
    static constexpr float kTurnSeconds = kPopDown + kPopUp + kTurnAway + kTurnIn;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    void SetRetunButtonActive(bool on);
    void AddParticleToHashSet(CurrencyType type) { typeHashSet.insert(type); }
    void HideVedioButton();

    void Btn_OnGetAwardClick();
    // The corner button collects, and is there only while collecting is.
    void Btn_OnCloseClick() { Btn_OnGetAwardClick(); }
    void Btn_OnVedioClick();
    void VedioCallBack(bool isSuccess) override;
    // The pick: a card pressed (only the first turns), and the video that turns all.
    void Btn_OnCardClick(int index);
    void Btn_OnOpenAllCardClick();
    void OpenAllCallBack(bool isSuccess);

private:
    void turn(PickCard& card);
    void resetCard(PickCard& card);
    void playTurn(PickCard& card);
    void stopTurns();
    void flyToCounters();
    void afterCollect();
    ScopedEvent<EventCode, bool> _openAllSub;
    bool _openAllPending = false;
    bool _openAllAsked = false;
    std::vector<eng::TweenPtr> _turns;
};

SuccessDlg& buildSuccessDlg(eng::SceneObject& parent);

}  // namespace vx
