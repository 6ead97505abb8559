#include "ui/rewards/turn_table_dlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/common.h"
#include "core/count_limits.h"
#include "core/game_session.h"
#include "core/params.h"
#include "core/timer_mgr.h"
#include "engine/input/input.h"
#include "engine/scene/world.h"
#include "engine/tween/ease.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/art/palette.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

constexpr float kDegToRad = 3.14159265f / 180.f;

// The picture and words of each prize, in kind order, and the short amount written on its sector.
struct PrizeLook {
    TurnTableAwardType type;
    const char* icon;
    const char* label;
    const char* message;
};
constexpr PrizeLook kPrizeLooks[TurnTableMgr::kPrizeKinds] = {
    {TurnTableAwardType::DoubleEarningAdd, "icon_speed", "x2", "Double earnings for 150 s"},
    {TurnTableAwardType::FourHourEarning, "coin", "4 h", "4 hours of earnings"},
    {TurnTableAwardType::FourPlane, "crate", "x4", "4 plane boxes"},
    {TurnTableAwardType::TwentyJewel, "gem", "x10", "Gems x 10"},
    {TurnTableAwardType::FiveMultipleEarning, "icon_speed", "x5", "Five-fold earnings for 60 s"},
    {TurnTableAwardType::OneDayEarning, "coin", "1 day", "A day of earnings"},
};

void raiseAdNotice(TurnTableAwardType kind) {
    AdvertiseMgr& ads = AdvertiseMgr::Instance();
    switch (kind) {
        case TurnTableAwardType::FourHourEarning:
            ads.OnTurnTableFourHourEvent();
            break;
        case TurnTableAwardType::FourPlane:
            ads.OnTurnTableFourPlaneEvent();
            break;
        case TurnTableAwardType::TwentyJewel:
            ads.OnTurnTableTwentyJewelEvent();
            break;
        case TurnTableAwardType::OneDayEarning:
            ads.OnTurnTableOneDayEvent();
            break;
        default:
            break;  // the boosts' notices are raised with the grant itself
    }
}

}  // namespace

