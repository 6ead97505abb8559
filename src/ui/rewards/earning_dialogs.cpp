#include "ui/rewards/earning_dialogs.h"

#include <cstdio>

#include "core/common.h"
#include "core/count_limits.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "core/params.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "merge/earning_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "merge/purchases.h"
#include "presentation/art/palette.h"
#include "services/ad_control.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "ui/kit/dialog_look.h"
#include "ui/kit/tips.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/widgets.h"

namespace vx {

namespace {

void coinsFlyToCounter() {
    if (UIEffectMgr* fx = UIEffectMgr::Instance())
        fx->MainWindowGoldAnimation(EffectNode::MainWindow, CurrencyType::Gold);
}

void showRewardTip(const std::string& icon, const std::string& describe, VedioAwardType type) {
    if (UIMgr* ui = UIMgr::Instance())
        ui->ShowTip(UITipId::VedioHintTip,
                    Params::Factory::Create(std::any(VedioAwardInfo{icon, describe, type})));
}

}  // namespace

// ---- Shared ----

void EarningDlgBase::awake() {
    _dlg = owner().get<NewUIDlg>();
    if (!dlgAction) dlgAction = owner().get<DlgAction>();
}

void EarningDlgBase::beginShow() {
    _closing = false;
    _videoPending = false;
    if (dlgAction) dlgAction->Show();
    AdsManager::Instance().ShowMRecAds();
}

void EarningDlgBase::endShow() {
    _videoSub.reset();
    _videoFailedSub.reset();
    AdsManager::Instance().HideMRecAds();
}

void EarningDlgBase::Btn_OnCloseClick() {
    if (_closing) return;
    _closing = true;
    if (dlgAction)
        dlgAction->Hide(false);
    else if (_dlg)
        _dlg->Hide();
}

void EarningDlgBase::subscribeVideo(EventCode code) {
    _videoSub = ScopedEvent<EventCode, bool>(
        AdControl::Instance().eventDic(), code,
        AdControl::EventBus::CallbackType([this](bool ok) { VedioCallBack(ok); }));
}

void EarningDlgBase::requestVideo(AdLocation location) {
    _videoPending = true;
    // No fill, failed loads, a display failure or an early close: the offer answers again (a countdown
    // goes on, the button can be pressed again).
    _videoFailedSub = AdvertiseMgr::Instance().OnVideoFailedEvent.subscribe([this](VideoFailure) {
        _videoPending = false;
        _videoFailedSub.reset();
    });
    AdControl::Instance().ShowAd(location);
    // The result may already have come back (a local network set to answer at once).
    if (_videoPending && isActiveAndEnabled())
        if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(UITipId::WaitingTip, nullptr);
}

// ---- Speed-up ----

std::string AddSpeedDlg::FormatTime(float seconds) {
    const int s = seconds > 0 ? static_cast<int>(seconds) : 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", s / 60, s % 60);
    return buf;
}

void AddSpeedDlg::onEnable() {
    beginShow();
    subscribeVideo(EventCode::AddSpeedEaring);
    update();
}

void AddSpeedDlg::onDisable() { endShow(); }

void AddSpeedDlg::update() {
    if (timerText) timerText->text = FormatTime(EarningMgr::Instance().addSpeedTime);
}

bool AddSpeedDlg::refusedAtCap() {
    if (!EarningMgr::Instance().IsAddSpeedFull()) return false;
    // Nothing more to sell: no gems are taken and no video is shown.
    showNotice("Max Time!");
    return true;
}

void AddSpeedDlg::Btn_OnJewelClick() {
    if (_closing || refusedAtCap()) return;
    if (EarningMgr::Instance().BuySpeedUp(kJewelPrice))
        showGranted();
    else
        showNotEnoughGems();
}

void AddSpeedDlg::Btn_OnVedioClick() {
    if (_closing || refusedAtCap()) return;
    requestVideo(AdLocation::AddSpeedEaring);
}

void AddSpeedDlg::VedioCallBack(bool isSuccess) {
    // One grant per video asked for: a second report of the same video pays nothing.
    if (!isSuccess || !_videoPending) return;
    _videoPending = false;
    Grant();
}

void AddSpeedDlg::Grant() {
    EarningMgr::Instance().AddSpeedEarningTime();
    showGranted();
}

void AddSpeedDlg::showGranted() {
    update();
    showRewardTip(addSpeedIcon, "Bonus SpeedUp", VedioAwardType::None);
}

// ---- Offline earnings ----

bool OffLineDlg::ShowIfAway() {
    if (!EarningMgr::Instance().IsOffLineEarningDue()) return false;
    UIMgr* ui = UIMgr::Instance();
    if (!ui) return false;
    ui->ShowDlg(UIDlgId::OffLineDlg);
    return true;
}

namespace {

// "Away for 2 h 05 min", or the minutes alone under an hour; a day is the most that is paid.
std::string awayLine(int seconds) {
    if (seconds >= EarningMgr::kOffLineMaxSeconds) return "Away for a day or more";
    const int minutes = seconds / 60, hours = minutes / 60;
    char buf[64];
    if (hours > 0)
        std::snprintf(buf, sizeof buf, "Away for %d h %02d min", hours, minutes % 60);
    else
        std::snprintf(buf, sizeof buf, "Away for %d min", minutes);
    return buf;
}

}  // namespace

void OffLineDlg::onEnable() {
    _paid = false;
    const OffLineOffer offer = EarningMgr::Instance().ComputeOffLineEarning();
    secondsNum = offer.secondsNum;
    totalEarning = offer.totalEarning;
    if (numberText) numberText->text = Common::ConvertIntToString(totalEarning);
    if (awayText) awayText->text = awayLine(secondsNum);
    if (totalEarning <= 0) {
        // An empty board (or no time away) earns nothing: no dialog, no message.
        _closing = true;
        if (_dlg) _dlg->Hide();
        return;
    }
    beginShow();
    subscribeVideo(EventCode::OffLineDouble);
}

void OffLineDlg::onDisable() { endShow(); }

void OffLineDlg::Pay(int64_t coins) {
    // Paid once: the absence is used up at the moment it is paid, so a crash before the next pause does not
    // offer it again.
    _paid = true;
    _videoPending = false;
    EarningMgr::Instance().PayOffLine(coins);
}

void OffLineDlg::Btn_OnCollectClick() {
    if (_closing || _paid) return;
    Pay(totalEarning);
    coinsFlyToCounter();
    EarningDlgBase::Btn_OnCloseClick();
}

void OffLineDlg::Btn_OnCloseClick() {
    // The dialog offers collect and the video only: closing it is no way to lose the pay.
    if (_closing) return;
    if (_paid)
        EarningDlgBase::Btn_OnCloseClick();
    else
        Btn_OnCollectClick();
}

void OffLineDlg::Btn_OnDoubleClick() {
    if (_closing || _paid) return;
    requestVideo(AdLocation::OffLineDouble);
}

void OffLineDlg::VedioCallBack(bool isSuccess) {
    if (!isSuccess || !_videoPending || _paid) return;
    const int64_t doubled = countTimes(totalEarning, 2);
    Pay(doubled);
    showRewardTip(goldIcon, "Coins x " + Common::ConvertIntToString(doubled), VedioAwardType::Gold);
    if (!_closing) EarningDlgBase::Btn_OnCloseClick();
}

// ---- Time props ----

const TimePropInfo* GetTimePropInfo(TimePropType type) {
    static const TimePropInfo kProps[] = {
        {TimePropType::FourHourEarning, 55, 14400, "4 hours airplane earnings",
         "Get 4 hours airplane earnings!", StatisticsID::TimerProp_4h},
        {TimePropType::OnDayEarning, 255, 86400, "1 day airplane earnings", "Get 1 day airplane earnings!",
         StatisticsID::TimerProp_1d},
        {TimePropType::TwoDayEarning, 430, 172800, "2 days airplane earnings",
         "Get 2 days airplane earnings!", StatisticsID::TimerProp_2d},
    };
    for (const auto& p : kProps)
        if (p.type == type) return &p;
    return nullptr;
}

void TimePropItem::SetInfo(TimePropType type, int64_t perSecond) {
    const TimePropInfo* info = GetTimePropInfo(type);
    if (!info) {
        Debugger::LogError("no time prop " + std::to_string(static_cast<int>(type)));
        return;
    }
    propType = type;
    jewelNum = info->jewelNum;
    const int64_t s = info->seconds;
    goldNum = countTimes(perSecond, s);
    if (messageText_1) messageText_1->text = info->messageText_1;
    if (messageText_2) messageText_2->text = info->messageText_2;
    if (jewelText) jewelText->text = Common::ConvertIntToString(jewelNum);
    if (goldText) goldText->text = Common::ConvertIntToString(goldNum);
}

void TimePropItem::Btn_OnBuyClick() {
    if (dlg) dlg->Buy(*this);
}

void TimePropDlg::CreateItems() {
    if (!itemList.empty() || !itemGroup) return;
    for (int type = 1; type <= 3; ++type) {
        eng::SceneObject* o = world().instantiate(itemTemplate, itemGroup);
        TimePropItem* item = o ? o->get<TimePropItem>() : nullptr;
        if (!item) {
            Debugger::LogError("the time-prop item template \"" + itemTemplate + "\" makes no item");
            if (o) o->destroy();
            return;
        }
        o->setName("Item" + std::to_string(type));
        // The items stack down the list, each the template's height apart.
        auto& rt = eng::rectOf(*o);
        rt.anchoredPosition.y += static_cast<float>(type - 1) * (rt.sizeDelta.y + 18.f);
        item->dlg = this;
        item->propType = static_cast<TimePropType>(type);
        const size_t i = static_cast<size_t>(type - 1);
        if (item->icon && i < iconList.size()) item->icon->sprite = iconList[i];
        itemList.push_back(item);
    }
}

void TimePropDlg::onEnable() {
    CreateItems();
    // The offer is fixed now: income that changes while the dialog is open does not change it.
    perSecondEarning = PlaneMergeMgr::Instance().TotalGoldEarning();
    for (TimePropItem* item : itemList) item->SetInfo(item->propType, perSecondEarning);
    beginShow();
}

void TimePropDlg::onDisable() { endShow(); }

void TimePropDlg::Buy(TimePropItem& item) {
    if (_closing) return;
    const TimePropInfo* info = GetTimePropInfo(item.propType);
    if (!info) return;
    if (!purchase::TimeProp(item.jewelNum, item.goldNum)) {
        showNotEnoughGems();
        return;
    }
    showNotice("Purchased!");
    coinsFlyToCounter();
    StatisticsData::SendData(info->statistic);
}

// ---- Notices ----

void FloatingNotices::onEnable() {
    _sub = EarningMgr::Instance().OnShowTipText.subscribe([](const std::string& text) { showNotice(text); });
    _videoSub = AdvertiseMgr::Instance().OnVideoFailedEvent.subscribe([](VideoFailure why) {
        showNotice(why == VideoFailure::ClosedEarly ? kVideoClosedEarly : kVideoUnavailable);
    });
}

void FloatingNotices::onDisable() {
    _sub.reset();
    _videoSub.reset();
}

// ---- The dialogs' look ----

using namespace look;  // NOLINT: the shared dialog look

AddSpeedDlg& buildAddSpeedDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    AddSpeedDlg& dlg = dialogShell<AddSpeedDlg>(parent, "AddSpeedDlg", UIDlgId::AddSpeedDlg, 600, 660,
                                                "Speed Up", palette::Blue, palette::BlueDark, p);
    roundRect(*p, "Glow", palette::SkyLight.withAlpha(0.55f), 100, ui::centered(0, -150, 200, 200));
    picture(*p, "SpeedIcon", dlg.addSpeedIcon, ui::centered(0, -150, 168, 168));
    eng::Image& badge = roundRect(*p, "Badge", palette::Orange, 28, ui::centered(86, -92, 96, 56));
    ui::labelChild(badge.owner(), "Text", "x2", 34, ui::centered(0, -1, 96, 56), palette::White, true)
        .outline = palette::OrangeDark;
    panelText(*p, "Message", "Every plane earns double for 150 seconds!", 30, ui::centered(0, -14, 520, 80),
              Ink, true);
    panelText(*p, "Hint", "Stack boosts up to 30 minutes", 24, ui::centered(0, 40, 520, 36), InkSoft);
    roundRect(*p, "TimerWell", kWell, 36, ui::centered(0, 108, 280, 72));
    picture(*p, "ClockIcon", "icon_clock", ui::centered(-92, 108, 56, 56));
    dlg.timerText = &panelText(*p, "TimerText", "00:00", 40, ui::centered(28, 108, 170, 64), Ink, true);
    AddSpeedDlg* self = &dlg;
    iconButton(*p, "JewelButton", "button_blue", "gem", std::to_string(AddSpeedDlg::kJewelPrice),
               ui::centered(-138, 232, 250, 100), [self] { self->Btn_OnJewelClick(); });
    iconButton(*p, "VedioButton", "button_green", "icon_video", "Free", ui::centered(138, 232, 250, 100),
               [self] { self->Btn_OnVedioClick(); });
    return dlg;
}

