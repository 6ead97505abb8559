#include "ui/airfield/board_tips.h"

#include <algorithm>
#include <memory>
#include <string>

#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/task_mgr.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/statistics.h"
#include "ui/airfield/board_slot.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kInk{34, 48, 74};
constexpr eng::Color kWhite{255, 255, 255};

eng::Text& inkLabel(eng::SceneObject& parent, const char* name, const std::string& text, float size,
                    ui::Placement at, bool bold = false) {
    auto& t = ui::labelChild(parent, name, text, size, at, kInk, bold);
    t.outline = eng::Color{0, 0, 0, 0};
    return t;
}

// The parameter of a tip that takes a plane level; anything else is a caller's mistake, logged.
bool readLevel(const std::shared_ptr<Params>& p, const char* tip, int& level) {
    if (!p) return false;
    try {
        level = p->GetInt();
    } catch (const NotImplemented&) {
        Debugger::LogError(std::string(tip) + " needs a plane level as its parameter");
        return false;
    }
    return true;
}

const PlaneMergeInfo* infoOf(int level) { return PlaneMergeMgr::Instance().GetPlaneMergeInfo(level); }

// The showcase shows the new plane with its change effect; the main window offers it once the showcase
// exists (it comes with the presentation work), and until then the call is left out.
template <class W>
void changePlaneMaterial(W* w, int level) {
    if constexpr (requires { w->ChangePlaneMaterial(level); }) w->ChangePlaneMaterial(level);
}

void firstFinishTaskCheck() {
    if (auto* w = MainWindow::Instance()) w->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

void showWaitingTip() {
    if (auto* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip);
}

// The two planes of the level below slide together and the new plane pops out where they meet.
class UnlockMergeAnimation final : public eng::Behaviour {
public:
    std::vector<eng::Image*> parts;
    eng::Image* result = nullptr;
    void onEnable() override {
        for (size_t i = 0; i < parts.size(); ++i) {
            auto& rt = eng::rectOf(parts[i]->owner());
            const float side = i % 2 == 0 ? -1.f : 1.f;
            rt.anchoredPosition = {side * 170.f, 0};
            parts[i]->color.a = 255;
            auto move = eng::tweenAnchored(rt, {side * 40.f, 0}, 0.35f);
            move->setEase(eng::Ease::InCubic);
            world().tweens().add(move);
            auto fade = eng::tweenFade(*parts[i], 0, 0.12f);
            fade->setDelay(0.3f);
            world().tweens().add(fade);
        }
        if (!result) return;
        eng::SceneObject& card = result->owner();
        card.transform().scale = {0, 0, 1};
        auto pop = std::make_shared<eng::Sequence>();
        pop->appendInterval(0.35f)
            .append(eng::tweenScale(card, {1.2f, 1.2f, 1}, 0.2f))
            .append(eng::tweenScale(card, {1, 1, 1}, 0.1f));
        pop->bindTo(card.lifeToken());
        world().tweens().add(pop);
    }
};

eng::Image& statBar(eng::SceneObject& panel, const char* name, const char* label, float y) {
    inkLabel(panel, (std::string(name) + "Label").c_str(), label, 26, ui::centered(-190, y, 160, 36)).hAlign =
        eng::HAlign::Left;
    eng::SceneObject& bg = eng::uiElement(panel, name);
    ui::place(bg, ui::centered(70, y, 320, 26));
    ui::image(bg, "bar_bg").raycastTarget = false;
    eng::SceneObject& fill = eng::uiElement(bg, "Fill");
    eng::rectOf(fill).stretch(3);
    auto& f = ui::image(fill, "bar_fill");
    f.raycastTarget = false;
    return f;
}

// A button with a video mark that calls for attention.
eng::Button& videoButton(eng::SceneObject& panel, const char* name, const std::string& caption,
                         ui::Placement at, std::function<void()> onClick) {
    eng::Button& b = ui::button(panel, name, "button_orange", "", at, std::move(onClick));
    eng::SceneObject& icon = eng::uiElement(b.owner(), "VideoIcon");
    ui::place(icon, ui::at({0, 0.5f}, 18, 0, 64, 64));
    ui::image(icon, "icon_video").raycastTarget = false;
    icon.add<VedioButtonAnimation>();
    auto& t = ui::labelChild(b.owner(), "Label", caption, at.sizeDelta.y * 0.4f,
                             ui::centered(30, -2, at.sizeDelta.x - 90, at.sizeDelta.y), kWhite, true);
    t.raycastTarget = false;
    return b;
}

}  // namespace

