#include "ui/kit/tips.h"

#include <algorithm>
#include <any>

#include "core/battle_notices.h"
#include "core/game_session.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "services/ads_manager.h"
#include "ui/airfield/main_window.h"
#include "ui/battle/play_window.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

// ---- DlgAction ----

void DlgAction::Show() {
    playOpen();
    AdsManager::Instance().ShowBanner();
}

void DlgAction::playOpen() {
    eng::SceneObject* t = target ? target : &owner();
    if (running_) running_->kill();
    const float k = fit_.scale;
    t->transform().scale = {0.2f * k, 0.2f * k, 0.2f * k};
    const float peak = overshootScale();
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(*t, {peak, peak, peak}, 0.2f))
        .append(eng::tweenScale(*t, {0.9f * k, 0.9f * k, 0.9f * k}, 0.1f))
        .append(eng::tweenScale(*t, {k, k, k}, 0.05f));
    seq->bindTo(t->lifeToken());
    running_ = world().tweens().add(seq);
    opening_ = true;
}

namespace {

// How far the panel's shown parts (the title ribbon and the close button stand above its top) reach above
// and below its centre, at scale 1: a panel drawn at no size has nothing to measure.
struct Reach {
    float up = 0, down = 0;
};

void reachOf(const eng::SceneObject& o, float centreY, float scale, Reach& r) {
    if (!o.activeInHierarchy()) return;
    if (const eng::RectTransform* rt = o.get<eng::RectTransform>()) {
        const eng::RectF box = rt->worldRect();
        r.up = std::max(r.up, (centreY - box.y) / scale);
        r.down = std::max(r.down, (box.y + box.h - centreY) / scale);
    }
    for (const auto& c : o.children()) reachOf(*c, centreY, scale, r);
}

}  // namespace

float DlgAction::overshootScale() const {
    constexpr float kOvershoot = 1.2f;
    const float k = fit_.scale;
    const eng::SceneObject* t = target ? target : &owner();
    const eng::RectTransform* rt = t->get<eng::RectTransform>();
    const float now = t->transform().scale.y;
    if (!rt || now <= 0.01f) return kOvershoot * k;
    Reach reach;
    reachOf(*t, rt->worldCenter().y, now, reach);
    // The pop may grow the panel only as far as keeps every part of it on the screen; at rest it fits.
    constexpr float kEdge = 4;  // kept clear of the screen's edge
    const float centre = eng::kCanvasHeight / 2 + fit_.centreY;
    float peak = kOvershoot * k;
    if (reach.up > 0) peak = std::min(peak, (centre - kEdge) / reach.up);
    if (reach.down > 0) peak = std::min(peak, (eng::kCanvasHeight - kEdge - centre) / reach.down);
    return std::max(peak, k);
}

DlgAction::Fit DlgAction::wantedFit() const {
    const eng::SceneObject* t = target ? target : &owner();
    const eng::RectTransform* rt = t->get<eng::RectTransform>();
    if (!rt || !naturalKnown_) return {};
    if (!AdsManager::Instance().isMRecShowing()) return {1, naturalY_};
    // Canvas y of the panel's centre is half the canvas plus its anchored y (the panels are centred).
    constexpr float kTop = kClearOfAdTop, kBottom = kClearOfAdBottom;
    const float h = rt->sizeDelta.y, room = kBottom - kTop, half = eng::kCanvasHeight / 2;
    if (h > room) return {room / h, kTop + room / 2 - half};
    const float centre = std::clamp(half + naturalY_, kTop + h / 2, kBottom - h / 2);
    return {1, centre - half};
}

void DlgAction::lateUpdate() {
    eng::SceneObject* t = target ? target : &owner();
    eng::RectTransform* rt = t->get<eng::RectTransform>();
    if (!rt) return;
    if (!naturalKnown_) {
        naturalY_ = rt->anchoredPosition.y;
        naturalKnown_ = true;
    }
    const Fit want = wantedFit();
    if (want == fit_) return;
    const bool opening = opening_ && running_ && running_->alive() && !running_->isComplete();
    const bool resting = !running_ || running_->isComplete();
    fit_ = want;
    rt->anchoredPosition.y = want.centreY;
    if (opening && t->transform().scale.x > 0) {
        playOpen();  // the ad came up as the dialog opened: open again at the fitted size
    } else if (resting) {
        t->transform().scale = {want.scale, want.scale, want.scale};
    }
}

void DlgAction::Hide(bool /*isGuide*/) {
    opening_ = false;
    eng::SceneObject* t = target ? target : &owner();
    if (running_) running_->kill();
    const float k = fit_.scale;
    const float peak = overshootScale();
    t->transform().scale = {k, k, k};
    auto seq = std::make_shared<eng::Sequence>();
    eng::SceneObject* root = &owner();
    seq->append(eng::tweenScale(*t, {peak, peak, peak}, 0.1f))
        .append(eng::tweenScale(*t, {0, 0, 0}, 0.1f))
        .appendCallback([root] { root->setActive(false); });
    seq->bindTo(root->lifeToken());
    running_ = world().tweens().add(seq);
    AdsManager::Instance().HideBanner();
}

