#include <algorithm>
#include <iterator>
#include <string>

#include "core/plane_particles.h"
#include "engine/scene/world.h"
#include "merge/plane_merge_mgr.h"
#include "presentation/art/palette.h"
#include "presentation/showcase/show_stand.h"
#include "ui/airfield/board_group.h"
#include "ui/airfield/board_targets.h"
#include "ui/airfield/board_view.h"
#include "ui/airfield/buy_panel.h"
#include "ui/airfield/gold_rain.h"
#include "ui/airfield/main_window.h"
#include "ui/kit/tween_components.h"
#include "ui/kit/widgets.h"
#include "ui/rewards/additional_dlg.h"
#include "ui/rewards/task_options.h"
#include "ui/tutorial/guide_driver.h"
#include "ui/tutorial/guide_stage_driver.h"

// The main screen's layout: the top bar, the stage, income and speed-up bar, the hub on the runway, the
// stand with the current plane and the battle start, the airfield and the buy panel.
namespace vx {

namespace {

// How far the leave animation slides the stand up, and the showcase camera with it.
constexpr float kStandSlide = 600;

constexpr eng::Color kPill{18, 34, 74, 210};

// A currency counter: a dark pill with the icon on its left and the count.
eng::Text& currencyPill(eng::SceneObject& bar, const std::string& name, const std::string& icon, float x,
                        float w) {
    eng::SceneObject& pill = ui::pill(bar, name + "Pill", ui::at({0, 0.5f}, x, 0, w, 60), kPill);
    ui::imageChild(pill, name + "Icon", icon, ui::at({0, 0.5f}, -8, 0, 74, 74));
    auto& t = ui::labelChild(pill, name + "Text", "0", 34, ui::at({0, 0.5f}, 70, 0, w - 80, 56),
                             palette::White, true);
    t.hAlign = eng::HAlign::Left;
    return t;
}

// A small label on a pill, for the countdowns under the hub buttons.
eng::Text& timerPill(eng::SceneObject& parent, const std::string& name, eng::SceneObject*& pillOut,
                     eng::Color fill) {
    eng::SceneObject& p = ui::pill(parent, name, ui::at({0.5f, 1}, 0, -4, 78, 26), fill);
    pillOut = &p;
    return ui::labelChild(p, "Text", "", 17, ui::centered(0, 0, 78, 26), palette::White, true);
}

// The free air-drop box: a gift that bobs, pulses like every video button and has two sparkles circling.
eng::SceneObject& freeAirDropBox(eng::SceneObject& parent) {
    eng::SceneObject& o = eng::uiElement(parent, "AirDropBox");
    o.setActive(false);
    ui::place(o, ui::centered(0, 0, 110, 110));
    eng::SceneObject& glow = eng::uiElement(o, "Glow");
    ui::place(glow, ui::centered(0, 4, 104, 104));
    ui::rect(glow, eng::Color{255, 236, 150, 70}, 52).raycastTarget = false;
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
    o.add<eng::Button>().addListener([] {
        if (MainWindow* mw = MainWindow::Instance()) mw->OnHandleAirdropBox();
    });
    return o;
}

// While a plane is dragged, the showcase's drop area lies over the battle button (a board of any size
// reaches up to it): the button shows the drop cue instead of its own words, which the cue covers whole.
void addShowcaseDropCue(eng::SceneObject& battleButton, MergeGroup* group) {
    if (!group || !group->featureDrop) return;
    eng::SceneObject& cue = eng::uiElement(battleButton, "DropCue");
    eng::rectOf(cue).stretch();
    ui::image(cue, "button_blue").raycastTarget = false;
    eng::Text& words =
        ui::labelChild(cue, "Caption", "Drop here", 34, ui::centered(0, -12, 260, 44), palette::White, true);
    words.outline = palette::BlueDark;
    words.raycastTarget = false;
    eng::Text& more =
        ui::labelChild(cue, "Detail", "to fly it", 20, ui::centered(0, 20, 260, 28), palette::White, true);
    more.outline = palette::BlueDark;
    more.raycastTarget = false;
    cue.setActive(false);
    group->featureDrop->cueGo = &cue;
}

// The top bar: coins, gems, the key container, settings.
void buildTopBar(eng::SceneObject& w, MainWindow& mw) {
    MainWindow* self = &mw;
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
        ui::image(slot, "key", eng::Color{70, 86, 120, 120}).raycastTarget =
            false;  // an empty place for a key
        eng::Image& key =
            ui::imageChild(keyIcons, "Key" + std::to_string(i), "key", ui::at({0, 0.5f}, x - 24, 0, 48, 48));
        key.owner().setActive(false);
        mw.keyGoArray[static_cast<size_t>(i)] = &key.owner();
    }
    mw.keyText = &ui::labelChild(keys, "KeyText", "0/3", 24, ui::at({0, 0.5f}, 138, 0, 46, 40),
                                 palette::KeyLight, true);
    keys.add<UIButtonScale>();
    keys.add<eng::Button>().addListener([self] { self->Btn_OnKeyContainerClick(); });
    ui::iconButton(bar, "SettingsButton", "icon_settings", "", ui::at({1, 0.5f}, 0, 0, 66, 66),
                   [self] { self->Btn_OnSetClick(); });
}

// Stage, income and the speed-up; answers the speed-up's icon (the buy panel's boost flies to it).
eng::SceneObject& buildInfoBar(eng::SceneObject& w, MainWindow& mw) {
    MainWindow* self = &mw;
    eng::SceneObject& info = eng::uiElement(w, "InfoBar");
    ui::place(info, ui::at({0.5f, 0}, 0, 110, 700, 60));
    eng::SceneObject& stage = ui::pill(info, "StagePill", ui::at({0, 0.5f}, 0, 0, 150, 54), kPill);
    auto& stageCaption = ui::labelChild(stage, "Caption", "STAGE", 18, ui::at({0, 0.5f}, 14, 1, 70, 40),
                                        palette::SkyLight, true);
    stageCaption.hAlign = eng::HAlign::Left;
    mw.levelText =
        &ui::labelChild(stage, "LevelText", "1", 30, ui::at({0, 0.5f}, 86, 0, 60, 50), palette::White, true);
    mw.levelText->hAlign = eng::HAlign::Left;
    eng::SceneObject& income = ui::pill(info, "IncomePill", ui::at({0, 0.5f}, 162, 0, 282, 54), kPill);
    ui::imageChild(income, "Coin", "coin", ui::at({0, 0.5f}, 6, 0, 46, 46));
    mw.createGoldText = &ui::labelChild(income, "IncomeText", "", 28, ui::at({0, 0.5f}, 56, 0, 150, 50),
                                        palette::GoldLight, true);
    mw.createGoldText->hAlign = eng::HAlign::Left;
    mw.earningText = &ui::labelChild(income, "EarningText", "x100%", 18, ui::at({1, 0.5f}, -12, 0, 66, 40),
                                     palette::SkyLight, true);
    mw.earningText->hAlign = eng::HAlign::Right;
    eng::SceneObject& speed =
        ui::pill(info, "SpeedButton", ui::at({1, 0.5f}, 0, 0, 244, 54), eng::Color{28, 70, 40, 220});
    eng::Image& speedIcon = ui::imageChild(speed, "SpeedIcon", "icon_speed", ui::at({0, 0.5f}, 4, 0, 52, 52));
    mw.addSpeedText = &ui::labelChild(speed, "SpeedText", "x100%", 28, ui::at({0, 0.5f}, 60, 0, 110, 50),
                                      palette::White, true);
    mw.addSpeedText->hAlign = eng::HAlign::Left;
    eng::SceneObject& plus = eng::uiElement(speed, "Plus");
    ui::place(plus, ui::at({1, 0.5f}, -8, 0, 40, 40));
    ui::rect(plus, palette::Green, 20).raycastTarget = false;
    ui::labelChild(plus, "Text", "+", 32, ui::centered(0, -2, 40, 40), palette::White, true).outline =
        palette::GreenDark;
    speed.add<UIButtonScale>();
    speed.add<eng::Button>().addListener([self] { self->Btn_OnAddSpeedDlgClick(); });
    addGuideStageDriver(speed, GuideStageType::GoldAddSpeed);
    addAdditionalGuide(speed, AdditionalMgr::GoToType::EarningAddSpeed);
    return speedIcon.owner();
}

// The hub on the runway: one round button per reward system and collection.
void buildHub(eng::SceneObject& w, MainWindow& mw) {
    MainWindow* self = &mw;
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
        ui::iconButton(hub, h.name, h.icon, h.caption,
                       ui::at({0, 0}, 24 + 116.f * static_cast<float>(i), 8, 76, 76),
                       [self, click] { (self->*click)(); });
    }
    // The buttons the one-time hints and the gold-sources dialog point at.
    addGuideStageDriver(*hub.find("TaskButton"), GuideStageType::FirstFinishTask);
    addGuideStageDriver(*hub.find("WheelButton"), GuideStageType::LuckyTurnTable);
    addGuideStageDriver(*hub.find("TimePropButton"), GuideStageType::TimeProp);
    addAdditionalGuide(*hub.find("WheelButton"), AdditionalMgr::GoToType::TurnTable);
    addAdditionalGuide(*hub.find("TimePropButton"), AdditionalMgr::GoToType::TimeProp);
    mw.hintGameobject = &ui::marker(*hub.find("TaskButton"), "Hint");
    mw.signInRedPoint = &ui::marker(*hub.find("SignInButton"), "RedPoint");
    eng::SceneObject& wheel = *hub.find("WheelButton");
    mw.turnHintMarker = &ui::marker(wheel, "FreeMarker");
    eng::SceneObject* wheelTimer = nullptr;
    mw.turnTableTimeText = &timerPill(wheel, "Timer", wheelTimer, kPill);
    eng::SceneObject* freeSpin = nullptr;
    timerPill(wheel, "FreeSpin", freeSpin, palette::Green).text = "FREE";
    mw.turnHintGo = freeSpin;
}

