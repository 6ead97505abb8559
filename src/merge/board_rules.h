#pragma once
// The rules of the airfield as the player touches it, on plain slot lists (0 empty, n a plane of level n,
// -n a crate holding level n), so that every outcome can be checked without a screen.
#include <vector>

#include "core/crate_board.h"

namespace vx {

// The outcome of dropping a plane on a slot.
enum class MergeMethods { None = 0, Exchange = 1, Combie = 2, Move = 3 };

}  // namespace vx

namespace vx::board {

constexpr float kFreeBoxSeconds = 15;  // one free crate per this much play while the board has room

// What dropping the plane of slot `from` on slot `to` does. None: the drop is ignored (same slot, a
// crate on either side, an empty source, two top planes, or an index off the board).
MergeMethods dropOutcome(const std::vector<int>& list, int from, int to);

// Applies the drop to `list` and answers what it was. A merge leaves the next level on `to` and empties
// `from`; a move or a swap exchanges the two values.
MergeMethods applyDrop(std::vector<int>& list, int from, int to);

// Slots per row for a board of `n` slots: below nine, two rows (the first takes the odd one); from nine
// on, rows of 4, 4 and the rest. So the airfield is never more than three rows tall.
std::vector<int> rowSizes(int n);

// The hint towards the trash: leave it as it is while any crate is on the board (it may open into a
// pair); otherwise show it, from the lowest plane (the first on ties), exactly when the board is stuck:
// no empty slot and no two planes of one level.
struct TrashHint {
    enum class Kind { Keep, Hide, Show } kind = Kind::Hide;
    int slot = -1;
    bool operator==(const TrashHint&) const = default;
};
TrashHint trashHint(const std::vector<int>& list);

// Free crates owed for a battle of `seconds`: one per full 15 s.
int freeBoxCredit(float seconds);

}  // namespace vx::board
