#pragma once
// The airfield's slots: 0 an empty slot, n > 0 a plane of level n, -n a closed box holding level n.
// Up to 12 slots, 4 open at first; new plane levels open more.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/manager.h"
#include "core/signal.h"
#include "merge/board_rules.h"

namespace vx {

// What a drop did to the board, for the board's view to play back.
struct DropResult {
    MergeMethods method = MergeMethods::None;  // None: refused, nothing changed
    int from = -1, to = -1;
    int level = 0;            // the plane now on `to` (after a merge, the new level)
    bool unlocked = false;    // a merge made the first plane of a level
    bool slotOpened = false;  // ... and that level opened a parking slot, added at the board's end
};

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
    // Some slot is empty, the board read from the save first if it has not been yet.
    bool HasFreeSlot();
    bool IsFullPlaneVacancy(int level) const;
    void AddPlaneVacancy();

    // The player drops the plane of slot `from` on slot `to`: the merge, swap or move, and for the first
    // plane of a level its unlock and the parking slot it opens, decided and saved in one commit. Two
    // planes merged are announced (tasks, tutorial), and every change lets the crate queue land.
    DropResult Drop(int from, int to);
    // The plane of `slot` goes to the trash for its base price: the board and the coins in one commit.
    // Answers the coins paid (0 when the slot held no plane, and nothing changed).
    int64_t Sell(int slot);
    // The coins a plane of `level` sells for: its base price, whatever was paid for it.
    static int64_t SellPrice(int level);
    // The crate of `slot` has opened into its plane, saved; false when the slot holds no crate.
    bool OpenCrate(int slot);
    // A free crate earned (by the board's clock or a battle's time), while the board has room: handed to
    // the crate queue, which lands it, in one commit. Answers whether there was room.
    bool EarnFreeCrate();
    // Crates left from the last run are shown opened when the board is first built: the board holds
    // their planes from then on (saved with its next change).
    void OpenLeftCrates();
    // Whether reaching `level` opened a parking slot: told by the drop that reached it, asked of the
    // rules for a level not reached by a drop this run.
    bool OpenedSlotAt(int level) const;

    // Repairs a save written by an older build, which saved a merge to a new level at once and its unlock
    // (the level reached, the slot it opens) after the celebration: a game killed in between left a plane
    // above the levels reached. Start-up completes those unlocks, in one commit; answers how many levels
    // it reached. A drop of this build saves both in one commit and leaves nothing to repair.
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
    int unlockedLevel_ = 0;  // the level the last unlocking drop reached, and whether it opened a slot
    bool unlockedSlot_ = false;
    float gameTimer = 0;
    bool _isPlayingGame = false;
};

}  // namespace vx
