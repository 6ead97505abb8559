#pragma once
// Two tips around the airfield: the new-plane tip (`UnLockTip`), which celebrates the first plane of a
// level, pays its gems (doubled by a video) and tells whether a parking slot opened; and the free
// level-up tip (`FreeLevelUpTip`), which offers a better plane than the one just bought for a video.
#include <memory>
#include <vector>

#include "core/event_dictionary.h"
#include "core/params.h"
#include "core/signal.h"
#include "ui/kit/tips.h"

namespace vx {

class UnLockTip final : public TipBase {
public:
    DlgAction* dlgAction = nullptr;
    eng::Image* planeImage = nullptr;
    eng::Text* planeNameText = nullptr;
    eng::SceneObject* awardGo = nullptr;  // "new parking slot", when the level opened one
    eng::Text* jewelNumText = nullptr;
    std::vector<eng::Image*> imageArray;  // the two planes that merged
    eng::Text* lvText = nullptr;
    eng::SceneObject* mergeAniGo = nullptr;
    std::vector<eng::Image*> statBars;  // fire rate, power, speed of the level, out of 100
    int _planeID = 0;                   // the new level

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void SetInfoData(const std::shared_ptr<Params>& p);
    void Btn_OnGetAwardClick();
    void Btn_OnVedioClick();
    void VedioCallBack(bool isSuccess);
    // Pays `multiple` times the level's gems and closes; once per showing of a level.
    void Grant(int multiple);
    // The gems a new plane of `level` brings, `multiple` times over: the one number the card shows
    // (multiple 1) and the one Grant pays.
    static int64_t AwardJewel(int level, int multiple = 1);
    bool granted() const { return granted_; }

private:
    Subscription paramSub_;
    ScopedEvent<EventCode, bool> videoSub_;
    bool granted_ = false;
};

class FreeLevelUpTip final : public TipBase {
public:
    DlgAction* dlgAction = nullptr;
    eng::Image* curIcon = nullptr;
    eng::Text* curText = nullptr;
    eng::Text* curLevel = nullptr;  // the plane bought
    eng::Image* heighIcon = nullptr;
    eng::Text* heighText = nullptr;
    eng::Text* heighLevel = nullptr;  // the plane offered
    int _planeID = 0;
    int targetPlaneLevel = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void SetInfoData(const std::shared_ptr<Params>& p);
    void Btn_OnVedioClick();
    void VedioCallBack(bool isSuccess);
    void Btn_OnCloseClick();
    bool answered() const { return answered_; }

private:
    // Hands the plane to place to the buy panel, once, and closes.
    void answer(int level);
    Subscription paramSub_;
    ScopedEvent<EventCode, bool> videoSub_;
    bool answered_ = false;
};

// Each builds its tip, inactive, under the interface root; the window manager builds it when it first opens.
UnLockTip& buildUnLockTip(eng::SceneObject& uiRoot);
FreeLevelUpTip& buildFreeLevelUpTip(eng::SceneObject& uiRoot);

}  // namespace vx
