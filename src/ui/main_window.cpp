#include "ui/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "battle/scene_manager.h"
#include "core/common.h"
#include "core/params.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "engine/tween/object_tweens.h"
#include "merge/earning_mgr.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/art/palette.h"
#include "progression/sign_in_mgr.h"
#include "progression/task_mgr.h"
#include "services/ads_manager.h"
#include "services/advertise_mgr.h"
#include "services/statistics.h"
#include "merge/board_group.h"
#include "progression/air_box_mgr.h"
#include "ui/board_view.h"
#include "ui/buy_panel.h"
#include "ui/tween_components.h"
#include "ui/ui_effect_mgr.h"
#include "ui/ui_mgr.h"
#include "ui/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kPill{18, 34, 74, 210};

// The stages from which a battle needs a plane of at least the next level.
struct LevelLimit {
    // The row {60, 19} stops planes of level 19 and below from stage 60 on; its hint is the one
    // for level 20.
    int stage, maxPlaneBlocked;
    GuideStageType hint;
};
// Searched from the top and the first match wins, so the lowest missing level is named first. At
// stage 100 with plane 25 the first row lets it pass (25 > 19) and the second stops it (25 <= 26).
constexpr LevelLimit kLevelLimits[] = {
    {60, 19, GuideStageType::LevelLimit20}, {80, 26, GuideStageType::LevelLimit27},
    {95, 29, GuideStageType::LevelLimit30}, {150, 32, GuideStageType::LevelLimit33},
    {170, 36, GuideStageType::LevelLimit37},
};

void showDlg(UIDlgId id) {
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowDlg(id);
}

void showTip(UITipId id, std::shared_ptr<Params> p = nullptr) {
    if (UIMgr* ui = UIMgr::Instance()) ui->ShowTip(id, std::move(p));
}

// Writes only on a change; several labels are set every frame.
void setText(eng::Text* t, const std::string& s) {
    if (t && t->text != s) t->text = s;
}

void setShown(eng::SceneObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

// A currency counter: a dark pill with the icon on its left and the count.
eng::Text& currencyPill(eng::SceneObject& bar, const std::string& name, const std::string& icon, float x, float w) {
    eng::SceneObject& pill = ui::pill(bar, name + "Pill", ui::at({0, 0.5f}, x, 0, w, 60), kPill);
    ui::imageChild(pill, name + "Icon", icon, ui::at({0, 0.5f}, -8, 0, 74, 74));
    auto& t = ui::labelChild(pill, name + "Text", "0", 34, ui::at({0, 0.5f}, 70, 0, w - 80, 56), palette::White, true);
    t.hAlign = eng::HAlign::Left;
    return t;
}

// A small label on a pill, for the countdowns under the hub buttons.
eng::Text& timerPill(eng::SceneObject& parent, const std::string& name, eng::SceneObject*& pillOut, eng::Color fill) {
    eng::SceneObject& p = ui::pill(parent, name, ui::at({0.5f, 1}, 0, -4, 78, 26), fill);
    pillOut = &p;
    return ui::labelChild(p, "Text", "", 17, ui::centered(0, 0, 78, 26), palette::White, true);
}

}  // namespace

// ---- Layout ----