// ---- UnLockTip ----

void UnLockTip::awake() {
    TipBase::awake();
    if (!dlgAction) dlgAction = action;
}

void UnLockTip::onEnable() {
    if (mergeAniGo) mergeAniGo->setActive(false);
    if (_tip)
        paramSub_ =
            _tip->onParamChange.subscribe([this](const std::shared_ptr<Params>& p) { SetInfoData(p); });
    if (dlgAction) dlgAction->Show();
    videoSub_ = ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), EventCode::UnLocakPlaneDouble,
                                             Callback<bool>([this](bool ok) { VedioCallBack(ok); }));
    AdsManager::Instance().ShowMRecAds();
    granted_ = false;
    _planeID = 0;  // each showing pays for the level it is given, never the last one's again
}

void UnLockTip::onDisable() {
    paramSub_.reset();
    videoSub_.reset();
    AdsManager::Instance().HideMRecAds();
}

void UnLockTip::SetInfoData(const std::shared_ptr<Params>& p) {
    int level = 0;
    if (!readLevel(p, "UnLockTip", level)) return;
    _planeID = level;
    granted_ = false;  // a new level is a new reward
    const PlaneMergeInfo* info = infoOf(level);
    if (planeImage) planeImage->sprite = boardPlaneSprite(level);
    if (planeNameText) planeNameText->text = info ? info->name : "";
    if (awardGo) awardGo->setActive(MergeMgr::Instance().OpenedSlotAt(level));
    const std::vector<int32_t> stats = info ? info->PercentValues() : std::vector<int32_t>{};
    for (size_t i = 0; i < statBars.size(); ++i)
        if (statBars[i])
            statBars[i]->fillAmount = i < stats.size() ? std::clamp(stats[i] / 100.f, 0.f, 1.f) : 0.f;
    if (jewelNumText) jewelNumText->text = "x" + std::to_string(AwardJewel(level));
    for (eng::Image* img : imageArray)
        if (img) img->sprite = boardPlaneSprite(level - 1);
    if (lvText) lvText->text = "Lv." + std::to_string(level);
    if (mergeAniGo) {
        mergeAniGo->setActive(false);
        mergeAniGo->setActive(true);
    }
}

int64_t UnLockTip::AwardJewel(int level, int multiple) {
    return PlaneMergeMgr::Instance().UnlockReward(level, multiple);
}

void UnLockTip::Btn_OnGetAwardClick() { Grant(1); }

void UnLockTip::Btn_OnVedioClick() {
    if (granted_) return;
    AdControl::Instance().ShowAd(AdLocation::UnLocakPlaneDouble);
    showWaitingTip();
}

void UnLockTip::VedioCallBack(bool isSuccess) { Grant(isSuccess ? 2 : 1); }

void UnLockTip::Grant(int multiple) {
    if (granted_) return;
    granted_ = true;
    const int level = _planeID;
    if (level <= 0) {  // opened without a level: nothing to pay, it only closes
        if (dlgAction) dlgAction->Hide(false);
        return;
    }
    PlaneMergeMgr::Instance().PayUnlockReward(level, multiple);
    MainWindow* w = MainWindow::Instance();
    if (w) changePlaneMaterial(w, level);
    if (auto* fx = UIEffectMgr::Instance())
        fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Jewel);
    if (dlgAction)
        dlgAction->Hide(false);
    else if (_tip)
        _tip->Hide();
    if (!w) return;
    if (level == 6) w->JudgeGuideStageCondition(GuideStageType::LuckyTurnTable);
    if (level == 4) w->JudgeGuideStageCondition(GuideStageType::FirstShopBuy);
    if (level > 1) w->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

// ---- FreeLevelUpTip ----