// ---- Tips ----

eng::SceneObject& tipShellObject(eng::SceneObject& root, const char* name, UITipId id, float w, float h,
                                 eng::SceneObject*& panel) {
    constexpr eng::Color kDim{6, 12, 30, 170};
    eng::SceneObject& o = eng::uiElement(root, name);
    eng::rectOf(o).stretch();
    o.setActive(false);
    o.add<eng::SortingBand>(layers::kTip);
    ui::rect(o, kDim);
    eng::SceneObject& p = eng::uiElement(o, "Panel");
    ui::place(p, ui::centered(0, 0, w, h));
    ui::image(p, "panel");
    panel = &p;
    o.add<NewUITip>(id);
    o.add<DlgAction>().target = &p;
    return o;
}

void TipBase::awake() {
    _tip = owner().get<NewUITip>();
    action = owner().get<DlgAction>();
}

void ExitTip::onEnable() {
    inBattle_ = PlayWindow::Shown();
    showWording();
    if (inBattle_) {
        heldBattle_ = PlayWindow::HoldBattle();
        // Shots already flying may still win the stage: then the success dialog answers, not this question.
        battleWonSub_ = BattleNotices::Instance().flyOutDone.subscribe([this] {
            if (_tip) _tip->Hide();
        });
    }
    if (action) action->Show();
}

void ExitTip::onDisable() {
    battleWonSub_.reset();
    if (heldBattle_) PlayWindow::ResumeBattle();
    heldBattle_ = false;
}

void ExitTip::showWording() {
    auto set = [](eng::Text* t, const char* words) {
        if (t) t->text = words;
    };
    set(titleText, inBattle_ ? "Leave the battle?" : "Leave the airfield?");
    set(messageText, inBattle_ ? "You keep your stage and play it again next time."
                               : "Your planes keep earning while you are away.");
    set(sureText, inBattle_ ? "Leave" : "Quit");
    set(cancelText, inBattle_ ? "Fight on" : "Stay");
}

void ExitTip::Btn_OnSureClick() {
    if (inBattle_) {
        PlayWindow::LeaveBattle();
    } else if (GameSession::current().quitGame) {
        GameSession::current().quitGame();
    }
    if (action) action->Hide(false);
}

void AwardTip::onEnable() {
    if (action) action->Show();
    if (_tip)
        sub_ = _tip->onParamChange.subscribe([this](const std::shared_ptr<Params>& p) { SetTipInfo(p); });
    AdsManager::Instance().ShowMRecAds();
}

void AwardTip::onDisable() {
    sub_.reset();
    AdsManager::Instance().HideMRecAds();
}

void AwardTip::SetTipInfo(const std::shared_ptr<Params>& p) {
    if (!p) return;
    const auto* info = std::any_cast<TurnTableAwardInfo>(&p->Getobject());
    if (!info) return;
    if (awardText) awardText->text = info->message;
    if (awardImage) awardImage->sprite = info->icon;
    awardType = info->type;
}

void VedioHintTip::onEnable() {
    if (action) action->Show();
    if (_tip)
        sub_ = _tip->onParamChange.subscribe([this](const std::shared_ptr<Params>& p) { SetTipInfo(p); });
    AdsManager::Instance().ShowMRecAds();
}

void VedioHintTip::onDisable() {
    sub_.reset();
    AdsManager::Instance().HideMRecAds();
}

void VedioHintTip::SetTipInfo(const std::shared_ptr<Params>& p) {
    if (!p) return;
    const auto* info = std::any_cast<VedioAwardInfo>(&p->Getobject());
    if (!info) return;
    if (awardText) awardText->text = info->describe;
    if (awardImage) awardImage->sprite = info->icon;
    _type = info->type;
}

void VedioHintTip::Btn_OnGetAwardClick() {
    // The reward was paid by whoever asked for the video; this tip only shows it flying home.
    if (UIEffectMgr* fx = UIEffectMgr::Instance()) {
        if (_type == VedioAwardType::Gold)
            fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Gold);
        if (_type == VedioAwardType::Jewel)
            fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Jewel);
    }
    if (action) action->Hide(false);
    if (MainWindow* mw = MainWindow::Instance()) mw->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

void WaitingTip::onEnable() {
    // The spinner shows from the first frame: a tip with nothing on it reads as a frozen game.
    if (waitCirleGo) waitCirleGo->setActive(true);
    curTime = 0.f;
    hideOnVideoEnd_ = AdvertiseMgr::Instance().OnWaitingTipHideEvent.subscribe([this] { HideSelf(); });
}

void WaitingTip::onDisable() { hideOnVideoEnd_.reset(); }

void WaitingTip::update() {
    curTime += time().deltaTime();
    if (curTime >= totalTime) HideSelf();
    if (waitCirleGo && waitCirleGo->activeSelf())
        waitCirleGo->transform().rotation.z += 360.f * time().unscaledDeltaTime();
}

void WaitingTip::HideSelf() {
    if (_tip) _tip->Hide();
}

}  // namespace vx