eng::SceneObject& MainWindow::build(eng::SceneObject& parent) {
    eng::SceneObject& w = eng::uiElement(parent, "MainWindow");
    eng::rectOf(w).stretch();
    w.setActive(false);
    eng::SceneObject& bg = eng::uiElement(w, "Background");
    eng::rectOf(bg).stretch();
    ui::image(bg, "background").raycastTarget = false;
    MainWindow& mw = w.add<MainWindow>();
    MainWindow* self = &mw;

    // Top bar: coins, gems, the key container, settings.
    eng::SceneObject& bar = eng::uiElement(w, "TopBar");
    ui::place(bar, ui::at({0.5f, 0}, 0, 18, 700, 80));
    mw.goldText = &currencyPill(bar, "Gold", "coin", 0, 226);
    mw.goldImage = bar.find("GoldPill/GoldIcon");
    mw.jewelText = &currencyPill(bar, "Jewel", "gem", 238, 186);
    mw.jewelImage = bar.find("JewelPill/JewelIcon");
    eng::SceneObject& keys = ui::pill(bar, "KeyPill", ui::at({0, 0.5f}, 436, 0, 186, 60), kPill);
    eng::SceneObject& keyIcons = eng::uiElement(keys, "KeyIcon");
    ui::place(keyIcons, ui::at({0, 0.5f}, 6, 0, 132, 56));
    for (int i = 0; i < 3; ++i) {
        const float x = 22 + 44.f * static_cast<float>(i);
        eng::SceneObject& slot = eng::uiElement(keyIcons, "Place" + std::to_string(i));
        ui::place(slot, ui::at({0, 0.5f}, x - 20, 0, 40, 40));
        ui::image(slot, "key", eng::Color{70, 86, 120, 120}).raycastTarget = false;  // an empty place for a key
        eng::Image& key = ui::imageChild(keyIcons, "Key" + std::to_string(i), "key", ui::at({0, 0.5f}, x - 24, 0, 48, 48));
        key.owner().setActive(false);
        mw.keyGoArray[static_cast<size_t>(i)] = &key.owner();
    }
    mw.keyText = &ui::labelChild(keys, "KeyText", "0/3", 24, ui::at({0, 0.5f}, 138, 0, 46, 40), palette::KeyLight, true);
    keys.add<UIButtonScale>();
    keys.add<eng::Button>().addListener([self] { self->Btn_OnKeyContainerClick(); });
    ui::iconButton(bar, "SettingsButton", "icon_settings", "", ui::at({1, 0.5f}, 0, 0, 66, 66),
                   [self] { self->Btn_OnSetClick(); });

    // Stage, income and the speed-up.
    eng::SceneObject& info = eng::uiElement(w, "InfoBar");
    ui::place(info, ui::at({0.5f, 0}, 0, 110, 700, 60));
    eng::SceneObject& stage = ui::pill(info, "StagePill", ui::at({0, 0.5f}, 0, 0, 150, 54), kPill);
    auto& stageCaption = ui::labelChild(stage, "Caption", "STAGE", 18, ui::at({0, 0.5f}, 14, 1, 70, 40), palette::SkyLight, true);
    stageCaption.hAlign = eng::HAlign::Left;
    mw.levelText = &ui::labelChild(stage, "LevelText", "1", 30, ui::at({0, 0.5f}, 86, 0, 60, 50), palette::White, true);
    mw.levelText->hAlign = eng::HAlign::Left;
    eng::SceneObject& income = ui::pill(info, "IncomePill", ui::at({0, 0.5f}, 162, 0, 282, 54), kPill);
    ui::imageChild(income, "Coin", "coin", ui::at({0, 0.5f}, 6, 0, 46, 46));
    mw.createGoldText = &ui::labelChild(income, "IncomeText", "", 28, ui::at({0, 0.5f}, 56, 0, 150, 50), palette::GoldLight, true);
    mw.createGoldText->hAlign = eng::HAlign::Left;
    mw.earningText = &ui::labelChild(income, "EarningText", "x100%", 18, ui::at({1, 0.5f}, -12, 0, 66, 40), palette::SkyLight, true);
    mw.earningText->hAlign = eng::HAlign::Right;
    eng::SceneObject& speed = ui::pill(info, "SpeedButton", ui::at({1, 0.5f}, 0, 0, 244, 54), eng::Color{28, 70, 40, 220});
    eng::Image& speedIcon = ui::imageChild(speed, "SpeedIcon", "icon_speed", ui::at({0, 0.5f}, 4, 0, 52, 52));
    mw.addSpeedText = &ui::labelChild(speed, "SpeedText", "x100%", 28, ui::at({0, 0.5f}, 60, 0, 110, 50), palette::White, true);
    mw.addSpeedText->hAlign = eng::HAlign::Left;
    eng::SceneObject& plus = eng::uiElement(speed, "Plus");
    ui::place(plus, ui::at({1, 0.5f}, -8, 0, 40, 40));
    ui::rect(plus, palette::Green, 20).raycastTarget = false;
    ui::labelChild(plus, "Text", "+", 32, ui::centered(0, -2, 40, 40), palette::White, true).outline = palette::GreenDark;
    speed.add<UIButtonScale>();
    speed.add<eng::Button>().addListener([self] { self->Btn_OnAddSpeedDlgClick(); });

    // The hub on the runway: one round button per reward system and collection.
    eng::SceneObject& hub = eng::uiElement(w, "Hub");
    ui::place(hub, ui::at({0.5f, 0}, 0, 180, 720, 120));
    struct HubButton {
        const char* name;
        const char* icon;
        const char* caption;
        void (MainWindow::*click)();
    };
    static constexpr HubButton kHub[] = {
        {"TaskButton", "icon_task", "Tasks", &MainWindow::Btn_OnTaskClick},
        {"SignInButton", "icon_signin", "Sign in", &MainWindow::Btn_OnSignInClick},
        {"WheelButton", "icon_wheel", "Wheel", &MainWindow::Btn_OnTurnTableClick},
        {"LuckDrawButton", "icon_cards", "Cards", &MainWindow::Btn_OnLuckDrawClick},
        {"SkinButton", "icon_skin", "Hangar", &MainWindow::ShowSkinDlg},
        {"TimePropButton", "icon_clock", "Time", &MainWindow::Btn_OnTimePropClick},
    };
    for (size_t i = 0; i < std::size(kHub); ++i) {
        const HubButton& h = kHub[i];
        auto click = h.click;
        ui::iconButton(hub, h.name, h.icon, h.caption, ui::at({0, 0}, 24 + 116.f * static_cast<float>(i), 8, 76, 76),
                       [self, click] { (self->*click)(); });
    }
    mw.hintGameobject = &ui::marker(*hub.find("TaskButton"), "Hint");
    mw.signInRedPoint = &ui::marker(*hub.find("SignInButton"), "RedPoint");
    eng::SceneObject& wheel = *hub.find("WheelButton");
    mw.turnHintMarker = &ui::marker(wheel, "FreeMarker");
    eng::SceneObject* wheelTimer = nullptr;
    mw.turnTableTimeText = &timerPill(wheel, "Timer", wheelTimer, kPill);
    eng::SceneObject* freeSpin = nullptr;
    timerPill(wheel, "FreeSpin", freeSpin, palette::Green).text = "FREE";
    mw.turnHintGo = freeSpin;

    // Under the hub: the waiting crates, the current plane on its pad, the free air-drop box.
    eng::SceneObject& stand = eng::uiElement(w, "Stand");
    ui::place(stand, ui::at({0.5f, 0}, 0, 312, 720, 250));
    eng::SceneObject& boxes = eng::uiElement(stand, "AirBoxes");
    ui::place(boxes, ui::at({0, 0}, 46, 40, 92, 92));
    ui::imageChild(boxes, "Crate", "crate", ui::centered(0, 0, 92, 92));
    eng::SceneObject& count = ui::pill(boxes, "Count", ui::at({1, 0}, 12, -6, 48, 34), palette::Red);
    mw.airPlaneNumberText = &ui::labelChild(count, "Text", "0", 22, ui::centered(0, 0, 48, 34), palette::White, true);
    boxes.setActive(false);
    mw.airPlaneGo = &boxes;

    eng::SceneObject& showcase = eng::uiElement(stand, "Showcase");
    ui::place(showcase, ui::at({0.5f, 0}, 0, 0, 240, 150));
    ui::rect(showcase, eng::Color{255, 255, 255, 0});  // clear, yet it takes the tap
    eng::SceneObject& pad = eng::uiElement(showcase, "Pad");
    ui::place(pad, ui::centered(0, 62, 110, 18));
    ui::rect(pad, palette::Shadow.withAlpha(0.25f), 9).raycastTarget = false;
    eng::Image& plane = ui::imageChild(showcase, "Plane", "plane_1", ui::centered(0, -6, 140, 140));
    plane.preserveAspect = true;
    auto& bob = plane.owner().add<CurveTweenPosition>();
    bob.fromPos = {0, -2, 0};
    bob.toPos = {0, -14, 0};
    bob.factor = 1.4f;
    bob._playType = PlayStyle::Ping_Pong;
    mw.featureImage = &plane.owner();
    showcase.add<UIButtonScale>();
    showcase.add<eng::Button>().addListener([self] { self->ShowFeatureDlg(); });
    eng::SceneObject& tryOut = ui::pill(showcase, "TryOut", ui::at({1, 0}, 16, 4, 96, 34), palette::Purple);
    ui::labelChild(tryOut, "Text", "TRY", 20, ui::centered(0, 0, 96, 34), palette::White, true).outline = palette::PurpleDark;
    tryOut.add<eng::Button>().addListener([self] { self->ShowSkinDlg(); });
    tryOut.setActive(false);
    mw.maxLevelTestGo = &tryOut;

    eng::SceneObject& drop = eng::uiElement(stand, "AirDropParent");
    ui::place(drop, ui::at({1, 0}, -46, 30, 110, 110));
    mw.airDropBoxParent = &drop;
    eng::SceneObject& dropTimer = ui::pill(stand, "AirDropTimer", ui::at({1, 0}, -24, 62, 136, 46), kPill);
    ui::imageChild(dropTimer, "Gift", "icon_gift", ui::at({0, 0.5f}, -8, -2, 54, 54));
    mw.airDropTimeText = &ui::labelChild(dropTimer, "Text", "", 22, ui::at({0, 0.5f}, 50, 0, 82, 40), palette::White, true);
    dropTimer.setActive(false);
    mw.airDropTimerGo = &dropTimer;

    eng::Button& start = ui::button(stand, "BattleButton", "button_orange", "", ui::at({0.5f, 0}, 0, 152, 330, 94),
                                    [self] { self->Btn_OnStartGameClick(); });
    ui::imageChild(start.owner(), "Play", "icon_play", ui::at({0, 0.5f}, 22, -2, 64, 64));
    auto& fight = ui::labelChild(start.owner(), "Caption", "BATTLE", 38, ui::centered(36, -14, 220, 48), palette::White, true);
    fight.outline = palette::OrangeDark;
    mw.levelText2 = &ui::labelChild(start.owner(), "StageText", "Stage 1", 22, ui::centered(36, 22, 220, 30), palette::White, true);
    mw.levelText2->outline = palette::OrangeDark;

    // The airfield, fitted between the stand and the buy panel (see fitBoard).
    mw.board = &BoardView::build(w);
    mw.mergePanel = &MergePanel::build(w);
    if (auto* group = mw.board->get<MergeGroup>()) BoardView::attachBuyPanel(*group, *mw.mergePanel);
    mw.grayImageGo = mw.mergePanel->grayImageGo;
    mw.mergePanel->addEarningImage = &speedIcon.owner();
    mw.fitBoard();

    mw.maskGo = &ui::inputMask(w, "MaskGo");
    mw.maskGo_2 = &ui::inputMask(w, "MaskGo2");

    // What the leave animation slides away, and where to.
    for (auto [name, away] : {std::pair{"TopBar", eng::Vec2{0, -220}}, std::pair{"InfoBar", eng::Vec2{0, -260}},
                              std::pair{"Hub", eng::Vec2{0, -320}}, std::pair{"Stand", eng::Vec2{0, -600}},
                              std::pair{"Board", eng::Vec2{0, 900}}, std::pair{"BuyPanel", eng::Vec2{0, 240}}})
        if (eng::SceneObject* o = w.find(name)) mw.slides_.push_back({o, {}, away});
    return w;
}