// The current plane on its pad over the battle button: the turning model, its effects, the try-out.
ShowStand& buildShowcase(eng::SceneObject& stand, MainWindow& mw) {
    MainWindow* self = &mw;
    eng::SceneObject& showcase = eng::uiElement(stand, "Showcase");
    ui::place(showcase, ui::at({0.5f, 0}, 0, 0, 220, 124));
    ui::rect(showcase, eng::Color{255, 255, 255, 0});  // clear, yet it takes the tap
    eng::SceneObject& pad = eng::uiElement(showcase, "Pad");
    ui::place(pad, ui::centered(0, 50, 100, 16));
    ui::rect(pad, palette::Shadow.withAlpha(0.25f), 9).raycastTarget = false;
    // The showcase camera's node ("Plane": zoomed and flown) holds the model's picture, which bobs on its
    // pad.
    eng::SceneObject& camera = eng::uiElement(showcase, "Plane");
    ui::place(camera, ui::centered(0, 2, 200, 108));
    eng::Image& plane = ui::imageChild(camera, "Model", ShowStand::pictureName(1, -150),
                                       ui::centered(0, -4, ShowStand::kPictureW, ShowStand::kPictureH));
    plane.raycastTarget = false;
    auto& bob = plane.owner().add<CurveTweenPosition>();
    bob.fromPos = {0, 4, 0};
    bob.toPos = {0, -5, 0};
    bob.factor = 1.4f;
    bob._playType = PlayStyle::Ping_Pong;
    mw.featureImage = &camera;
    // The plane model's effects: glints on the stand; its battle trails stay hidden here.
    auto& effects = camera.add<PlaneModeParticleControl>();
    eng::Image& sparkle =
        ui::imageChild(plane.owner(), "Sparkle", "stand_sparkle", ui::centered(0, 0, 150, 150));
    sparkle.raycastTarget = false;
    sparkle.owner().add<Lumet_Glinting>().color = palette::White;
    effects.showStandList.push_back(&sparkle.owner());
    for (float side : {-1.f, 1.f}) {
        eng::Image& trail = ui::imageChild(plane.owner(), side < 0 ? "TrailLeft" : "TrailRight", "trail_wing",
                                           ui::centered(side * 40, 52, 14, 80));
        trail.raycastTarget = false;
        effects.gamePlayList.push_back(&trail.owner());
    }
    eng::Image& levelUp = ui::imageChild(camera, "LevelUpEffect", "burst", ui::centered(0, -6, 200, 200));
    levelUp.raycastTarget = false;
    levelUp.owner().setActive(false);
    auto& stand3d = showcase.add<ShowStand>();
    stand3d.camera = &camera;
    stand3d.controlTrans = &plane.owner();
    stand3d.picture = &plane;
    stand3d.particles = &effects;
    stand3d.effect = &levelUp.owner();
    stand3d.curPlaneLevel = [] { return PlaneMergeMgr::Instance().GetCurPlaneLevel(); };
    stand3d.switchPlane = [](int level) {
        if (PlaneMergeMgr::Instance().GetCurPlaneLevel() != level)
            PlaneMergeMgr::Instance().SwitchPlane(level);
    };
    // The camera flies with the controls' slide: it keeps up with the stand as it slides away and brings
    // the plane, nearer, to the middle of the screen, where the feature dialog shows it.
    stand3d.clipLength = MainWindow::kLeaveSeconds;
    stand3d.flyOffsetY = kStandSlide + (640 - (MainWindow::kStandTop + 62));
    showcase.add<CameraMgr>().mergeCamera = &camera;
    effects.ParticleControl(ShowParticleType::ShowStand);
    showcase.add<UIButtonScale>();
    showcase.add<eng::Button>().addListener([self] { self->ShowFeatureDlg(); });
    eng::SceneObject& tryOut = ui::pill(showcase, "TryOut", ui::at({1, 0}, 16, 4, 96, 34), palette::Purple);
    ui::labelChild(tryOut, "Text", "TRY", 20, ui::centered(0, 0, 96, 34), palette::White, true).outline =
        palette::PurpleDark;
    tryOut.add<eng::Button>().addListener([self] { self->ShowSkinDlg(); });
    addGuideStageDriver(tryOut, GuideStageType::HightPlaneTest);
    tryOut.setActive(false);
    mw.maxLevelTestGo = &tryOut;
    return stand3d;
}

