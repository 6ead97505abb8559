#include "game/game_scene.h"

#include "battle/battle_scene.h"
#include "core/game_session.h"
#include "core/ui_layers.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "game/battle_drawing.h"
#include "game/interface_builders.h"
#include "game/port_check.h"
#include "game/service_connection.h"
#include "ui/airfield/main_window.h"
#include "ui/battle/play_window.h"
#include "ui/battle/temp_ui.h"
#include "ui/kit/ui_effect_mgr.h"
#include "ui/kit/ui_mgr.h"
#include "ui/kit/widgets.h"
#include "ui/rewards/earning_dialogs.h"

namespace vx {

namespace {

constexpr eng::Color kInk{255, 255, 255};

struct LoadingPicture {
    eng::SceneObject* root;
    eng::Image* bar;
    eng::Text* text;
};

// The loading picture: the backdrop, the title, the bar and its text.
LoadingPicture loadingPicture(eng::World& world, const char* name, float fill) {
    eng::SceneObject& canvas = world.create(name);
    canvas.add<eng::RectTransform>().stretch();
    canvas.add<eng::Canvas>();
    eng::SceneObject& bg = eng::uiElement(canvas, "Background");
    eng::rectOf(bg).stretch();
    ui::image(bg, "background");
    ui::labelChild(canvas, "Title", "VANTORIX", 96, ui::centered(0, -220, 700, 140), {255, 236, 150}, true);
    ui::labelChild(canvas, "Subtitle", "Merge planes. Clear the skies.", 32, ui::centered(0, -120, 700, 60),
                   kInk);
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
    connectSubsystems();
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
    eng::SceneObject& playWindow = buildPlayWindow(uiRoot);
    mgr.uiWindows.push_back(&playWindow.add<NewUIWindow>(UIWindowID::Playing));
    if (dev.isOpenTest) buildTempUI(uiRoot);  // the developer's battle panel, never in a player's game
    // Dialogs and tips are built when they first open, over the main window and under the effects.
    registerInterface(mgr);
    buildFloatingNotices(uiRoot);
    // Flying rewards and floating notices go over everything else.
    eng::SceneObject& effects = eng::uiElement(uiRoot, "Effects");
    effects.add<eng::SortingBand>(layers::kEffects);
    mgr.overDialogs = &effects;
    UIEffectMgr& fx = effects.add<UIEffectMgr>();
    fx.goldTrans = mainWindow.find("TopBar/GoldPill/GoldIcon");
    fx.jewelTrans = mainWindow.find("TopBar/JewelPill/JewelIcon");
    fx.keyTrans = mainWindow.find("TopBar/KeyPill/KeyIcon");

    // The full bar stays up while the saved state loads: only the picture, nothing loads behind it.
    LoadingPicture cover = loadingPicture(world, "LoadingCover", 1);

    eng::SceneObject& launchObj = world.create("Launch");
    VersionMgr& version = launchObj.add<VersionMgr>();
    version.curVersion = VX_VERSION;
    connectServices(uiRoot, mainWindow, mgr, version.curVersion);
    requireWiredPorts();
    Launch& launch = launchObj.add<Launch>();
    // The battle field, under the scene-start object: built when the first battle starts (start-up has
    // filled its template lists by then), off until the start button and off again on the way home.
    PlayWindow& play = *playWindow.get<PlayWindow>();
    play.battleField = &start;
    eng::World* w = &world;
    eng::SceneObject* field = &start;
    Launch* l = &launch;
    play.buildBattleField = [w, field, l] {
        BattleScene b = buildBattleScene(
            *w, GameSession::current().tables(),
            {&l->_enemyListConfig, &l->_bulletListConfig, &l->_enemyPropertyListConfig}, field);
        if (b.root) attachBattleView(*b.root);
    };
    launch.isOpenTest = dev.isOpenTest;
    launch.isOpenLevelTest = dev.isOpenLevelTest;
    launch.index = dev.index;
    launch.isOpenTestPlane = dev.isOpenTestPlane;
    launch.planeIndex = dev.planeIndex;
    launch.isDebug = dev.isDebug;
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
    auto steps = std::make_shared<int>(0);
    loading.prepareStep = [steps] { return ++*steps >= 3 ? 1.f : static_cast<float>(*steps) / 3.f; };
    eng::World* w = &world;
    loading.activate = [w, dev, onStarted] {
        // The scene change runs after this loading scene (and so this function) is gone: copy what it needs.
        w->loadScene([dev, onStarted](eng::World& world) { buildGameScene(world, dev, onStarted); });
    };
}

}  // namespace vx