void FreeLevelUpTip::awake() {
    TipBase::awake();
    if (!dlgAction) dlgAction = action;
}

void FreeLevelUpTip::onEnable() {
    answered_ = false;
    _planeID = 0;
    if (dlgAction) dlgAction->Show();
    if (_tip)
        paramSub_ =
            _tip->onParamChange.subscribe([this](const std::shared_ptr<Params>& p) { SetInfoData(p); });
    videoSub_ = ScopedEvent<EventCode, bool>(AdControl::Instance().eventDic(), EventCode::FastBuyFreeUp,
                                             Callback<bool>([this](bool ok) { VedioCallBack(ok); }));
    StatisticsData::SendData(StatisticsID::ShowPlaneLevelUpTip);
    AdsManager::Instance().ShowMRecAds();
}

void FreeLevelUpTip::onDisable() {
    paramSub_.reset();
    videoSub_.reset();
    AdsManager::Instance().HideMRecAds();
}

void FreeLevelUpTip::SetInfoData(const std::shared_ptr<Params>& p) {
    int level = 0;
    if (!readLevel(p, "FreeLevelUpTip", level)) return;
    _planeID = level;
    answered_ = false;
    targetPlaneLevel = PlaneMergeMgr::Instance().CalculateTargetPlaneLevel(level);
    const PlaneMergeInfo* cur = infoOf(level);
    const PlaneMergeInfo* high = infoOf(targetPlaneLevel);
    if (curIcon) curIcon->sprite = boardPlaneSprite(level);
    if (curText) curText->text = cur ? cur->name : "";
    if (curLevel) curLevel->text = "Lv." + std::to_string(level);
    if (heighIcon) heighIcon->sprite = boardPlaneSprite(targetPlaneLevel);
    if (heighText) heighText->text = high ? high->name : "";
    if (heighLevel) heighLevel->text = "Lv." + std::to_string(targetPlaneLevel);
}

void FreeLevelUpTip::Btn_OnVedioClick() {
    if (answered_) return;
    AdControl::Instance().ShowAd(AdLocation::FastBuyFreeUp);
    showWaitingTip();
    StatisticsData::SendData(StatisticsID::ClickPlaneLevelUp);
}

void FreeLevelUpTip::VedioCallBack(bool isSuccess) { answer(isSuccess ? targetPlaneLevel : _planeID); }

void FreeLevelUpTip::Btn_OnCloseClick() { answer(_planeID); }

void FreeLevelUpTip::answer(int level) {
    if (answered_) return;
    answered_ = true;
    // The coins were paid already: whichever plane comes back is placed by the buy panel.
    if (level > 0) AdvertiseMgr::Instance().OnFastBuyLevelUpEvent(level);
    if (dlgAction)
        dlgAction->Hide(false);
    else if (_tip)
        _tip->Hide();
    firstFinishTaskCheck();
}

// ---- Building ----