// The free air-drop box and its countdown, and the battle button; answers the battle button.
eng::SceneObject& buildStandCorners(eng::SceneObject& stand, MainWindow& mw) {
    MainWindow* self = &mw;
    eng::SceneObject& drop = eng::uiElement(stand, "AirDropParent");
    ui::place(drop, ui::at({1, 0}, -84, 40, 100, 100));
    mw.airDropBoxParent = &drop;
    eng::SceneObject& dropTimer = ui::pill(stand, "AirDropTimer", ui::at({1, 0}, -62, 58, 130, 46), kPill);
    ui::imageChild(dropTimer, "Gift", "icon_gift", ui::at({0, 0.5f}, -8, -2, 54, 54));
    mw.airDropTimeText =
        &ui::labelChild(dropTimer, "Text", "", 22, ui::at({0, 0.5f}, 50, 0, 82, 40), palette::White, true);
    dropTimer.setActive(false);
    mw.airDropTimerGo = &dropTimer;

    eng::Button& start =
        ui::button(stand, "BattleButton", "button_orange", "", ui::at({0.5f, 0}, 0, 126, 300, 82),
                   [self] { self->Btn_OnStartGameClick(); });
    ui::imageChild(start.owner(), "Play", "icon_play", ui::at({0, 0.5f}, 20, -2, 56, 56));
    auto& fight = ui::labelChild(start.owner(), "Caption", "BATTLE", 34, ui::centered(30, -12, 210, 44),
                                 palette::White, true);
    fight.outline = palette::OrangeDark;
    mw.levelText2 = &ui::labelChild(start.owner(), "StageText", "Stage 1", 20, ui::centered(30, 20, 210, 28),
                                    palette::White, true);
    mw.levelText2->outline = palette::OrangeDark;
    start.owner().add<GuideDriver>().curGuideState = GuideStep::One_FirstPlayGame;
    return start.owner();
}

}  // namespace

