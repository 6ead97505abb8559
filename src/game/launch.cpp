#include "game/launch.h"

#include <cmath>
#include <string>

#include "battle/battle_scene.h"
#include "battle/scene_manager.h"
#include "battle/template_lists.h"
#include "core/config/game_tables.h"
#include "core/currency_mgr.h"
#include "core/first_run.h"
#include "core/game_session.h"
#include "core/timer_mgr.h"
#include "engine/scene/world.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"
#include "progression/guide_mgr.h"
#include "progression/sign_in_mgr.h"
#include "progression/task_mgr.h"
#include "services/ads_manager.h"
#include "services/statistics.h"

namespace vx {

bool Launch::isFirstEnterGame() { return firstRunOfDevice(); }

void Launch::awake() {
    Published<Launch>::awake();
    Debugger::Log("Launch");
}

void Launch::start() { startRoutine(StartRoutine()); }

void Launch::SetDebugState(std::string_view state) { isDebug = state == "0"; }

void Launch::ShowSceneStartObject() {
    if (sceneStart) sceneStart->setActive(true);
}

// Must run before the managers load, because they are passed these flags. Outside the open test, a
// leftover plane or level flag is cleared here and cannot reach them.
void Launch::PretreatmentData() {
    if (isOpenTest) {
        GuideMgr::Instance().SetGuideState(GuideStep::Finish);
    } else {
        isOpenTestPlane = false;
        isOpenLevelTest = false;
    }
}

eng::Routine Launch::LoadingRoutine() {
    // tx lives in the coroutine's frame, so the batch stays open across every co_await below until
    // the routine ends.
    auto tx = GameSession::current().prefs().batch();  // the first run's writes, saved together
    auto& prefs = GameSession::current().prefs();
    // A missing key reads as 0 and marks the first run; the 1 written below makes later starts
    // read otherwise.
    const bool first = prefs.getInt(Key_Corvane_FirstEnterGame, 0) == 0;
    setFirstRunOfDevice(first);
    if (first) prefs.setInt(Key_Corvane_FirstEnterGame, 1);
    PretreatmentData();
    CurrencyMgr::Instance().LoadingData(1000000, isOpenTest);
    co_await eng::nextFrame();
    PlaneMergeMgr::Instance().LoadingData(planeIndex, isOpenTestPlane);
    co_await eng::nextFrame();
    MergeMgr::Instance().LoadingData(isOpenTestPlane);
    MergeMgr::Instance().CompleteCutShortUnlocks();
    co_await eng::nextFrame();
    SceneManager::Instance().LoadingData(index, isOpenLevelTest);
    co_await eng::nextFrame();
    registerBattleTemplates(GameSession::current().world());
    // All three lists are filled before any is deserialized. The bullet list is deserialized in
    // the last step, so the lists are ready only when the whole routine has ended.
    fillBattleTemplateLists(_enemyListConfig, _enemyPropertyListConfig, _bulletListConfig);
    _enemyListConfig.Deserialize();
    co_await eng::nextFrame();
    _enemyPropertyListConfig.Deserialize();
    co_await eng::nextFrame();
    TimerMgr::Instance().LoadTimersData();
    co_await eng::nextFrame();
    SignInMgr::Instance().InitData();
    co_await eng::nextFrame();
    TaskMgr::Instance().LoadTaskData();
    co_await eng::nextFrame();
    GuideMgr::Instance().LoadingData();
    co_await eng::nextFrame();
    _bulletListConfig.Deserialize();
}

eng::Routine Launch::StartRoutine() {
    co_await LoadingRoutine();
    // No co_await stands between these steps, so the interface is on before the cover goes, within
    // one frame.
    if (uiMgr) uiMgr->setActive(true);
    if (cameras) cameras->setActive(true);
    if (cover) cover->destroy();
    StatisticsData::SendData(StatisticsID::CurMaxPlaneLevel, PlaneMergeMgr::Instance().GetCurPlaneLevel());
    StatisticsData::SendData(StatisticsID::CurMaxLevel, SceneManager::Instance().CurLevel());
    Debugger::setDebug(isDebug);
    AdsManager::Instance().InitInstallTrackingSDK(SceneManager::Instance().CurLevel(),
                                                  PlaneMergeMgr::Instance().GetCurPlaneLevel());
    // Set before the callback, so that onStarted already finds start-up finished.
    finished_ = true;
    if (onStarted) onStarted();
}

// ---- Loading ----

void Loading::start() { startRoutine(LoadScene()); }

eng::Routine Loading::LoadScene() {
    isLoading = true;
    operation.allowSceneActivation = false;
    // The scene is prepared a step per frame; its progress stops at 0.9 until activation is allowed.
    while (operation.progress < 0.9f) {
        const float done = prepareStep ? prepareStep() : 1.f;
        // With steps answering 1/3, 2/3 and 1, progress goes 0.3, 0.6, 0.9 and the loop ends.
        // Without a prepareStep, it reaches 0.9 at once.
        operation.progress = std::min(0.9f, 0.9f * done);
        co_await eng::nextFrame();
    }
    while (!operation.allowSceneActivation) co_await eng::nextFrame();
    // Activation takes effect on the next frame, so the full bar is on screen for one frame first.
    co_await eng::nextFrame();
    operation.isDone = true;
    if (activate) activate();
}

void Loading::update() {
    if (!isLoading || !loadingSlider) return;
    targetValue = operation.progress;
    if (operation.progress >= 0.9f) targetValue = 1;
    float& fill = loadingSlider->fillAmount;
    if (fill != targetValue) {
        // Covers a share of the remaining gap each frame: at speed 9 and 60 frames a second, 0.15
        // of it, so 0, 0.15, 0.2775 towards 1. The cap at 1 keeps a long frame from overshooting.
        fill = fill + (targetValue - fill) * std::min(1.f, time().deltaTime() * loadingSpeed);
        // The steps shrink as the gap closes and the percentage is cut to a whole number, so
        // without this snap the bar could linger at 99 and hold back activation.
        if (std::fabs(fill - targetValue) < 0.01f) fill = targetValue;
    }
    const int percent = static_cast<int>(fill * 100);
    if (loadingText) loadingText->text = std::to_string(percent) + "%";
    if (percent == 100) {
        operation.allowSceneActivation = true;
        isLoading = false;
    }
}

}  // namespace vx