UnLockTip& buildUnLockTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    UnLockTip& un = tipShell<UnLockTip>(uiRoot, "UnLockTip", UITipId::UnLockTip, 600, 780, panel);
    inkLabel(*panel, "Title", "New Plane!", 46, ui::centered(0, -340, 540, 64), true);
    eng::SceneObject& plane = eng::uiElement(*panel, "Plane");
    ui::place(plane, ui::centered(0, -180, 230, 230));
    un.planeImage = &ui::image(plane, "plane_2");
    un.planeImage->preserveAspect = true;
    un.planeImage->raycastTarget = false;
    eng::SceneObject& ani = eng::uiElement(*panel, "MergeAni");
    ui::place(ani, ui::centered(0, -180, 560, 230));
    auto& anim = ani.add<UnlockMergeAnimation>();
    for (const char* side : {"Left", "Right"}) {
        eng::SceneObject& part = eng::uiElement(ani, side);
        ui::place(part, ui::centered(0, 0, 130, 130));
        auto& img = ui::image(part, "plane_1");
        img.preserveAspect = true;
        img.raycastTarget = false;
        un.imageArray.push_back(&img);
        anim.parts.push_back(&img);
    }
    anim.result = un.planeImage;
    un.mergeAniGo = &ani;
    un.planeNameText = &inkLabel(*panel, "Name", "", 40, ui::centered(0, -30, 540, 56), true);
    un.lvText = &inkLabel(*panel, "Level", "", 30, ui::centered(0, 14, 200, 40));
    un.statBars.push_back(&statBar(*panel, "FireRate", "Fire rate", 50));
    un.statBars.push_back(&statBar(*panel, "Power", "Power", 86));
    un.statBars.push_back(&statBar(*panel, "Speed", "Speed", 122));
    eng::SceneObject& award = eng::uiElement(*panel, "SlotAward");
    ui::place(award, ui::centered(0, 172, 420, 50));
    ui::rect(award, eng::Color{76, 217, 100, 210}, 25).raycastTarget = false;
    ui::labelChild(award, "Label", "+1 parking slot!", 28, ui::centered(0, 0, 400, 46), kWhite, true);
    un.awardGo = &award;
    eng::SceneObject& gem = eng::uiElement(*panel, "Gem");
    ui::place(gem, ui::centered(-50, 230, 62, 62));
    ui::image(gem, "gem").raycastTarget = false;
    un.jewelNumText = &inkLabel(*panel, "JewelNum", "x0", 40, ui::centered(40, 230, 140, 56), true);
    UnLockTip* unPtr = &un;
    ui::button(*panel, "CollectButton", "button_green", "Collect", ui::centered(-140, 300, 240, 90),
               [unPtr] { unPtr->Btn_OnGetAwardClick(); });
    videoButton(*panel, "VedioButton", "x2", ui::centered(140, 300, 240, 90),
                [unPtr] { unPtr->Btn_OnVedioClick(); });
    return un;
}

FreeLevelUpTip& buildFreeLevelUpTip(eng::SceneObject& uiRoot) {
    eng::SceneObject* panel = nullptr;
    FreeLevelUpTip& up =
        tipShell<FreeLevelUpTip>(uiRoot, "FreeLevelUpTip", UITipId::FreeLevelUpTip, 600, 640, panel);
    inkLabel(*panel, "Title", "Free Upgrade!", 46, ui::centered(0, -260, 540, 64), true);
    inkLabel(*panel, "Message", "Watch a video and park a better plane", 26, ui::centered(0, -205, 540, 44));
    auto column = [&](const char* prefix, float x, eng::Image*& icon, eng::Text*& name, eng::Text*& level) {
        eng::SceneObject& o = eng::uiElement(*panel, std::string(prefix) + "Icon");
        ui::place(o, ui::centered(x, -60, 180, 180));
        icon = &ui::image(o, "plane_1");
        icon->preserveAspect = true;
        icon->raycastTarget = false;
        name = &inkLabel(*panel, (std::string(prefix) + "Name").c_str(), "", 30, ui::centered(x, 55, 250, 44),
                         true);
        level =
            &inkLabel(*panel, (std::string(prefix) + "Level").c_str(), "", 28, ui::centered(x, 95, 200, 40));
    };
    column("Cur", -150, up.curIcon, up.curText, up.curLevel);
    column("High", 150, up.heighIcon, up.heighText, up.heighLevel);
    inkLabel(*panel, "Arrow", "\xE2\x9E\x9C", 64, ui::centered(0, -60, 90, 90), true);
    FreeLevelUpTip* upPtr = &up;
    videoButton(*panel, "VedioButton", "Upgrade", ui::centered(0, 200, 320, 96),
                [upPtr] { upPtr->Btn_OnVedioClick(); });
    ui::button(*panel, "CloseButton", "icon_close", "", ui::centered(262, -282, 72, 72),
               [upPtr] { upPtr->Btn_OnCloseClick(); });
    eng::Button& noThanks = ui::button(*panel, "NoThanksButton", "", "", ui::centered(0, 272, 260, 50),
                                       [upPtr] { upPtr->Btn_OnCloseClick(); });
    noThanks.owner().get<eng::Image>()->color = eng::Color{255, 255, 255, 0};
    inkLabel(noThanks.owner(), "Label", "No, thanks", 26, ui::centered(0, 0, 260, 46)).raycastTarget = false;
    return up;
}

}  // namespace vx