void MainWindow::fitBoard() {
    if (!board) return;
    auto& rt = eng::rectOf(*board);
    // The board grows with its rows as slots open; one too tall for its place is shown smaller.
    const eng::Vec2 size = rt.sizeDelta;
    float scale = 1;
    if (size.y > kBoardZoneH) scale = kBoardZoneH / size.y;
    if (size.x > eng::kCanvasWidth) scale = std::min(scale, eng::kCanvasWidth / size.x);
    if (board->transform().scale.x != scale) board->transform().scale = {scale, scale, 1};
    if (leaving_) return;
    // Centred in its place, whatever point of the board its position names.
    const float top = kBoardZoneTop + (kBoardZoneH - size.y * scale) / 2;
    const eng::Vec2 want{0, top + rt.pivot.y * size.y * scale};
    if (rt.anchorMin != eng::Vec2{0.5f, 0} || rt.anchorMax != eng::Vec2{0.5f, 0}) rt.anchorMin = rt.anchorMax = {0.5f, 0};
    if (rt.anchoredPosition != want) rt.anchoredPosition = want;
}

// ---- Lifecycle ----

void MainWindow::awake() {
    Published<MainWindow>::awake();
    setShown(maskGo, false);
    setShown(maskGo_2, false);
    if (!airdropBox_free) {
        airdropBox_free = [](eng::SceneObject& parent) -> eng::SceneObject& {
            eng::SceneObject& o = eng::uiElement(parent, "AirDropBox");
            o.setActive(false);
            ui::place(o, ui::centered(0, 0, 110, 110));
            eng::SceneObject& glow = eng::uiElement(o, "Glow");
            ui::place(glow, ui::centered(0, 4, 104, 104));
            ui::rect(glow, eng::Color{255, 236, 150, 90}, 52).raycastTarget = false;
            ui::image(o, "icon_gift").color = palette::White;
            ui::imageChild(o, "Video", "icon_video", ui::at({1, 0}, 6, -4, 44, 44));
            // Two sparkles circle the gift.
            for (int i = 0; i < 2; ++i) {
                auto& star = ui::labelChild(o, "Sparkle" + std::to_string(i), "\xE2\x9C\xA6", 26,
                                            ui::centered(i == 0 ? 58.f : -58.f, 0, 30, 30), palette::GoldLight, true);
                star.outline = palette::GoldDark;
                auto& turn = star.owner().add<StarRotate>();
                turn.rotateSpeed = 120;
                turn.revolutionSpeed = 70;
                turn.rotateCenter = &glow;
            }
            auto& bob = o.add<CurveTweenPosition>();
            bob.fromPos = {0, 4, 0};
            bob.toPos = {0, -8, 0};
            bob.factor = 0.7f;
            bob._playType = PlayStyle::Ping_Pong;
            o.add<VedioButtonAnimation>();  // a video box: it calls for a tap every few seconds
            o.add<UIButtonScale>();
            o.add<eng::Button>().addListener([] {
                if (MainWindow* mw = MainWindow::Instance()) mw->OnHandleAirdropBox();
            });
            return o;
        };
    }
}