std::string TurnTableDlg::FormatCooldown(float seconds) {
    const int s = seconds > 0 ? static_cast<int>(seconds) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

void TurnTableDlg::awake() {
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
    if (!curves) curves = [](float t) { return eng::evaluate(eng::Ease::OutCubic, t); };
}

void TurnTableDlg::onEnable() {
    _videoPending = false;
    if (dlgAction) dlgAction->Show();
    curTurnTimes = TurnTableMgr::Instance().GetTurnTimes();
    _videoSub = ScopedEvent<EventCode, bool>(
        AdControl::Instance().eventDic(), EventCode::LucyWheel,
        AdControl::EventBus::CallbackType([this](bool ok) { VedioCallBack(ok); }));
    AdsManager::Instance().ShowMRecAds();
    SetWheelAngle(_angle);
    RefreshCooldownText();
}

void TurnTableDlg::onDisable() {
    _videoSub.reset();
    AdsManager::Instance().HideMRecAds();
    // The spin's routine stops with the dialog; its prize was paid when it began.
    isTurnAround = false;
}

void TurnTableDlg::update() {
    RefreshCooldownText();
    // A spin without payment, for testing the wheel: only with the developer log on.
    if (Debugger::isDebug() && input().keyDown(eng::Key::P) && !isTurnAround) {
        const int64_t rate = PlaneMergeMgr::Instance().TotalGoldEarning();
        StartSpin(TurnTableMgr::Instance().FreeSpin(rate), rate);
    }
}

void TurnTableDlg::RefreshCooldownText() {
    if (!timeText) return;
    if (curTurnTimes == 0) {
        TimerMgr& timers = TimerMgr::Instance();
        const std::string name(Common::turnTableStr);
        const float remaining = timers.JudgeStateOfTimer(name) ? timers.GetCurTimerSeconds(name) : 0.f;
        timerForTurn = remaining > 0 ? static_cast<int>(remaining) : 0;
        if (remaining > 0) {
            timeText->text = FormatCooldown(remaining);
            return;
        }
        // The wait is over: the spin has come back while the dialog was open.
        curTurnTimes = TurnTableMgr::Instance().GetTurnTimes();
    }
    // A spin to be had now says so; a time under it would read as a wait.
    timeText->text = curTurnTimes != 0 ? kFreeNowText : "";
}

void TurnTableDlg::SetWheelAngle(float degrees) {
    _angle = degrees;
    if (aroundTrans) aroundTrans->transform().rotation = {0, 0, degrees};
    // Kind k sits (k - 1) sectors anticlockwise of the pointer at rest, so turning the wheel clockwise by
    // its stop angle brings it under the pointer.
    for (int k = 0; k < TurnTableMgr::kPrizeKinds; ++k) {
        eng::SceneObject* mark = prizeMarks[static_cast<size_t>(k)];
        if (!mark) continue;
        const float a = degrees - static_cast<float>(k) * TurnTableMgr::kSectorDegrees;
        if (auto* rt = mark->get<eng::RectTransform>())
            rt->anchoredPosition = {prizeRadius * std::sin(a * kDegToRad),
                                    -prizeRadius * std::cos(a * kDegToRad)};
        mark->transform().rotation = {0, 0, a};
    }
}

TurnTableAwardInfo TurnTableDlg::describe(TurnTableAwardType kind, int64_t earningRate) const {
    TurnTableAwardInfo info;
    for (const TurnTableAwardInfo& i : infoList)
        if (i.type == kind) {
            info = i;
            break;
        }
    if (info.type == TurnTableAwardType::None) return info;
    if (kind == TurnTableAwardType::FourHourEarning || kind == TurnTableAwardType::OneDayEarning) {
        const int64_t secs = kind == TurnTableAwardType::FourHourEarning ? TurnTableMgr::kFourHourSeconds
                                                                         : TurnTableMgr::kOneDaySeconds;
        info.message = "Coins x " + Common::ConvertIntToString(countTimes(earningRate, secs));
    }
    return info;
}

void TurnTableDlg::StartSpin(const Spin& spin, int64_t rate) {
    const TurnTableAwardType kind = spin.kind;
    curType = kind;
    curInfo = {};
    isTurnAround = true;
    raiseAdNotice(kind);
    startRoutine(TurnAround(kind));
    // Kept for the award tip, which shows once the wheel has stopped.
    _pendingInfo = describe(kind, rate);
}

eng::Routine TurnTableDlg::TurnAround(TurnTableAwardType kind) {
    co_await eng::nextFrame();
    // A video spin turns once the video has closed, where the player can watch it (its prize is already
    // paid).
    while (AdsManager::Instance().rewardedOnScreen()) co_await eng::nextFrame();
    const float target = TurnTableMgr::StopAngle(kind);
    SetWheelAngle(0);
    float current = 0, t = 0;
    co_await eng::seconds(kWindUpSeconds);
    // Also ends when the time is up, so a curve that falls short of 1 cannot turn the wheel for ever.
    while (std::abs(current - target) > 1 && t < kSpinSeconds) {
        t = std::min(t + time().deltaTime(), kSpinSeconds);
        current = curves(t / kSpinSeconds) * target;
        SetWheelAngle(current);
        co_await eng::nextFrame();
    }
    SetWheelAngle(target);
    curInfo = _pendingInfo;
    co_await eng::seconds(kSettleSeconds);
    if (UIMgr* ui = UIMgr::Instance())
        ui->ShowTip(UITipId::AwardTip, Params::Factory::Create(std::any(curInfo)));
    isTurnAround = false;
}

void TurnTableDlg::Btn_OnBuyForJewelClick() {
    if (isTurnAround) return;
    const int64_t rate = PlaneMergeMgr::Instance().TotalGoldEarning();  // before the prize changes it
    const Spin spin = TurnTableMgr::Instance().SpinForJewels(rate);
    if (spin.ok())
        StartSpin(spin, rate);
    else
        showNotEnoughGems();
}

void TurnTableDlg::Btn_OnBuyForVedioClick() {
    if (isTurnAround) return;
    curTurnTimes = TurnTableMgr::Instance().GetTurnTimes();
    if (curTurnTimes <= 0) {
        showNotice(kNotReadyText);
        return;
    }
    _videoPending = true;
    AdControl::Instance().ShowAd(AdLocation::LucyWheel);
    // The result may already have come back (a local network set to answer at once).
    if (_videoPending && isActiveAndEnabled())
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip, nullptr);
}

void TurnTableDlg::VedioCallBack(bool isSuccess) {
    // One spin per video asked for and watched to the end; none while a spin runs.
    if (!isSuccess || !_videoPending || isTurnAround) return;
    _videoPending = false;
    const int64_t rate = PlaneMergeMgr::Instance().TotalGoldEarning();  // before the prize changes it
    const Spin spin = TurnTableMgr::Instance().SpinForVideo(rate);
    if (!spin.ok()) return;  // spent meanwhile
    StartSpin(spin, rate);
    MainWindow* mw = MainWindow::Instance();
    if (spin.spinsLeft <= 0 && mw) mw->OpenTurnTableTimer();
    if (mw) mw->TurnFreeHintRefresh();
    curTurnTimes = TurnTableMgr::Instance().GetTurnTimes();
}

void TurnTableDlg::Btn_OnShowInfoClick() {
    if (isTurnAround) return;
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::TurnTableInfoTip, nullptr);
}