OffLineDlg& buildOffLineDlg(eng::SceneObject& parent) {
    eng::SceneObject* p = nullptr;
    OffLineDlg& dlg = dialogShell<OffLineDlg>(parent, "OffLineDlg", UIDlgId::OffLineDlg, 600, 640,
                                              "Welcome Back!", palette::Orange, palette::OrangeDark, p);
    panelText(*p, "Message", "Your planes kept earning while you were away", 28,
              ui::centered(0, -190, 520, 80), Ink, true);
    dlg.awayText = &panelText(*p, "AwayText", "", 24, ui::centered(0, -138, 520, 36), InkSoft);
    roundRect(*p, "Glow", palette::GoldLight.withAlpha(0.8f), 90, ui::centered(0, -36, 180, 180));
    picture(*p, "GoldIcon", dlg.goldIcon, ui::centered(0, -36, 140, 140));
    roundRect(*p, "NumberWell", kWell, 40, ui::centered(0, 92, 420, 84));
    dlg.numberText =
        &panelText(*p, "NumberText", "0", 52, ui::centered(0, 90, 400, 80), palette::GoldDeep, true);
    OffLineDlg* self = &dlg;
    ui::button(*p, "CollectButton", "button_orange", "Collect", ui::centered(-138, 222, 250, 100),
               [self] { self->Btn_OnCollectClick(); });
    iconButton(*p, "DoubleButton", "button_green", "icon_video", "x2", ui::centered(138, 222, 250, 100),
               [self] { self->Btn_OnDoubleClick(); });
    return dlg;
}