void MainWindow::onEnable() {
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

// The countdowns are left running on purpose: a later onEnable picks them up by name.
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
    developerShortcuts();
}

void MainWindow::onApplicationPause(bool paused) {
    Debugger::Log("OnApplicationPause........");
    if (paused) return;
    const std::string left = prefs().getString(Common::Key_OffLineEarning, "");
    const auto t = eng::parseDateTime(left);
    if (!t) return;  // never left, or unreadable: nothing to offer
    if (clock().now() - *t >= kOffLineMinSeconds) showDlg(UIDlgId::OffLineDlg);
}

// ---- Refresh ----

int64_t MainWindow::CurrentEarning() {
    // Before the earning manager exists both boosts count as off.
    const EarningMgr* e = Published<EarningMgr>::Instance();
    return EarningMgr::BoostedEarning(PlaneMergeMgr::Instance().TotalGoldEarning(), e && e->IsFiveMultipleEarning(),
                                      e && e->IsAddSpeedEarning());
}

void MainWindow::Refresh() {
    setText(createGoldText, Common::ConvertIntToString(CurrentEarning()) + "/s");
    bool taskWaiting = false;
    TaskMgr& tasks = TaskMgr::Instance();
    for (int id = 1; id <= 11 && !taskWaiting; ++id) {
        TaskAwardInfo info;
        taskWaiting = tasks.ShowTaskNumber(id, info) && !tasks.IsFinishTask(id);
    }
    setShown(hintGameobject, taskWaiting);
    setShown(grayImageGo, !PlaneMergeMgr::Instance().IsEnoughGold());
    const GuideStep step = GuideMgr::Instance().GetGuideSate();
    const bool early = step == GuideStep::One_FirstPlayGame || step == GuideStep::Two_PlayGame;
    setText(levelText, early ? "1" : std::to_string(SceneManager::Instance().CurLevel()));
    const bool tryOut = AdvertiseMgr::Instance().IsShowMaxLevelPlane();
    setShown(maxLevelTestGo, tryOut);
    CurrencyRefresh();
    if (tryOut) JudgeGuideStageCondition(GuideStageType::HightPlaneTest);
    setShown(signInRedPoint, !SignInMgr::Instance().GetState());
    const int waiting = AirBoxMgr::Instance().GetAirBoxNumber();
    setText(airPlaneNumberText, std::to_string(waiting));
    setShown(airPlaneGo, waiting > 0);
    if (featureImage)
        if (auto* img = featureImage->get<eng::Image>())
            img->sprite = "plane_" + std::to_string(std::clamp(PlaneMergeMgr::Instance().GetCurPlaneLevel(), 1, 40));
    setText(keyText, std::to_string(CurrencyMgr::Instance().GetBoxKey()) + "/3");
}