eng::SceneObject& MainWindow::build(eng::SceneObject& parent) {
    eng::SceneObject& w = eng::uiElement(parent, "MainWindow");
    eng::rectOf(w).stretch();
    w.setActive(false);
    eng::SceneObject& bg = eng::uiElement(w, "Background");
    eng::rectOf(bg).stretch();
    ui::image(bg, "background").raycastTarget = false;
    MainWindow& mw = w.add<MainWindow>();
    MainWindow* self = &mw;

    buildTopBar(w, mw);
    eng::SceneObject& speedIcon = buildInfoBar(w, mw);
    buildHub(w, mw);

    // On the apron's top strip, inside its frame line: the waiting crates on the left, the current plane on
    // its pad over the battle button, the free air-drop box on the right.
    eng::SceneObject& stand = eng::uiElement(w, "Stand");
    ui::place(stand, ui::at({0.5f, 0}, 0, kStandTop, 720, kBoardZoneTop - kStandTop));
    eng::SceneObject& boxes = eng::uiElement(stand, "AirBoxes");
    ui::place(boxes, ui::at({0, 0}, 64, 34, 92, 92));
    ui::imageChild(boxes, "Crate", "crate", ui::centered(0, 0, 92, 92));
    eng::SceneObject& count = ui::pill(boxes, "Count", ui::at({1, 0}, 12, -6, 48, 34), palette::Red);
    mw.airPlaneNumberText =
        &ui::labelChild(count, "Text", "0", 22, ui::centered(0, 0, 48, 34), palette::White, true);
    boxes.setActive(false);
    mw.airPlaneGo = &boxes;
    mw.showStand_ = &buildShowcase(stand, mw);
    eng::SceneObject& battleButton = buildStandCorners(stand, mw);

    // The airfield, fitted between the stand and the buy panel (see fitBoard).
    mw.board = &BoardView::build(w);
    mw.mergePanel = &MergePanel::build(w);
    if (auto* group = mw.board->get<MergeGroup>()) {
        BoardView::attachBuyPanel(*group, *mw.mergePanel);
        mw.boardLaidOut_ = group->gridLaidOut.subscribe([self] { self->fitBoard(); });
    }
    addShowcaseDropCue(battleButton, mw.board->get<MergeGroup>());
    mw.grayImageGo = mw.mergePanel->grayImageGo;
    mw.mergePanel->addEarningImage = &speedIcon;
    mw.fitBoard();

    mw.airdropBox_free = freeAirDropBox;
    // The five-fold boost's coin rain, over the board and under the side menu; it takes no taps.
    eng::SceneObject& rain = eng::uiElement(w, "GoldRain");
    eng::rectOf(rain).stretch();
    rain.add<GoldRain>();
    // Over the board and the buy panel, under the masks that hold the whole window still.
    mw._taskOptions = &buildTaskOptions(w);
    mw.maskGo = &ui::inputMask(w, "MaskGo");
    mw.maskGo_2 = &ui::inputMask(w, "MaskGo2");

    // What the leave animation slides away, and where to.
    for (auto [name, away] :
         {std::pair{"TopBar", eng::Vec2{0, -220}}, std::pair{"InfoBar", eng::Vec2{0, -260}},
          std::pair{"Hub", eng::Vec2{0, -320}}, std::pair{"Stand", eng::Vec2{0, -kStandSlide}},
          std::pair{"Board", eng::Vec2{0, 900}}, std::pair{"BuyPanel", eng::Vec2{0, 240}},
          std::pair{"TaskOptions/MenuButton", eng::Vec2{-160, 0}}})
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
    // A row of four is wider than the apron's frame line leaves room for.
    const MergeGroup* group = board->get<MergeGroup>();
    const float gridW = group ? group->gridWidth() : size.x;
    if (gridW > kBoardZoneW) scale = std::min(scale, kBoardZoneW / gridW);
    if (board->transform().scale.x != scale) board->transform().scale = {scale, scale, 1};
    if (leaving_) return;
    // Centred in its place, whatever point of the board its position names.
    const float top = kBoardZoneTop + (kBoardZoneH - size.y * scale) / 2;
    const eng::Vec2 want{0, top + rt.pivot.y * size.y * scale};
    if (rt.anchorMin != eng::Vec2{0.5f, 0} || rt.anchorMax != eng::Vec2{0.5f, 0})
        rt.anchorMin = rt.anchorMax = {0.5f, 0};
    if (rt.anchoredPosition != want) rt.anchoredPosition = want;
}

}  // namespace vx
