/*
 * Builds the loading scene and the game scene in code and wires their objects together. Control
 * starts in buildLoadingScene: its Loading component drives the bar, and its activate callback
 * asks the world for a scene change that runs buildGameScene. That function lays out the interface
 * from the main window upwards, hands the service platform its callbacks, and gives a Launch
 * component the roots it left inactive. The order matters: the effects layer looks up icons inside
 * the main window, and the ad check panel is placed by the main window's sibling index.
 */
#include "core/startup/game_scene.h"

#include "battle/scene_manager.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "merge/plane_merge_mgr.h"
#include "progression/task_mgr.h"
#include "services/ad_check_panel.h"
#include "services/local_services.h"
#include "services/service_platform.h"
#include "ui/air_drop_dlg.h"
#include "ui/board_tips.h"
#include "ui/earning_dialogs.h"
#include "ui/main_window.h"
#include "ui/tips.h"
#include "ui/ui_effect_mgr.h"
#include "ui/ui_mgr.h"
#include "ui/widgets.h"

namespace vx {

namespace {

constexpr eng::Color kInk{255, 255, 255};
constexpr eng::Color kPanelInk{40, 52, 84};

// Words on the cream panels: dark, without the outline that labels over the airfield need.
eng::Text& panelText(eng::SceneObject& parent, const std::string& name, const std::string& text, float size,
                     const ui::Placement& where, bool bold = false) {
    // The label comes with an outline by default, so it is overwritten after creation; the zero
    // alpha makes it invisible.
    eng::Text& t = ui::labelChild(parent, name, text, size, where, kPanelInk, bold);
    t.outline = {0, 0, 0, 0};
    return t;
}


// Each tipShell call points `panel` at the panel of the tip it has just made, so a tip's children
// must be added before the next call. The button callbacks capture the tip or its DlgAction, never
// `panel`, which has moved on by the time of a click.
void buildTips(eng::SceneObject& root, UIMgr& mgr) {
    eng::SceneObject* panel = nullptr;

    ExitTip& exit = tipShell<ExitTip>(root, "ExitTip", UITipId::ExitTip, 560, 340, panel);
    panelText(*panel, "Title", "Leave the airfield?", 40, ui::centered(0, -90, 500, 60), true);
    panelText(*panel, "Message", "Your planes keep earning while you are away.", 26, ui::centered(0, -25, 500, 60));
    ExitTip* exitPtr = &exit;
    ui::button(*panel, "SureButton", "button_orange", "Quit", ui::centered(-125, 95, 210, 84), [exitPtr] { exitPtr->Btn_OnSureClick(); });
    // Staying just hides the dialog, so it goes straight to DlgAction; quitting goes through the
    // tip's own handler.
    DlgAction* exitAction = exit.owner().get<DlgAction>();
    ui::button(*panel, "CancelButton", "button_green", "Stay", ui::centered(125, 95, 210, 84), [exitAction] { exitAction->Hide(false); });

    AwardTip& award = tipShell<AwardTip>(root, "AwardTip", UITipId::AwardTip, 560, 460, panel);
    panelText(*panel, "Title", "Congratulations!", 42, ui::centered(0, -170, 500, 60), true);
    eng::SceneObject& aimg = eng::uiElement(*panel, "AwardImage");
    ui::place(aimg, ui::centered(0, -40, 160, 160));
    // The tip keeps pointers to its picture and text so that both can be changed for each award;
    // the coin and the empty text are starting values.
    award.awardImage = &ui::image(aimg, "coin");
    award.awardText = &panelText(*panel, "AwardText", "", 32, ui::centered(0, 70, 500, 60), true);
    DlgAction* awardAction = award.owner().get<DlgAction>();
    ui::button(*panel, "CloseButton", "button_green", "OK", ui::centered(0, 165, 240, 84), [awardAction] { awardAction->Hide(false); });

    VedioHintTip& video = tipShell<VedioHintTip>(root, "VedioHintTip", UITipId::VedioHintTip, 560, 460, panel);
    panelText(*panel, "Title", "Reward", 42, ui::centered(0, -170, 500, 60), true);
    eng::SceneObject& vimg = eng::uiElement(*panel, "AwardImage");
    ui::place(vimg, ui::centered(0, -40, 160, 160));
    video.awardImage = &ui::image(vimg, "coin");
    video.awardText = &panelText(*panel, "AwardText", "", 32, ui::centered(0, 70, 500, 60), true);
    VedioHintTip* videoPtr = &video;
    // Unlike the OK button of the award tip, this one calls the tip's handler instead of hiding
    // the dialog directly.
    ui::button(*panel, "GetButton", "button_green", "Collect", ui::centered(0, 165, 260, 84), [videoPtr] { videoPtr->Btn_OnGetAwardClick(); });

    WaitingTip& wait = tipShell<WaitingTip>(root, "WaitingTip", UITipId::WaitingTip, 300, 300, panel);
    eng::SceneObject& spinner = eng::uiElement(*panel, "Spinner");
    ui::place(spinner, ui::centered(0, -20, 120, 120));
    ui::image(spinner, "icon_clock");
    wait.waitCirleGo = &spinner;
    panelText(*panel, "Label", "Loading video...", 28, ui::centered(0, 95, 280, 50));

    // Registering the tips lets the manager find them by id; the waiting tip is looked up that way
    // by the callback set in connectServices.
    for (auto* t : {exit.owner().get<NewUITip>(), award.owner().get<NewUITip>(), video.owner().get<NewUITip>(),
                    wait.owner().get<NewUITip>()})
        mgr.uiTips.push_back(t);
}

// The services see none of the game's layers: the game values they read and the waiting tip of the ad
// check panel are handed to them here.
void connectServices(eng::SceneObject& uiRoot, eng::SceneObject& mainWindow, UIMgr& mgr,
                     const std::string& version) {
    ServicePlatform& p = ServicePlatform::Instance();
    // These callbacks fetch the managers when called, not now, so the order in which the managers
    // come to life does not matter here.
    p.currentLevel = [] { return SceneManager::Instance().CurLevel(); };
    p.curPlaneLevel = [] { return PlaneMergeMgr::Instance().GetCurPlaneLevel(); };
    p.onVideoWatched = [] { TaskMgr::Instance().UpdateTaskDegreeData_Day(1); };
    // (The air-drop dialog's builder hands over where its four-plane prize lands.)
    p.versionText = version;
    // Runs after the callbacks and the version text are set, so the service objects can read them
    // from the moment they are created.
    createServiceObjects();
    if (!p.adCheckPanel) return;
    AdCheckPanel& panel = AdCheckPanel::build(uiRoot);
    // The panel is built after the dialogs and tips, so it is moved down among its siblings: with
    // the main window at index 0 it goes to 1, and the later ones shift up.
    panel.owner().setSiblingIndex(mainWindow.siblingIndex() + 1);  // below the tips, above the main window
    UIMgr* m = &mgr;
    panel.openWaitingTip = [m] { m->ShowTip(UITipId::WaitingTip); };
    panel.waitingTipOpen = [m] {
        NewUITip* t = m->tip(UITipId::WaitingTip);
        // A missing tip counts as closed, and so does one whose parent is switched off.
        return t && t->gameObject().activeInHierarchy();
    };
}

// Non-owning pointers into the scene: they hold only as long as the canvas and its children exist.
struct LoadingPicture {
    eng::SceneObject* root;
    eng::Image* bar;
    eng::Text* text;
};

// The loading picture: the backdrop, the title, the bar and its text.
LoadingPicture loadingPicture(eng::World& world, const char* name, float fill) {
    // `fill` is a share from 0 to 1 and sets both the bar and the text, so they agree from the
    // first frame: 0 gives "0%", 1 gives "100%".
    eng::SceneObject& canvas = world.create(name);
    canvas.add<eng::RectTransform>().stretch();
    canvas.add<eng::Canvas>();
    eng::SceneObject& bg = eng::uiElement(canvas, "Background");
    eng::rectOf(bg).stretch();
    ui::image(bg, "background");
    ui::labelChild(canvas, "Title", "VANTORIX", 96, ui::centered(0, -220, 700, 140), {255, 236, 150}, true);
    ui::labelChild(canvas, "Subtitle", "Merge planes. Clear the skies.", 32, ui::centered(0, -120, 700, 60), kInk);
    eng::SceneObject& barBg = eng::uiElement(canvas, "LoadingBarBg");
    ui::place(barBg, ui::centered(0, 380, 560, 44));
    ui::image(barBg, "bar_bg");
    eng::SceneObject& bar = eng::uiElement(barBg, "LoadingBar");
    eng::rectOf(bar).stretch(4);
    auto& bar_ = ui::image(bar, "bar_fill");
    bar_.fillAmount = fill;
    auto& text = ui::labelChild(canvas, "LoadingText", std::to_string(static_cast<int>(fill * 100)) + "%", 34,
                                ui::centered(0, 440, 300, 60), kInk, true);
    return {&canvas, &bar_, &text};
}

}  // namespace

Launch& buildGameScene(eng::World& world, const DeveloperSettings& dev, std::function<void()> onStarted) {
    eng::SceneObject& start = world.create("SceneStart");
    start.setActive(false);
    eng::SceneObject& cameras = world.create("Cameras");
    cameras.setActive(false);

    // The interface root stays off until start-up has loaded every saved value.
    eng::SceneObject& uiRoot = world.create("UIRoot");
    uiRoot.setActive(false);
    uiRoot.add<eng::RectTransform>().stretch();
    uiRoot.add<eng::Canvas>();
    UIMgr& mgr = uiRoot.add<UIMgr>();
    eng::SceneObject& mainWindow = MainWindow::build(uiRoot);
    mgr.uiWindows.push_back(&mainWindow.add<NewUIWindow>(UIWindowID::Main));
    // The merge economy's dialogs and tips, over the main window and under the generic tips' order.
    buildEarningDialogs(uiRoot, mgr);
    buildBoardTips(uiRoot, mgr);
    buildAirDropDialog(uiRoot, mgr);
    buildTips(uiRoot, mgr);
    // Flying rewards and floating notices go over the dialogs and tips that send them.
    eng::SceneObject& effects = eng::uiElement(uiRoot, "Effects");
    // Band 300 lies above dialogs (100) and tips (200) but below the full-screen ad (1000).
    effects.add<eng::SortingBand>(layers::kEffects);
    UIEffectMgr& fx = effects.add<UIEffectMgr>();
    // These paths must match the object names inside the main window; renaming an icon or a parent
    // there means changing them here.
    fx.goldTrans = mainWindow.find("TopBar/GoldPill/GoldIcon");
    fx.jewelTrans = mainWindow.find("TopBar/JewelPill/JewelIcon");
    fx.keyTrans = mainWindow.find("TopBar/KeyPill/KeyIcon");

    // The full bar stays up while the saved state loads: only the picture, nothing loads behind it.
    LoadingPicture cover = loadingPicture(world, "LoadingCover", 1);

    eng::SceneObject& launchObj = world.create("Launch");
    VersionMgr& version = launchObj.add<VersionMgr>();
    // Must be set before connectServices, which copies it into the service platform.
    version.curVersion = "0.1.0";
    connectServices(uiRoot, mainWindow, mgr, version.curVersion);
    Launch& launch = launchObj.add<Launch>();
    launch.isOpenTest = dev.isOpenTest;
    launch.isOpenLevelTest = dev.isOpenLevelTest;
    launch.index = dev.index;
    launch.isOpenTestPlane = dev.isOpenTestPlane;
    launch.planeIndex = dev.planeIndex;
    launch.isDebug = dev.isDebug;
    // These pointers are filled in after add returns, so nothing that Launch does while being
    // added can rely on them.
    launch.sceneStart = &start;
    launch.uiMgr = &uiRoot;
    launch.cameras = &cameras;
    launch.cover = cover.root;
    launch.onStarted = std::move(onStarted);
    return launch;
}

void buildLoadingScene(eng::World& world, const DeveloperSettings& dev, std::function<void()> onStarted) {
    LoadingPicture picture = loadingPicture(world, "LoadingScene", 0);
    Loading& loading = picture.root->add<Loading>();
    loading.loadingSlider = picture.bar;
    loading.loadingText = picture.text;
    loading.loadingSpeed = 9;  // about a third of a second from empty to full
    // The counter outlives this function, and copies of the callback share it through the pointer.
    auto steps = std::make_shared<int>(0);
    // Returns 1/3, then 2/3, then 1 on the third call; the test keeps later calls at 1 instead of
    // 4/3 and beyond.
    loading.prepareStep = [steps] { return ++*steps >= 3 ? 1.f : static_cast<float>(*steps) / 3.f; };
    eng::World* w = &world;
    // `dev` and `onStarted` are captured by value because this runs long after the caller's
    // references may have ended; the world is held by pointer and must outlive the loading scene.
    loading.activate = [w, dev, onStarted] {
        // The scene change runs after this loading scene (and so this function) is gone: copy what it needs.
        w->loadScene([dev, onStarted](eng::World& world) { buildGameScene(world, dev, onStarted); });
    };
}

}  // namespace vx