void TurnTableDlg::Btn_OnHideClick() {
    if (isTurnAround) return;
    if (dlgAction)
        dlgAction->Hide(false);
    else
        owner().setActive(false);
    if (MainWindow* mw = MainWindow::Instance()) mw->JudgeTaskGuideCondition(GuideStageType::FirstFinishTask);
}

void TurnTableInfoTip::onEnable() {
    if (action) action->Show();
}

// ---- The look ----

eng::SceneObject& buildTurnTableDlg(eng::SceneObject& uiRoot) {
    using look::panelText;
    constexpr float w = 660, h = 1000, wheelSide = 540, wheelY = -120;
    eng::SceneObject* panel = nullptr;
    TurnTableDlg& dlg =
        look::dialogShell<TurnTableDlg>(uiRoot, "TurnTableDlg", UIDlgId::TurnTableDlg, w, h, "Lucky Wheel",
                                        palette::Orange, palette::GoldDeep, panel);
    eng::SceneObject& p = *panel;
    TurnTableDlg* self = &dlg;

    // The wheel, its prizes riding on it, the fixed hub and the pointer at the top.
    look::picture(p, "WheelShadow", "wheel_shadow",
                  ui::centered(0, wheelY + 10, wheelSide + 30, wheelSide + 30));
    eng::Image& face = look::picture(p, "Wheel", "wheel_face", ui::centered(0, wheelY, wheelSide, wheelSide));
    dlg.aroundTrans = &face.owner();
    eng::SceneObject& prizes = eng::uiElement(p, "Prizes");
    ui::place(prizes, ui::centered(0, wheelY, 0, 0));
    for (int k = 0; k < TurnTableMgr::kPrizeKinds; ++k) {
        const PrizeLook& look = kPrizeLooks[k];
        eng::SceneObject& mark = eng::uiElement(prizes, "Prize" + std::to_string(k + 1));
        ui::place(mark, ui::centered(0, 0, 120, 130));
        look::picture(mark, "Icon", look.icon, ui::centered(0, -18, 74, 74));
        panelText(mark, "Label", look.label, 30, ui::centered(0, 38, 120, 40), palette::White, true).outline =
            palette::Ink;
        dlg.prizeMarks[static_cast<size_t>(k)] = &mark;
        dlg.infoList.push_back({look.type, look.icon, look.message});
    }
    look::picture(p, "Hub", "wheel_hub", ui::centered(0, wheelY, 120, 120));
    look::picture(p, "Pointer", "wheel_pointer", ui::centered(0, wheelY - wheelSide / 2 + 6, 70, 96));

    // The two ways to spin, and the video spin's cooldown under its button.
    look::iconButton(p, "JewelButton", "button_orange", "gem", "5 Spin", ui::centered(-150, 290, 270, 100),
                     [self] { self->Btn_OnBuyForJewelClick(); });
    look::iconButton(p, "VedioButton", "button_green", "icon_video", "Spin", ui::centered(150, 290, 270, 100),
                     [self] { self->Btn_OnBuyForVedioClick(); });
    dlg.timeText = &panelText(p, "TimeText", "", 30, ui::centered(150, 372, 240, 40), palette::InkSoft, true);
    dlg.freeNumText =
        &panelText(p, "FreeNumText", "", 26, ui::centered(-150, 372, 240, 40), palette::InkSoft);
    ui::button(p, "InfoButton", "button_blue", "Rules", ui::centered(0, 440, 200, 70),
               [self] { self->Btn_OnShowInfoClick(); });
    dlg.SetWheelAngle(0);
    return dlg.owner();
}

eng::SceneObject& buildTurnTableInfoTip(eng::SceneObject& uiRoot) {
    using look::panelText;
    eng::SceneObject* panel = nullptr;
    TurnTableInfoTip& tip =
        tipShell<TurnTableInfoTip>(uiRoot, "TurnTableInfoTip", UITipId::TurnTableInfoTip, 580, 620, panel);
    panelText(*panel, "Title", "Wheel rules", 42, ui::centered(0, -250, 520, 60), palette::Ink, true);
    const char* lines[] = {
        "A spin costs 5 gems,",    "or one video every 3 minutes.",  "Prizes: double earnings 30%,",
        "five-fold earnings 30%,", "4 plane boxes 35%, 10 gems 2%,", "4 hours of coins 2%,",
        "a day of coins 1%.",
    };
    // One row a line, each short enough for the row: none wraps onto the next.
    for (int i = 0; i < 7; ++i)
        panelText(*panel, "Line" + std::to_string(i), lines[i], 28,
                  ui::centered(0, -180 + 48.f * i, 540, 44));
    DlgAction* action = tip.owner().get<DlgAction>();
    ui::button(*panel, "CloseButton", "button_green", "OK", ui::centered(0, 240, 240, 84),
               [action] { action->Hide(false); });
    return tip.owner();
}

}  // namespace vx