void MainWindow::CurrencyRefresh() {
    CurrencyMgr& c = CurrencyMgr::Instance();
    // The old roll is stopped first, since two would write to the same shown amount. The new one
    // carries on from the amount reached, so the number does not jump.
    if (goldRoutine_) stopRoutine(goldRoutine_);
    goldRoutine_ = startRoutine(countRoutine(CurrencyType::Gold, c.GetGold()));
    if (jewelRoutine_) stopRoutine(jewelRoutine_);
    jewelRoutine_ = startRoutine(countRoutine(CurrencyType::Jewel, c.GetJewel()));
}

eng::Routine MainWindow::countRoutine(CurrencyType type, int64_t target) {
    const bool gold = type == CurrencyType::Gold;
    // A reference to the member, not a copy: progress survives when the routine is stopped, and
    // the next roll starts there.
    int64_t& shown = gold ? beforeGold : beforeJewel;
    eng::Text* text = gold ? goldText : jewelText;
    setText(text, Common::ConvertIntToString(shown));
    int64_t step = static_cast<int64_t>(static_cast<double>(target - shown) / kCountFrames);
    // A difference smaller than kCountFrames truncates to 0 and would not move at all. Going from
    // 100 to 103 the step becomes 1, from 103 to 100 it becomes -1.
    if (step == 0) step = target > shown ? 1 : -1;
    // The icon pulses just when there is something to roll, which also keeps the periodic refresh
    // from making it jump.
    if (shown != target)
        if (eng::SceneObject* icon = gold ? goldImage : jewelImage) {
            eng::TweenPtr& pulse = gold ? goldPulse_ : jewelPulse_;
            // A pulse cut short leaves the icon at some middle size, so the scale is set back
            // before the new one starts.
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
        // The last step lands on the target exactly. From 0 to 10 in steps of 3 the label shows 3,
        // 6, 9 and then 10, without passing it. Taking absolute values makes this work for falling
        // amounts too.
        if (std::llabs(target - shown) > std::llabs(step))
            shown += step;
        else
            shown = target;
        setText(text, Common::ConvertIntToString(shown));
        co_await eng::nextFrame();
    }
}

