#include "ui/airfield/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/scene_manager.h"
#include "core/common.h"
#include "core/game_session.h"
#include "core/params.h"
#include "core/plane_particles.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/art/palette.h"
#include "presentation/showcase/show_stand.h"
#include "presentation/sound_sys.h"
#include "progression/air_box_mgr.h"
#include "progression/sign_in_mgr.h"
#include "progression/task_mgr.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/statistics.h"
#include "ui/battle/play_window.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/rewards/earning_dialogs.h"
#include "ui/rewards/task_options.h"

namespace vx {

namespace {

// The stages from which a battle needs a plane of at least the next level.
struct LevelLimit {
    int stage, maxPlaneBlocked;
    GuideStageType hint;
};
constexpr LevelLimit kLevelLimits[] = {
    {60, 19, GuideStageType::LevelLimit20},  {80, 26, GuideStageType::LevelLimit27},
    {95, 29, GuideStageType::LevelLimit30},  {150, 32, GuideStageType::LevelLimit33},
    {170, 36, GuideStageType::LevelLimit37},
};

void showDlg(UIDlgId id) {
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(id);
}

void showTip(UITipId id, std::shared_ptr<Params> p = nullptr) {
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(id, std::move(p));
}

void setText(eng::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

}  // namespace

// ---- Lifecycle ----

void MainWindow::awake() {
    Published<MainWindow>::awake();
    ui::setShown(maskGo, false);
    ui::setShown(maskGo_2, false);
}

void MainWindow::onEnable() {
    if (CameraMgr::Instance()) CameraMgr::Instance()->SetMergeCameraState(true);
    if (SoundSys* sound = GameSession::current().published<SoundSys>()) sound->StopBGMusic();
    if (!firstRun_) {
        firstRun_ = true;
        if (UIEffectMgr* fx = UIEffectMgr::Instance()) {
            if (!fx->goldTrans) fx->goldTrans = goldImage;
            if (!fx->jewelTrans) fx->jewelTrans = jewelImage;
            if (!fx->keyTrans) fx->keyTrans = owner().find("TopBar/KeyPill/KeyIcon");
        }
        KeyContainerControl();
    }
    currencySub_ = CurrencyMgr::Instance().OnCurrencyRefresh.subscribe([this] { Refresh(); });
    const int stage = SceneManager::Instance().CurLevel();
    setText(levelText, std::to_string(stage));
    setText(levelText2, "Stage " + std::to_string(stage));
    // Entering shows the amounts as they are: no roll on entry.
    beforeGold = CurrencyMgr::Instance().GetGold();
    beforeJewel = CurrencyMgr::Instance().GetJewel();
    Refresh();

    // The countdowns outlive the window: each reaction checks that the window is still there.
    TimerMgr& timers = TimerMgr::Instance();
    std::weak_ptr<void> life = owner().lifeToken();
    auto airDrop = [this, life] {
        if (!life.expired()) ShowAirdropBox_Free_AD();
    };
    auto turnTable = [this, life] {
        if (!life.expired()) ShowTurnTableHint();
    };
    const std::string airName(Common::airDropBoxStr), turnName(Common::turnTableStr);
    if (timers.JudgeStateOfTimer(airName))
        timers.ReRigisterEvent(airName, airDrop);
    else
        timers.AddTimerItem(airName, kAirDropSeconds, airDrop);
    if (timers.JudgeStateOfTimer(turnName))
        timers.ReRigisterEvent(turnName, turnTable);
    else
        timers.AddTimerItem(turnName, kTurnTableSeconds, turnTable);
    TurnFreeHintRefresh();

    AdvertiseMgr& ads = AdvertiseMgr::Instance();
    if (ads.GetUseTryPlaneState()) {
        // Back from a try-out battle: the player flies the best own plane again.
        ads.SetFreeUsePlaneState(false);
        PlaneMergeMgr::Instance().SwitchPlane(PlaneMergeMgr::Instance().GetMaxUnlockLevel());
    }
    JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
    if (stage > 5) JudgeGuideStageCondition(GuideStageType::TimeProp);
    refreshBoostLabels();
    refreshCountdowns();
}

void MainWindow::onDisable() {
    currencySub_.reset();
    if (UIEffectMgr* fx = UIEffectMgr::Instance()) fx->DestroyEffect(EffectNode::MainWindow);
}

void MainWindow::update() {
    fitBoard();
    refreshBoostLabels();
    if (curRefreshTime >= totalRefreshTime) {
        CurrencyRefresh();
        curRefreshTime -= totalRefreshTime;
    }
    curRefreshTime += time().deltaTime();
    refreshCountdowns();
    // Crates queue and land without a coin changing: the badge follows the queue itself.
    refreshAirBoxBadge();
    developerShortcuts();
}

void MainWindow::onApplicationPause(bool paused) {
    Debugger::Log("OnApplicationPause........");
    if (paused) return;
    OffLineDlg::ShowIfAway();
}

// ---- Refresh ----

int64_t MainWindow::CurrentEarning() {
    const EarningMgr* e = Published<EarningMgr>::Instance();
    return EarningMgr::BoostedEarning(PlaneMergeMgr::Instance().TotalGoldEarning(),
                                      e && e->IsFiveMultipleEarning(), e && e->IsAddSpeedEarning());
}

void MainWindow::Refresh() {
    setText(createGoldText, Common::ConvertIntToString(CurrentEarning()) + "/s");
    const bool taskWaiting = TaskMgr::Instance().anyAwardWaiting();
    ui::setShown(hintGameobject, taskWaiting);
    if (_taskOptions) _taskOptions->RefreshRedPoint();
    ui::setShown(grayImageGo, !PlaneMergeMgr::Instance().IsEnoughGold());
    const GuideStep step = GuideMgr::Instance().GetGuideSate();
    const bool early = step == GuideStep::One_FirstPlayGame || step == GuideStep::Two_PlayGame;
    setText(levelText, early ? "1" : std::to_string(SceneManager::Instance().CurLevel()));
    const bool tryOut = AdvertiseMgr::Instance().IsShowMaxLevelPlane();
    ui::setShown(maxLevelTestGo, tryOut);
    CurrencyRefresh();
    if (tryOut) JudgeGuideStageCondition(GuideStageType::HightPlaneTest);
    ui::setShown(signInRedPoint, !SignInMgr::Instance().GetState());
    refreshAirBoxBadge();
    // The stand shows the current plane; a change of plane elsewhere puts its model on the stand.
    if (showStand_ && showStand_->curModes != PlaneMergeMgr::Instance().GetCurPlaneLevel())
        showStand_->ReplacePlaneMode(PlaneMergeMgr::Instance().GetCurPlaneLevel(), false);
    // A model on the stand shows the stand's effects, never its battle ones.
    if (featureImage)
        if (auto* effects = featureImage->get<PlaneModeParticleControl>())
            effects->ParticleControl(ShowParticleType::ShowStand);
    setText(keyText, std::to_string(CurrencyMgr::Instance().GetBoxKey()) + "/3");
}

void MainWindow::refreshAirBoxBadge() {
    const int waiting = AirBoxMgr::Instance().GetAirBoxNumber();
    if (waiting == shownAirBoxes_ && airPlaneGo && airPlaneGo->activeSelf() == (waiting > 0)) return;
    shownAirBoxes_ = waiting;
    setText(airPlaneNumberText, std::to_string(waiting));
    ui::setShown(airPlaneGo, waiting > 0);
}

void MainWindow::CurrencyRefresh() {
    CurrencyMgr& c = CurrencyMgr::Instance();
    if (goldRoutine_) stopRoutine(goldRoutine_);
    goldRoutine_ = startRoutine(countRoutine(CurrencyType::Gold, c.GetGold()));
    if (jewelRoutine_) stopRoutine(jewelRoutine_);
    jewelRoutine_ = startRoutine(countRoutine(CurrencyType::Jewel, c.GetJewel()));
}

eng::Routine MainWindow::countRoutine(CurrencyType type, int64_t target) {
    const bool gold = type == CurrencyType::Gold;
    int64_t& shown = gold ? beforeGold : beforeJewel;
    eng::Text* text = gold ? goldText : jewelText;
    setText(text, Common::ConvertIntToString(shown));
    int64_t step = static_cast<int64_t>(static_cast<double>(target - shown) / kCountFrames);
    if (step == 0) step = target > shown ? 1 : -1;
    if (shown != target)
        if (eng::SceneObject* icon = gold ? goldImage : jewelImage) {
            eng::TweenPtr& pulse = gold ? goldPulse_ : jewelPulse_;
            if (pulse) pulse->kill();
            icon->transform().scale = {1, 1, 1};
            auto seq = std::make_shared<eng::Sequence>();
            seq->append(eng::tweenScale(*icon, {1.2f, 1.2f, 1}, 0.1f))
                .append(eng::tweenScale(*icon, {0.9f, 0.9f, 1}, 0.1f))
                .append(eng::tweenScale(*icon, {1.2f, 1.2f, 1}, 0.1f))
                .append(eng::tweenScale(*icon, {1, 1, 1}, 0.1f));
            seq->bindTo(icon->lifeToken());
            pulse = world().tweens().add(seq);
        }
    for (;;) {
        if (shown == target) co_return;
        if (std::llabs(target - shown) > std::llabs(step))
            shown += step;
        else
            shown = target;
        setText(text, Common::ConvertIntToString(shown));
        co_await eng::nextFrame();
    }
}

void MainWindow::refreshBoostLabels() {
    const EarningMgr* e = Published<EarningMgr>::Instance();
    const bool speed = e && e->IsAddSpeedEarning(), five = e && e->IsFiveMultipleEarning();
    setText(addSpeedText, speed ? "x200%" : "x100%");
    setText(earningText, five ? "x500%" : "x100%");
    if (earningText) earningText->color = five ? palette::Gold : palette::SkyLight;
}

void MainWindow::refreshCountdowns() {
    TimerMgr& timers = TimerMgr::Instance();
    const std::string turnName(Common::turnTableStr), airName(Common::airDropBoxStr);
    const bool freeSpin = freeTurnTimes > 0;
    const bool turnCounting =
        !freeSpin && timers.JudgeStateOfTimer(turnName) && !timers.GetTimerState(turnName);
    if (turnTableTimeText) {
        ui::setShown(turnTableTimeText->owner().parent(), turnCounting);
        if (turnCounting) setText(turnTableTimeText, timers.GetCruTimerData(turnName));
    }
    const bool boxOnScreen = airdropGo && !airdropGo->destroyed();
    const bool airCounting = !boxOnScreen &&
                             PlaneMergeMgr::Instance().GetMaxUnlockLevel() >= kAirDropMinLevel &&
                             timers.JudgeStateOfTimer(airName) && !timers.GetTimerState(airName);
    ui::setShown(airDropTimerGo, airCounting);
    if (airCounting) setText(airDropTimeText, timers.GetCruTimerData(airName));
}

// ---- Currencies and keys ----

void MainWindow::KeyContainerControl(bool openWhenFull) {
    ui::setShown(maskGo, true);
    const int keys = static_cast<int>(std::clamp<int64_t>(CurrencyMgr::Instance().GetBoxKey(), 0, 3));
    Debugger::Log("keyNumber == " + std::to_string(keys));
    setText(keyText, std::to_string(keys) + "/3");
    for (int i = 0; i < 3; ++i)
        if (eng::SceneObject* k = keyGoArray[static_cast<size_t>(i)]) {
            k->transform().scale = {1, 1, 1};
            ui::setShown(k, i < keys);
        }
    if (keys < 1 || !keyGoArray[static_cast<size_t>(keys - 1)]) {
        ui::setShown(maskGo, false);
        return;
    }
    eng::SceneObject& icon = *keyGoArray[static_cast<size_t>(keys - 1)];
    if (keyTween_) keyTween_->kill();
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(icon, {3, 3, 1}, 0.3f))
        .appendInterval(0.2f)
        .append(eng::tweenScale(icon, {1, 1, 1}, 0.2f));
    eng::SceneObject* mask = maskGo;
    std::weak_ptr<void> life = owner().lifeToken();
    seq->appendCallback([keys, mask, life, openWhenFull] {
        if (life.expired()) return;
        if (keys > 2 && openWhenFull) showDlg(UIDlgId::LuckDrawDlg);  // a full container opens the card draw
        ui::setShown(mask, false);
    });
    seq->bindTo(icon.lifeToken());
    keyTween_ = world().tweens().add(seq);
}

// ---- Hints ----

void MainWindow::JudgeGuideStageCondition(GuideStageType type) {
    GuideMgr& g = GuideMgr::Instance();
    if (g.GetGuideSate() != GuideStep::Finish || g.IsFinishGuideStage(type)) return;
    // "Not enough resources!" only when it is so: the coins do not buy the next plane. Not yet true, the
    // hint stays unseen and comes at a later moment that fits.
    if (type == GuideStageType::LuckyTurnTable && PlaneMergeMgr::Instance().IsEnoughGold()) return;
    showTip(UITipId::GuideHintTip, Params::Factory::Create(static_cast<int>(type)));
}

void MainWindow::JudgeTaskGuideCondition(GuideStageType type) {
    if (TaskMgr::Instance().anyAwardWaiting()) JudgeGuideStageCondition(type);
}

// ---- Countdowns ----

void MainWindow::ShowAirdropBox_Free_AD() {
    if (airdropGo && !airdropGo->destroyed()) return;
    // The box waits for a plane above level 5; the finished countdown brings it at the next show.
    if (PlaneMergeMgr::Instance().GetMaxUnlockLevel() < kAirDropMinLevel || !airDropBoxParent ||
        !airdropBox_free)
        return;
    eng::SceneObject& box = airdropBox_free(*airDropBoxParent);
    eng::rectOf(box).anchoredPosition = {0, 0};
    box.transform().scale = {1, 1, 1};
    box.setActive(true);
    airdropGo = &box;
    ui::setShown(airDropTimerGo, false);
    StatisticsData::SendData(StatisticsID::ShowAirdropBox);
}

void MainWindow::OnHandleAirdropBox() {
    showDlg(UIDlgId::AirDropBoxDlg);
    if (airdropGo) airdropGo->destroy();
    airdropGo = nullptr;
    // The box has gone: the next one is a minute away.
    ReStartCountTime();
}

void MainWindow::ReStartCountTime() {
    TimerMgr& timers = TimerMgr::Instance();
    const std::string name(Common::airDropBoxStr);
    timers.RemoveTimerItem(name);
    std::weak_ptr<void> life = owner().lifeToken();
    timers.AddTimerItem(name, kAirDropSeconds, [this, life] {
        if (!life.expired()) ShowAirdropBox_Free_AD();
    });
}

void MainWindow::ShowTurnTableHint() {
    ui::setShown(turnHintMarker, true);
    ui::setShown(turnHintGo, true);
    prefs().setString(Common::Key_TurnTableNumber, "1");
    freeTurnTimes = 1;
}

void MainWindow::TurnFreeHintRefresh() {
    const std::string stored = prefs().getString(Common::Key_TurnTableNumber, "1");
    const auto n = Common::ParseInt32(stored);
    if (!n)
        Debugger::LogError(std::string(Common::Key_TurnTableNumber) + " holds \"" + stored +
                           "\"; no free spin");
    freeTurnTimes = n ? *n : 0;
    ui::setShown(turnHintMarker, freeTurnTimes > 0);
    ui::setShown(turnHintGo, freeTurnTimes > 0);
}

void MainWindow::OpenTurnTableTimer() {
    TimerMgr& timers = TimerMgr::Instance();
    const std::string name(Common::turnTableStr);
    timers.RemoveTimerItem(name);
    std::weak_ptr<void> life = owner().lifeToken();
    timers.AddTimerItem(name, kTurnTableSeconds, [this, life] {
        if (!life.expired()) ShowTurnTableHint();
    });
}

void MainWindow::SetMaskGoActive(bool isShow) { ui::setShown(maskGo_2, isShow); }

// ---- Buttons ----

void MainWindow::Btn_OnSetClick() { showDlg(UIDlgId::SettingDlg); }
void MainWindow::Btn_OnAddSpeedDlgClick() { showDlg(UIDlgId::AddSpeedDlg); }
void MainWindow::ShowSkinDlg() { showDlg(UIDlgId::SkinDlg); }
void MainWindow::Btn_OnTurnTableClick() { showDlg(UIDlgId::TurnTableDlg); }
void MainWindow::Btn_OnTimePropClick() { showDlg(UIDlgId::TimePropDlg); }
void MainWindow::Btn_OnSignInClick() { showDlg(UIDlgId::SignInDlg); }
void MainWindow::Btn_OnTaskClick() { showDlg(UIDlgId::TaskDlg); }

void MainWindow::OpenTaskOptions() {
    if (_taskOptions) _taskOptions->Btn_OnShowOrCloseClick();
}

void MainWindow::GoToGoldDlgWay(AdditionalMgr::GoToType type) { startRoutine(goToGoldRoutine(type)); }

eng::Routine MainWindow::goToGoldRoutine(AdditionalMgr::GoToType type) {
    using T = AdditionalMgr::GoToType;
    co_await eng::nextFrame();
    if (maskGo) maskGo->setActive(true);
    AdditionalMgr::Instance().OnShowGuideEvent(type, true);
    switch (type) {
        case T::TimeProp:
            OpenTaskOptions();
            co_await eng::seconds(1);
            if (_taskOptions) _taskOptions->Btn_OnTimePropClick();
            break;
        case T::TurnTable:
            co_await eng::seconds(1);
            showDlg(UIDlgId::TurnTableDlg);
            break;
        case T::EarningAddSpeed:
            co_await eng::seconds(1);
            showDlg(UIDlgId::AddSpeedDlg);
            break;
        case T::Shop:
            co_await eng::seconds(1);
            showDlg(UIDlgId::ShopDlg);
            break;
        default:
            break;
    }
    AdditionalMgr::Instance().OnShowGuideEvent(type, false);
    if (maskGo) maskGo->setActive(false);
}
void MainWindow::Btn_OnLuckDrawClick() { showDlg(UIDlgId::LuckDrawDlg); }

void MainWindow::Btn_OnKeyContainerClick() {
    const int64_t keys = CurrencyMgr::Instance().GetBoxKey();
    // A full container opens the card draw, as it does when its last key arrives.
    if (keys >= CurrencyMgr::kMaxBoxKeys) {
        showDlg(UIDlgId::LuckDrawDlg);
        return;
    }
    showTip(UITipId::KeyContainerTip,
            Params::Factory::Create("Key is collecting...(Own:" + std::to_string(keys) + "/3)"));
}

void MainWindow::Btn_OnStartGameClick() {
    const int stage = SceneManager::Instance().CurLevel();
    const int plane = PlaneMergeMgr::Instance().GetCurPlaneLevel();
    if (!AdsManager::Instance()._isInTestDateTime)
        for (const LevelLimit& l : kLevelLimits)
            if (stage >= l.stage && plane <= l.maxPlaneBlocked) {
                showTip(UITipId::GuideHintTip, Params::Factory::Create(static_cast<int>(l.hint)));
                return;
            }
    UIMgr* ui = UIMgr::Instance();
    if (!ui || !ui->window(UIWindowID::Playing)) {
        // No battle screen in this build yet: the tutorial does not move on without a battle.
        Debugger::LogError("no window registered as " +
                           std::to_string(static_cast<int>(UIWindowID::Playing)));
        return;
    }
    GuideMgr& g = GuideMgr::Instance();
    if (g.GetGuideSate() == GuideStep::One_FirstPlayGame) {
        ui->HideTip(UITipId::GuidanceTip);
        g.SetGuideState(GuideStep::Two_PlayGame);
        g.SaveGuideStatue();
        g.UpdateGuideEvent();
    }
    PlayWindow::StartBattle(ui->window(UIWindowID::Playing)->owner());
    ui->ChangeWindow(UIWindowID::Playing);
    Debugger::Log("StartGame.......");
    StatisticsData::SendData(StatisticsID::StarFighting);
}

// ---- The leave and enter animation ----

void MainWindow::ShowFeatureDlg() {
    UIMgr* ui = UIMgr::Instance();
    if (!ui || !ui->dlg(UIDlgId::FeatureDlg)) {
        // Without the dialog there would be no way back: stay, and say what is missing.
        showDlg(UIDlgId::FeatureDlg);
        return;
    }
    startRoutine(leaveRoutine());
}

eng::Routine MainWindow::leaveRoutine() {
    co_await eng::nextFrame();
    playMainAnimation(true);
    if (showStand_) showStand_->ForwardPlayAnimation();
    co_await eng::seconds(kLeaveSeconds);
    showDlg(UIDlgId::FeatureDlg);
}

void MainWindow::RevertMainAnimation() {
    if (away_ && showStand_) showStand_->BackPlayAnimation();
    playMainAnimation(false);
}

void MainWindow::playMainAnimation(bool forward) {
    // Backwards only from where a forward run sent the controls; the rest places are taken at rest.
    if (forward == away_) return;
    away_ = forward;
    for (auto& t : slideTweens_) t->kill();
    slideTweens_.clear();
    const bool atRest = !leaving_;
    leaving_ = true;
    for (Slide& s : slides_) {
        auto* rt = s.object->get<eng::RectTransform>();
        if (!rt) continue;
        if (forward && atRest) s.rest = rt->anchoredPosition;
        auto t = eng::tweenAnchored(*rt, forward ? s.rest + s.away : s.rest, kLeaveSeconds);
        t->setEase(forward ? eng::Ease::InCubic : eng::Ease::OutCubic);
        slideTweens_.push_back(world().tweens().add(t));
    }
    if (!forward && !slideTweens_.empty()) {
        std::weak_ptr<void> life = owner().lifeToken();
        slideTweens_.back()->onComplete([this, life] {
            if (!life.expired()) leaving_ = false;
        });
    }
    if (!forward && slideTweens_.empty()) leaving_ = false;
}

void MainWindow::ChangePlaneMaterial(int level) {
    if (showStand_) showStand_->ReplacePlaneMode(level, true);
}

void MainWindow::ShowcasePlane(int level) {
    if (showStand_) showStand_->ReplacePlaneMode(level, false);
}

void MainWindow::SetRotateStatue(bool on) {
    if (showStand_) showStand_->SetTouchActive(on);
}

// ---- Developer keys ----

void MainWindow::developerShortcuts() {
    // Only with the developer log on (a test build).
    if (!Debugger::isDebug()) return;
    eng::Input& in = input();
    if (in.keyDown(eng::Key::C)) ShowAirdropBox_Free_AD();
    if (in.keyDown(eng::Key::A)) {
        EarningMgr::Instance().PayIncomeFor(18000);  // five hours of the board's income
        OpenTaskOptions();
    }
    if (in.keyDown(eng::Key::Num0)) {
        CurrencyMgr::Instance().FillBoxKeys();
        showDlg(UIDlgId::LuckDrawDlg);
    }
}

}  // namespace vx