namespace {

constexpr float kItemW = 580, kItemH = 200;

// One offer: a card with the prop's icon, its two lines, the coins it pays and the gem button.
eng::SceneObject& buildTimePropItem(eng::World& world, eng::SceneObject* parent) {
    eng::SceneObject& o = parent ? eng::uiElement(*parent, "Item") : world.create("Item");
    if (!parent) o.add<eng::RectTransform>();
    ui::place(o, ui::at({0.5f, 0}, 0, 0, kItemW, kItemH));
    ui::rect(o, kCard, 28);
    TimePropItem& item = o.add<TimePropItem>();
    roundRect(o, "IconWell", palette::White.withAlpha(0.75f), 66, ui::at({0, 0.5f}, 22, 0, 132, 132));
    item.icon = &picture(o, "Icon", "icon_clock", ui::at({0, 0.5f}, 40, 0, 96, 96));
    item.messageText_1 = &panelText(o, "MessageText1", "", 24, ui::at({0, 0}, 172, 20, 396, 42), Ink, true);
    item.messageText_1->hAlign = eng::HAlign::Left;
    item.messageText_2 = &panelText(o, "MessageText2", "", 22, ui::at({0, 0}, 172, 62, 396, 34), InkSoft);
    item.messageText_2->hAlign = eng::HAlign::Left;
    picture(o, "CoinIcon", "coin", ui::at({0, 0}, 170, 120, 50, 50));
    item.goldText =
        &panelText(o, "GoldText", "", 34, ui::at({0, 0}, 226, 118, 170, 54), palette::GoldDeep, true);
    item.goldText->hAlign = eng::HAlign::Left;
    TimePropItem* self = &item;
    item.jewelText = &iconButton(o, "BuyButton", "button_blue", "gem", "", ui::at({1, 1}, -18, -18, 170, 84),
                                 [self] { self->Btn_OnBuyClick(); });
    return o;
}

}  // namespace

TimePropDlg& buildTimePropDlg(eng::SceneObject& parent) {
    eng::World& world = parent.world();
    if (!world.hasTemplate(TimePropDlg::kItemTemplate))
        world.addTemplate(TimePropDlg::kItemTemplate, buildTimePropItem);
    eng::SceneObject* p = nullptr;
    TimePropDlg& dlg = dialogShell<TimePropDlg>(parent, "TimePropDlg", UIDlgId::TimePropDlg, 640, 800,
                                                "Time Props", palette::Purple, palette::PurpleDark, p);
    panelText(*p, "Message", "Hours of airfield income, right now", 26, ui::centered(0, -318, 560, 40),
              InkSoft);
    eng::SceneObject& group = eng::uiElement(*p, "ItemGroup");
    ui::place(group, ui::at({0.5f, 0}, 0, 118, kItemW, 3 * kItemH + 36));
    dlg.itemGroup = &group;
    dlg.iconList = {"icon_clock", "coin", "icon_gift"};
    return dlg;
}

eng::SceneObject& buildFloatingNotices(eng::SceneObject& uiRoot) {
    eng::SceneObject& o = eng::uiElement(uiRoot, "FloatingNotices");
    o.add<FloatingNotices>();
    return o;
}

}  // namespace vx
