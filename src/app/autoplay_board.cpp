// The bot on the board: merges, crates, buys, sales and tidying, each a drag or a tap on the slots.
#include <algorithm>

#include "app/autoplay.h"
#include "app/autoplay_parts.h"
#include "core/currency_mgr.h"
#include "core/game_session.h"
#include "merge/merge_mgr.h"
#include "merge/plane_merge_mgr.h"

namespace vx {

using namespace autoplay;  // NOLINT: the bot's shared helpers

bool Autoplay::tryMerge() {
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] <= 0 || list[i] >= 40) continue;
        for (size_t j = i + 1; j < list.size(); ++j)
            if (list[j] == list[i]) {
                eng::Vec2 a, b;
                if (!centreOf(slotPath(i), a) || !centreOf(slotPath(j), b)) continue;
                // The lower level is dragged up to the higher slot as often as the other way.
                if (random_.range(0, 2) == 0) std::swap(a, b);
                drag(a, b);
                tally_.merges += 1;
                return true;
            }
    }
    return false;
}

bool Autoplay::tryCrate() {
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] < 0) {
            eng::Vec2 at;
            if (!centreOf(slotPath(i), at)) continue;
            tap(at);
            tally_.crates += 1;
            return true;
        }
    return false;
}

bool Autoplay::tryBuy() {
    if (MergeMgr::Instance().IsFullVacancy() || !PlaneMergeMgr::Instance().IsEnoughGold()) return false;
    // A rich player leaves the cheap quick buy for the shop (the last free slot is the quick buy's).
    if (rich() && freeSlots() >= 2) return false;
    eng::Vec2 at;
    if (!centreOf("BuyPanel/BuyButton", at)) return false;
    tap(at);
    tally_.buys += 1;
    return true;
}

bool Autoplay::trySell() {
    // A full board without a pair is stuck: the weakest plane goes to the trash to make room for a buy.
    MergeMgr& board = MergeMgr::Instance();
    if (!board.IsFullVacancy() || !PlaneMergeMgr::Instance().IsEnoughGold()) return false;
    const std::vector<int>& list = board.GetPlaneList();
    size_t weakest = list.size();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] > 0 && (weakest == list.size() || list[i] < list[weakest])) weakest = i;
    if (weakest == list.size() || list[weakest] >= PlaneMergeMgr::Instance().GetMaxUnlockLevel())
        return false;
    eng::Vec2 a, b;
    if (!centreOf(slotPath(weakest), a) || !centreOf("BuyPanel/Trash", b)) return false;
    drag(a, b);
    tally_.sold += 1;
    return true;
}

bool Autoplay::tryTidy() {
    // Now and then the best plane goes to the first free slot, as a tidy player parks them.
    if (random_.range(0, 100) >= 10) return false;
    const std::vector<int>& list = MergeMgr::Instance().GetPlaneList();
    const auto freeSlot = std::find(list.begin(), list.end(), 0);
    if (freeSlot == list.end()) return false;
    const size_t to = static_cast<size_t>(freeSlot - list.begin());
    size_t from = list.size();
    for (size_t i = to + 1; i < list.size(); ++i)
        if (list[i] > 0 && (from == list.size() || list[i] > list[from])) from = i;
    if (from == list.size()) return false;
    eng::Vec2 a, b;
    if (!centreOf(slotPath(from), a) || !centreOf(slotPath(to), b)) return false;
    drag(a, b);
    return true;
}

int Autoplay::freeSlots() {
    MergeMgr& board = MergeMgr::Instance();
    const std::vector<int>& list = board.GetPlaneList();
    const int slots = std::min(board.GetCurVacancyNumber(), static_cast<int>(list.size()));
    return static_cast<int>(std::count(list.begin(), list.begin() + slots, 0));
}

bool Autoplay::rich() {
    int level = 1;
    // Divided, not multiplied: late prices come near the top of the counter's range.
    return CurrencyMgr::Instance().GetGold() / 20 >= PlaneMergeMgr::Instance().BuyPlaneOptimalSolution(level);
}

}  // namespace vx
