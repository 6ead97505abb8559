#pragma once
// The airfield's slots: 0 an empty slot, n > 0 a plane of level n, -n a closed box holding level n.
// Up to 12 slots, 4 open at first; new plane levels open more.
#include <array>
#include <string_view>
#include <vector>

#include "core/manager.h"
#include "core/signal.h"

namespace vx {

class MergeMgr : public Manager {
public:
    static MergeMgr& Instance();

    static constexpr std::string_view Key_Corvane_CurVacancyNum = "Key_Corvane_CurVacancyNum";
    static constexpr std::string_view Key_Vantorix_MergeInfo = "Key_Vantorix_MergeInfo";
    static constexpr int vacancyNumber = 12;
    static constexpr std::array<int, 8> unLockLevel{3, 5, 7, 8, 9, 10, 11, 12};

    void LoadingData(bool isOpenTest);
    void GetData();
    const std::vector<int>& GetPlaneList();
    void SaveData(const std::vector<int>& list);
    void RecordPlaneList(std::vector<int> list);
    int GetCurVacancyNumber() const;
    bool IsFullVacancy() const;
    bool IsFullPlaneVacancy(int level) const;
    void AddPlaneVacancy();
    // A merge to a new level is saved at once, its unlock (the level reached, the slot it opens) after the
    // celebration: a game killed in between left a plane above the levels reached. Start-up completes
    // those unlocks, in one commit; answers how many levels it reached.
    int CompleteCutShortUnlocks();
    // Places `value` in the first empty slot; `itemID` is that slot (0 when the board is full).
    void AddPlane(int value, int& itemID, bool isBox);

    void AddGameTimer(float seconds) { gameTimer += seconds; }
    void ResetPlayTime() {
        gameTimer = 0;
        _isPlayingGame = true;
    }
    float GetGameTimer() const { return gameTimer; }
    bool isPlayingGame() const { return _isPlayingGame; }

    Signal<> OnRefreshCorvane;

    int curVacancyNum = 4;

private:
    std::vector<int> planeList;
    bool loaded_ = false;
    float gameTimer = 0;
    bool _isPlayingGame = false;
};

}  // namespace vx