// Called every frame because a boost can start or run out without any currency changing.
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
    const bool turnCounting = !freeSpin && timers.JudgeStateOfTimer(turnName) && !timers.GetTimerState(turnName);
    if (turnTableTimeText) {
        setShown(turnTableTimeText->owner().parent(), turnCounting);
        if (turnCounting) setText(turnTableTimeText, timers.GetCruTimerData(turnName));
    }
    const bool boxOnScreen = airdropGo && !airdropGo->destroyed();
    const bool airCounting = !boxOnScreen && PlaneMergeMgr::Instance().GetMaxUnlockLevel() >= kAirDropMinLevel &&
                             timers.JudgeStateOfTimer(airName) && !timers.GetTimerState(airName);
    setShown(airDropTimerGo, airCounting);
    if (airCounting) setText(airDropTimeText, timers.GetCruTimerData(airName));
}

// ---- Currencies and keys ----

void MainWindow::KeyContainerControl() {
    setShown(maskGo, true);
    const int keys = static_cast<int>(std::clamp<int64_t>(CurrencyMgr::Instance().GetBoxKey(), 0, 3));
    Debugger::Log("keyNumber == " + std::to_string(keys));
    setText(keyText, std::to_string(keys) + "/3");
    for (int i = 0; i < 3; ++i)
        if (eng::SceneObject* k = keyGoArray[static_cast<size_t>(i)]) {
            k->transform().scale = {1, 1, 1};
            setShown(k, i < keys);
        }
    if (keys < 1 || !keyGoArray[static_cast<size_t>(keys - 1)]) {
        setShown(maskGo, false);
        return;
    }
    eng::SceneObject& icon = *keyGoArray[static_cast<size_t>(keys - 1)];
    if (keyTween_) keyTween_->kill();
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(icon, {3, 3, 1}, 0.3f)).appendInterval(0.2f).append(eng::tweenScale(icon, {1, 1, 1}, 0.2f));
    eng::SceneObject* mask = maskGo;
    std::weak_ptr<void> life = owner().lifeToken();
    seq->appendCallback([keys, mask, life] {
        if (life.expired()) return;
        if (keys > 2) showDlg(UIDlgId::LuckDrawDlg);  // a full container opens the card draw
        setShown(mask, false);
    });
    seq->bindTo(icon.lifeToken());
    keyTween_ = world().tweens().add(seq);
}

