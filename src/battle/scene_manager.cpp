#include "battle/scene_manager.h"

#include <limits>
#include <string>

#include "core/battle_notices.h"
#include "core/game_session.h"
#include "core/save_ranges.h"

namespace vx {

SceneManager& SceneManager::Instance() { return GameSession::current().manager<SceneManager>(); }

void SceneManager::LoadingData(int index, bool isOpenTest) {
    // Set before either path, so a test stage given here is not replaced by the stored one later.
    // The test index itself is not saved.
    loaded_ = true;
    if (isOpenTest) {
        _curLevel = index;
        return;
    }
    const int stored = readStoredInt(GameSession::current().prefs(), Key_curLevel, 1);
    if (stored < 0) {
        Debugger::LogError(std::string(Key_curLevel) + " holds " + std::to_string(stored) +
                           ", not a stage number; playing stage 1");
        _curLevel = 1;
        return;
    }
    _curLevel = stored;
}

void SceneManager::ensureLoaded() {
    if (!loaded_) LoadingData(1, false);
}

int SceneManager::CurLevel() {
    ensureLoaded();
    // A stored 0 passes the check in LoadingData and is turned into stage 1 and saved here.
    if (_curLevel <= 0) {
        _curLevel = 1;
        GameSession::current().prefs().setInt(Key_curLevel, _curLevel);
    }
    return _curLevel;
}

void SceneManager::AddCurLevel() {
    ensureLoaded();
    // The counter stops at the end of its range rather than wrapping to a negative stage.
    if (_curLevel < std::numeric_limits<int>::max()) ++_curLevel;
    GameSession::current().prefs().setInt(Key_curLevel, _curLevel);
}

void SceneManager::AddEnemyNum(int n) {
    _curEnemyNum += n;
    BattleNotices::Instance().liveEnemies(_curEnemyNum);
}

void SceneManager::ClearDynamicData() {
    _curEnemyNum = 0;
    _playScore = 0;
}

void SceneManager::StartPlayerGame() {
    isPlaying = true;
    onStartGame();
}

}  // namespace vx
