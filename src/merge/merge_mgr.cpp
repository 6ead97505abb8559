#include "merge/merge_mgr.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

#include "core/common.h"
#include "core/config/plane_merge_config.h"
#include "core/currency_mgr.h"
#include "core/game_notices.h"
#include "core/game_session.h"
#include "core/save_ranges.h"
#include "merge/plane_merge_mgr.h"

namespace vx {

MergeMgr& MergeMgr::Instance() { return GameSession::current().manager<MergeMgr>(); }

void MergeMgr::LoadingData(bool isOpenTest) {
    auto& prefs = GameSession::current().prefs();
    curVacancyNum = isOpenTest ? vacancyNumber : readStoredInt(prefs, Key_Corvane_CurVacancyNum, 4);
    GetData();
}

void MergeMgr::GetData() {
    loaded_ = true;
    planeList.clear();
    auto& prefs = GameSession::current().prefs();
    const std::string text = prefs.getString(Key_Vantorix_MergeInfo, "");
    if (text.empty()) {
        // The first board: one level-1 plane, the other open slots empty.
        planeList.assign(static_cast<size_t>(std::max(1, GetCurVacancyNumber())), 0);
        planeList[0] = 1;
        SaveData(planeList);
        return;
    }
    // A slot that does not read as a plane, a box or empty becomes an empty slot.
    int bad = 0;
    planeList = Common::ParseStoredList(text, ';', bad,
                                        [](int32_t v) { return inStoredRange(Key_Vantorix_MergeInfo, v); });
    if (planeList.empty()) {
        planeList.assign(static_cast<size_t>(std::max(1, GetCurVacancyNumber())), 0);
        planeList[0] = 1;
    }
    // A board shorter than its open slots (a damaged list) gets its missing slots back, empty.
    const size_t open = static_cast<size_t>(std::max(1, GetCurVacancyNumber()));
    // Three stored slots with four open give missing = 1 and one empty slot is appended. A list
    // longer than the open count keeps its length, so no plane is dropped. The repaired board
    // stays in memory until the next SaveData.
    const size_t missing = planeList.size() < open ? open - planeList.size() : 0;
    planeList.resize(std::max(planeList.size(), open), 0);
    if (bad > 0 || missing > 0)
        Debugger::LogError(std::string(Key_Vantorix_MergeInfo) + " holds \"" + text +
                           "\": " + std::to_string(bad) + " unreadable slot(s) shown empty, " +
                           std::to_string(missing) + " missing slot(s) added");
}

const std::vector<int>& MergeMgr::GetPlaneList() {
    if (!loaded_) GetData();
    return planeList;
}

void MergeMgr::SaveData(const std::vector<int>& list) {
    if (list.empty()) return;  // an empty list never erases a stored board
    std::string text;
    for (int v : list) text += std::to_string(v) + ";";
    GameSession::current().prefs().setString(Key_Vantorix_MergeInfo, text);
}

void MergeMgr::RecordPlaneList(std::vector<int> list) {
    planeList = std::move(list);
    loaded_ = true;
    SaveData(planeList);
}

int MergeMgr::GetCurVacancyNumber() const { return std::min(curVacancyNum, vacancyNumber); }

bool MergeMgr::IsFullVacancy() const {
    return std::none_of(planeList.begin(), planeList.end(), [](int v) { return v == 0; });
}

bool MergeMgr::HasFreeSlot() {
    if (!loaded_) GetData();
    return !IsFullVacancy();
}

// True means that reaching `level` opens no slot: all 12 are open already, or the level is not in
// unLockLevel. With 4 open, level 3 answers false and level 4 true.
bool MergeMgr::IsFullPlaneVacancy(int level) const {
    if (curVacancyNum >= vacancyNumber) return true;
    return std::find(unLockLevel.begin(), unLockLevel.end(), level) == unLockLevel.end();
}

// The list must be loaded first, since SaveData overwrites the stored board with it. The new slot
// goes at the end, so the existing slot indexes stay valid.
void MergeMgr::AddPlaneVacancy() {
    planeList.push_back(0);
    SaveData(planeList);
    ++curVacancyNum;
    GameSession::current().prefs().setInt(Key_Corvane_CurVacancyNum, curVacancyNum);
}

int MergeMgr::CompleteCutShortUnlocks() {
    if (!loaded_) GetData();
    // Boxes are negative, so a level still inside a box does not count as reached.
    const int best = planeList.empty() ? 0 : *std::max_element(planeList.begin(), planeList.end());
    PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
    auto tx = GameSession::current().prefs().batch();
    int reached = 0;
    while (best > planes.GetMaxUnlockLevel() && planes.GetMaxUnlockLevel() < planes.GetPlaneNumber()) {
        // The slot is decided for the next level, so this must run before UnlockNewPlane raises
        // the maximum. With best 5 and maximum 3, level 4 opens nothing, level 5 opens a slot, and
        // the answer is 2.
        if (!IsFullPlaneVacancy(planes.GetMaxUnlockLevel() + 1)) AddPlaneVacancy();
        planes.UnlockNewPlane();
        ++reached;
    }
    if (reached > 0)
        Debugger::Log("a merge's unlock had been cut short: level " +
                      std::to_string(planes.GetMaxUnlockLevel()) + " reached at start-up");
    return reached;
}

DropResult MergeMgr::Drop(int from, int to) {
    if (!loaded_) GetData();
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    DropResult r;
    r.from = from;
    r.to = to;
    r.method = board::applyDrop(planeList, from, to);
    if (r.method == MergeMethods::None) return r;
    r.level = planeList[static_cast<size_t>(to)];
    SaveData(planeList);
    if (r.method == MergeMethods::Combie) GameNotices::Instance().planesMerged(r.level);
    // Queued crates land in the room the drop made, then in the unlock's new slot, all at the airfield's
    // levels before the unlock (the player sees the slot open, with its crate, after the celebration).
    GameNotices::Instance().boardChanged();
    if (r.method == MergeMethods::Combie) {
        PlaneMergeMgr& planes = PlaneMergeMgr::Instance();
        r.unlocked = r.level > planes.GetMaxUnlockLevel();
        if (r.unlocked) {
            r.slotOpened = !IsFullPlaneVacancy(r.level);
            if (r.slotOpened) {
                AddPlaneVacancy();
                GameNotices::Instance().boardChanged();
            }
            planes.UnlockNewPlane(/*announce=*/false);  // told when the board shows the new plane
            unlockedLevel_ = r.level;
            unlockedSlot_ = r.slotOpened;
        }
    }
    return r;
}

int64_t MergeMgr::SellPrice(int level) {
    const PlaneMergeInfo* info = level > 0 ? PlaneMergeMgr::Instance().GetPlaneMergeInfo(level) : nullptr;
    return info && info->initialPrice > 0 ? info->initialPrice : 0;
}

int64_t MergeMgr::Sell(int slot) {
    if (!loaded_) GetData();
    if (slot < 0 || slot >= static_cast<int>(planeList.size())) return 0;
    const int level = planeList[static_cast<size_t>(slot)];
    if (level <= 0) return 0;
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    planeList[static_cast<size_t>(slot)] = 0;
    SaveData(planeList);
    const int64_t refund = SellPrice(level);
    if (refund > 0) CurrencyMgr::Instance().AddCurrency(CurrencyType::Gold, refund);
    GameNotices::Instance().boardChanged();
    return refund;
}

bool MergeMgr::OpenCrate(int slot) {
    if (!loaded_) GetData();
    if (slot < 0 || slot >= static_cast<int>(planeList.size())) return false;
    int& v = planeList[static_cast<size_t>(slot)];
    if (v >= 0) return false;
    v = -v;
    SaveData(planeList);
    return true;
}

bool MergeMgr::EarnFreeCrate() {
    if (!HasFreeSlot()) return false;
    auto tx = GameSession::current().prefs().batch();  // the queue and the board together
    GameNotices::Instance().freeCrateEarned();
    return true;
}

void MergeMgr::OpenLeftCrates() {
    if (!loaded_) GetData();
    for (int& v : planeList) v = std::abs(v);
}

bool MergeMgr::OpenedSlotAt(int level) const {
    return level == unlockedLevel_ ? unlockedSlot_ : !IsFullPlaneVacancy(level);
}

void MergeMgr::AddPlane(int value, int& itemID, bool isBox) {
    itemID = 0;
    if (!loaded_) GetData();
    if (IsFullVacancy()) return;
    auto it = std::find(planeList.begin(), planeList.end(), 0);
    itemID = static_cast<int>(it - planeList.begin());
    // A box is not counted as a purchase, so it does not raise the level's gold price.
    if (!isBox) PlaneMergeMgr::Instance().BuySuccess(std::abs(value));
    *it = value;
    SaveData(planeList);
    OnRefreshCorvane();
}

}  // namespace vx