// ---- Hints ----

void MainWindow::JudgeGuideStageCondition(GuideStageType type) {
    GuideMgr& g = GuideMgr::Instance();
    // Hints wait until the tutorial is over and are not repeated for a stage already marked as
    // finished.
    if (g.GetGuideSate() != GuideStep::Finish || g.IsFinishGuideStage(type)) return;
    showTip(UITipId::GuideHintTip, Params::Factory::Create(static_cast<int>(type)));
}

// Shows at most one hint: the first waiting task ends the search.
void MainWindow::JudgeTaskGuideCondition(GuideStageType type) {
    TaskMgr& tasks = TaskMgr::Instance();
    for (int id = 1; id <= 11; ++id) {
        TaskAwardInfo info;
        if (tasks.ShowTaskNumber(id, info) && !tasks.IsFinishTask(id)) {
            JudgeGuideStageCondition(type);
            return;
        }
    }
}

// ---- Countdowns ----

void MainWindow::ShowAirdropBox_Free_AD() {
    if (airdropGo && !airdropGo->destroyed()) return;
    // The box waits for a plane above level 5; the finished countdown brings it at the next show.
    if (PlaneMergeMgr::Instance().GetMaxUnlockLevel() < kAirDropMinLevel || !airDropBoxParent) return;
    eng::SceneObject& box = airdropBox_free(*airDropBoxParent);
    eng::rectOf(box).anchoredPosition = {0, 0};
    box.transform().scale = {1, 1, 1};
    box.setActive(true);
    airdropGo = &box;
    setShown(airDropTimerGo, false);
}

void MainWindow::OnHandleAirdropBox() {
    showDlg(UIDlgId::AirDropBoxDlg);
    if (airdropGo) airdropGo->destroy();
    // Cleared, so the next countdown may bring a new box.
    airdropGo = nullptr;
    // The box has gone: the next one is a minute away.
    ReStartCountTime();
}

void MainWindow::ReStartCountTime() {
    TimerMgr& timers = TimerMgr::Instance();
    const std::string name(Common::airDropBoxStr);
    // Removed and added again, so the full length runs whether or not the old countdown had
    // finished.
    timers.RemoveTimerItem(name);
    std::weak_ptr<void> life = owner().lifeToken();
    timers.AddTimerItem(name, kAirDropSeconds, [this, life] {
        if (!life.expired()) ShowAirdropBox_Free_AD();
    });
}

void MainWindow::ShowTurnTableHint() {
    setShown(turnHintMarker, true);
    setShown(turnHintGo, true);
    prefs().setString(Common::Key_TurnTableNumber, "1");
    freeTurnTimes = 1;
}

void MainWindow::TurnFreeHintRefresh() {
    const std::string stored = prefs().getString(Common::Key_TurnTableNumber, "1");
    const auto n = Common::ParseInt32(stored);
    if (!n) Debugger::LogError(std::string(Common::Key_TurnTableNumber) + " holds \"" + stored + "\"; no free spin");
    freeTurnTimes = n ? *n : 0;
    setShown(turnHintMarker, freeTurnTimes > 0);
    setShown(turnHintGo, freeTurnTimes > 0);
}

// Starts the wait for the next free spin from its full length; when it ends, ShowTurnTableHint
// grants the spin.
void MainWindow::OpenTurnTableTimer() {
    TimerMgr& timers = TimerMgr::Instance();
    const std::string name(Common::turnTableStr);
    timers.RemoveTimerItem(name);
    std::weak_ptr<void> life = owner().lifeToken();
    timers.AddTimerItem(name, kTurnTableSeconds, [this, life] {
        if (!life.expired()) ShowTurnTableHint();
    });
}

void MainWindow::SetMaskGoActive(bool isShow) { setShown(maskGo_2, isShow); }

// ---- Buttons ----

