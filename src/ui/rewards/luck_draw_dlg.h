#pragma once
// The nine-box draw, opened when the main screen's key container is full: each key opens one of nine
// boxes, one of which holds the top prize. The prize a box shows depends only on how many boxes were
// opened before it in this visit, never on which box was pressed. When the keys run out, a video gives
// three more (while boxes are left) and the dialog can be closed.
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/currency_mgr.h"
#include "core/event_dictionary.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "progression/draw_card_mgr.h"
#include "ui/kit/ui_mgr.h"

namespace vx {

class DlgAction;
class LuckDrawDlg;

// The key pictures of the draw and of the key container tip: each waits transparent, then in turn fades
// to opaque white while its frame (the picture's parent) pulses, 0.3 s apart. Pictures from `shown` on
// stay as spent keys.
void playKeysArriving(eng::World& world, const std::array<eng::Image*, 3>& keyImages, int shown,
                      std::vector<eng::TweenPtr>& running);

// One of the nine boxes.
class DrawItem final : public eng::Behaviour {
public:
    int itemId = 0;                       // 0..8, its place in the grid
    eng::SceneObject* boxGo = nullptr;    // the closed box
    eng::SceneObject* awardGo = nullptr;  // the prize, shown once open
    eng::Image* awardImage = nullptr;     // the prize's tile: bgSprites[0] ordinary, [1] the top prize
    eng::Image* awardIcon = nullptr;      // the prize's currency
    eng::Text* jewelNumText = nullptr;
    eng::SceneObject* effectGo = nullptr;  // the burst of light as it opens
    LuckDrawDlg* luckDrawDlg = nullptr;
    std::array<std::string, 2> bgSprites{"prize_tile", "prize_tile_top"};
    bool isHighestAward = false;
    bool isOpen = false;

    void Btn_OnSelectBoxClick();
    // Closed again, as at the start of a visit.
    void ResetItem();
    // Shows `prize` as won: the box shrinks away and the prize turns in.
    void OpenBox(const CardInfo& prize, bool isHighest);

private:
    void killTweens();
    std::vector<eng::TweenPtr> tweens_;
};

class LuckDrawDlg final : public eng::Behaviour {
public:
    // The world template the boxes are made from (registered by buildLuckDrawDlg).
    static constexpr const char* kItemTemplate = "DrawItem";
    static constexpr int kVideoKeys = DrawCardMgr::kVideoKeys;
    static constexpr float kKeyUsedSeconds = 1;  // the key-used clip

    eng::SceneObject* groupTrans = nullptr;  // where the boxes go
    std::string itemGo = kItemTemplate;
    eng::Text* higestJewelNumText = nullptr;
    std::array<eng::Image*, 3> keyImages{};
    eng::SceneObject* vedioBtn = nullptr;
    eng::SceneObject* closeBtnGo = nullptr;
    eng::Text* statusText = nullptr;  // what the player can do now
    int keyNumber = 3;                // keys left in this visit
    std::vector<DrawItem*> itemList;
    bool isCreate = false;
    int inputTimes = 0;  // boxes opened in this visit
    DlgAction* dlgAction = nullptr;
    std::vector<CardInfo> infoList;      // the nine prizes in opening order
    std::set<CurrencyType> typeHashSet;  // currencies won in this visit
    int highID = 0;                      // the opening (0-based) that yields the top prize
    int prizeLevel = 0;                  // this visit's prize level (the top prize)

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Closes the dialog; only once the keys have run out (or every box is open).
    void Btn_OnExitClick();
    // Asks for the video that gives three keys.
    void Btn_OnVedioGetKeyClick();
    void VedioCallBack(bool isSuccess);
    // A box was pressed: spends a key and pays the next prize in opening order. Answers whether a key was
    // spent; then `jewelNum` is the amount won and `isHighest` whether it was the top prize.
    bool OpenCard(int64_t& jewelNum, bool& isHighest);
    // The prize of the next opening.
    const CardInfo* nextPrize() const;
    bool closing() const { return _closing; }
    bool allOpen() const { return inputTimes >= DrawCardMgr::kNineCards; }

private:
    void CreateItems();
    // The keys as held now: buttons hidden, the key pictures arriving.
    void InitData();
    void keyUsed(int picture);
    eng::Routine afterKeyUsed();
    // The close button once no key is left or no box is; the video while boxes are left.
    void offerWayOut();
    void refreshStatus();

    ScopedEvent<EventCode, bool> _videoSub;
    std::vector<eng::TweenPtr> _keyTweens;
    bool _closing = false;
    bool _videoPending = false;  // a video was asked for and has not paid yet
};

// Builds the dialog, inactive, under the interface root, and gives the world its box template; the window
// manager builds it when it first opens.
eng::SceneObject& buildLuckDrawDlg(eng::SceneObject& uiRoot);

}  // namespace vx
