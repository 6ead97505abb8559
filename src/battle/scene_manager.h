#pragma once
// The battle's stage counter (the number of the next stage to play, kept across runs in "Key_curLevel"),
// the live-enemy count, the playing flag and the start notice.
#include <string_view>

#include "core/manager.h"
#include "core/signal.h"

namespace vx {

class SceneManager : public Manager {
public:
    static SceneManager& Instance();

    static constexpr std::string_view Key_curLevel = "Key_curLevel";
    static constexpr std::string_view Key_historyMaxScore = "Key_historyMaxScore";  // reserved, never used

    // The level becomes `index` in the level test (not saved), else the stored "Key_curLevel" (default 1).
    // A stored level below 0 is damage: it reads as 1 and is logged, and the save keeps it until the
    // next level is passed.
    void LoadingData(int index, bool isOpenTest);

    // The next stage to play; a level of 0 reads as 1 and the 1 is stored. Before LoadingData the level
    // comes from the store, so an early reader never overwrites a saved level.
    int CurLevel();
    // One more level (a stage was passed), saved at once.
    void AddCurLevel();

    // Enemies and the craft act only while a battle is playing.
    bool isPlaying = false;
    Signal<> onStartGame;
    // Kept by every creation (+1) and death (-1), never recounted.
    int CurEnemyNum() const { return _curEnemyNum; }
    void AddEnemyNum(int n);
    int PlayScore() const { return _playScore; }
    void ClearDynamicData();
    // A battle starts: playing, and the start notice (the battle scene prepares its stage on it).
    void StartPlayerGame();

private:
    void ensureLoaded();

    int _curLevel = 1;
    int _curEnemyNum = 0;
    int _playScore = 0;
    bool loaded_ = false;
};

}  // namespace vx