void MainWindow::Btn_OnSetClick() { showDlg(UIDlgId::SettingDlg); }
void MainWindow::Btn_OnAddSpeedDlgClick() { showDlg(UIDlgId::AddSpeedDlg); }
void MainWindow::ShowSkinDlg() { showDlg(UIDlgId::SkinDlg); }
void MainWindow::Btn_OnTurnTableClick() { showDlg(UIDlgId::TurnTableDlg); }
void MainWindow::Btn_OnTimePropClick() { showDlg(UIDlgId::TimePropDlg); }
void MainWindow::Btn_OnSignInClick() { showDlg(UIDlgId::SignInDlg); }
void MainWindow::Btn_OnTaskClick() { showDlg(UIDlgId::TaskDlg); }
void MainWindow::Btn_OnLuckDrawClick() { showDlg(UIDlgId::LuckDrawDlg); }

void MainWindow::Btn_OnKeyContainerClick() {
    const int64_t keys = CurrencyMgr::Instance().GetBoxKey();
    showTip(UITipId::KeyContainerTip, Params::Factory::Create("Key is collecting...(Own:" + std::to_string(keys) + "/3)"));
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
        Debugger::LogError("no window registered as " + std::to_string(static_cast<int>(UIWindowID::Playing)));
        return;
    }
    GuideMgr& g = GuideMgr::Instance();
    if (g.GetGuideSate() == GuideStep::One_FirstPlayGame) {
        ui->HideTip(UITipId::GuidanceTip);
        g.SetGuideState(GuideStep::Two_PlayGame);
        g.SaveGuideStatue();
        g.UpdateGuideEvent();
    }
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
    co_await eng::seconds(kLeaveSeconds);
    showDlg(UIDlgId::FeatureDlg);
}

void MainWindow::RevertMainAnimation() { playMainAnimation(false); }

void MainWindow::playMainAnimation(bool forward) {
    // Backwards only from where a forward run sent the controls; the rest places are taken at rest.
    if (forward == away_) return;
    away_ = forward;
    for (auto& t : slideTweens_) t->kill();
    slideTweens_.clear();
    // leaving_ stays up from the first slide out until the slide back has finished, so it tells
    // whether the controls really stand at their rest places.
    const bool atRest = !leaving_;
    leaving_ = true;
    for (Slide& s : slides_) {
        auto* rt = s.object->get<eng::RectTransform>();
        if (!rt) continue;
        // Rest places are taken only at rest. A control resting at 100 and caught at 250 on its
        // way back would otherwise take 250 as its home and drift a little further each time.
        if (forward && atRest) s.rest = rt->anchoredPosition;
        auto t = eng::tweenAnchored(*rt, forward ? s.rest + s.away : s.rest, kLeaveSeconds);
        t->setEase(forward ? eng::Ease::InCubic : eng::Ease::OutCubic);
        slideTweens_.push_back(world().tweens().add(t));
    }
    if (!forward && !slideTweens_.empty()) {
        std::weak_ptr<void> life = owner().lifeToken();
        // All slides start together and last equally long, so the end of the last one stands for
        // all.
        slideTweens_.back()->onComplete([this, life] {
            if (!life.expired()) leaving_ = false;
        });
    }
    // With nothing to slide no completion would come, so the flag is lowered here.
    if (!forward && slideTweens_.empty()) leaving_ = false;
}

void MainWindow::ChangePlaneMaterial(int level) {
    if (!featureImage) return;
    if (auto* img = featureImage->get<eng::Image>()) img->sprite = "plane_" + std::to_string(std::clamp(level, 1, 40));
    featureImage->transform().scale = {0.3f, 0.3f, 1};
    auto seq = std::make_shared<eng::Sequence>();
    seq->append(eng::tweenScale(*featureImage, {1.25f, 1.25f, 1}, 0.25f)).append(eng::tweenScale(*featureImage, {1, 1, 1}, 0.15f));
    seq->bindTo(featureImage->lifeToken());
    world().tweens().add(seq);
}

// ---- Developer keys ----

void MainWindow::developerShortcuts() {
    // Only with the developer log on (a test build).
    if (!Debugger::isDebug()) return;
    eng::Input& in = input();
    if (in.keyDown(eng::Key::C)) ShowAirdropBox_Free_AD();
    if (in.keyDown(eng::Key::A))
        CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, 18000 * PlaneMergeMgr::Instance().TotalGoldEarning());
    if (in.keyDown(eng::Key::Num0)) {
        CurrencyMgr::Instance().AddCurrency(CurrencyType::BoxKey, 3);
        showDlg(UIDlgId::LuckDrawDlg);
    }
}

}  // namespace vx
