#pragma once
// Start-up: the loading scene with its easing bar, and `Launch`, which loads every manager's saved state
// one step per frame, then switches on the interface and the cameras.
#include <functional>
#include <string>
#include <string_view>

#include "battle/template_lists.h"
#include "core/game_session.h"
#include "engine/ui/ui.h"

namespace vx {

struct GameTables;

// Developer switches of a test build (the command line sets them).
struct DeveloperSettings {
    bool isOpenTest = false;
    bool isOpenLevelTest = false;
    int index = 1;
    bool isOpenTestPlane = false;
    int planeIndex = 1;
    bool isDebug = false;
};

class Launch final : public Published<Launch> {
public:
    static constexpr std::string_view Key_Corvane_FirstEnterGame = "Key_Corvane_FirstEnterGame";
    static bool isFirstEnterGame();

    bool isOpenTest = false;
    bool isOpenLevelTest = false;
    int index = 1;
    bool isOpenTestPlane = false;
    int planeIndex = 1;
    bool isDebug = false;
    eng::SceneObject* sceneStart = nullptr;
    eng::SceneObject* uiMgr = nullptr;
    eng::SceneObject* cameras = nullptr;
    // Covers the screen while the saved state loads (the loading picture at 100 %), so the player never
    // sees an empty frame between the loading scene and the main window.
    eng::SceneObject* cover = nullptr;
    // The record tables live in the session (GameSession::tables()); the template lists are here.
    EnemyListConfig _enemyListConfig;
    EnemyPropertyListConfig _enemyPropertyListConfig;
    BulletListConfig _bulletListConfig;

    void awake() override;
    void start() override;
    void ShowSceneStartObject();
    void SetDebugState(std::string_view state);
    void PretreatmentData();
    bool finished() const { return finished_; }
    // Called once the interface is on (the first frame of the main window follows).
    std::function<void()> onStarted;

private:
    eng::Routine StartRoutine();
    eng::Routine LoadingRoutine();
    bool finished_ = false;
};

// The game scene's load, as the loading bar sees it: progress runs to 0.9 while the scene is prepared and
// waits there until activation is allowed.
struct SceneLoad {
    float progress = 0;
    bool allowSceneActivation = false;
    bool isDone = false;
};

class Loading final : public eng::Behaviour {
public:
    bool isLoading = false;
    eng::Image* loadingSlider = nullptr;
    eng::Text* loadingText = nullptr;
    float loadingSpeed = 1;
    float targetValue = 0;
    SceneLoad operation;
    // Prepares the game scene step by step (each call one step; answers the progress 0..1 of the work).
    std::function<float()> prepareStep;
    // Replaces the loading scene by the game scene.
    std::function<void()> activate;

    void start() override;
    void update() override;

private:
    eng::Routine LoadScene();
};

class VersionMgr final : public Published<VersionMgr> {
public:
    std::string curVersion;
};

}  // namespace vx
