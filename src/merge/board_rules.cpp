#include "merge/board_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx::board {

MergeMethods dropOutcome(const std::vector<int>& list, int from, int to) {
    const int n = static_cast<int>(list.size());
    if (from < 0 || to < 0 || from >= n || to >= n || from == to) return MergeMethods::None;
    const int s = list[static_cast<size_t>(from)], t = list[static_cast<size_t>(to)];
    if (s <= 0 || t < 0) return MergeMethods::None;
    if (s >= kTopLevel && t >= kTopLevel) return MergeMethods::None;
    // Two top planes were refused above, so a merge cannot climb past the top level.
    if (t == s) return MergeMethods::Combie;
    return t == 0 ? MergeMethods::Move : MergeMethods::Exchange;
}

MergeMethods applyDrop(std::vector<int>& list, int from, int to) {
    const MergeMethods m = dropOutcome(list, from, to);
    auto& s = list[static_cast<size_t>(std::max(from, 0))];
    auto& t = list[static_cast<size_t>(std::max(to, 0))];
    switch (m) {
        case MergeMethods::Combie:
            t = t + 1;
            s = 0;
            break;
        case MergeMethods::Move:
        case MergeMethods::Exchange:
            std::swap(s, t);
            break;
        case MergeMethods::None:
            break;
    }
    return m;
}

std::vector<int> rowSizes(int n) {
    // 5 slots give 3 and 2, 9 give 4, 4 and 1; a single slot gives 1 and 0, and the zero row is
    // dropped below.
    std::vector<int> rows = n < 9 ? std::vector<int>{(n + 1) / 2, n / 2} : std::vector<int>{4, 4, n - 8};
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](int r) { return r <= 0; }), rows.end());
    return rows;
}

TrashHint trashHint(const std::vector<int>& list) {
    // Asked every frame of a board of at most twelve slots: an earlier slot of the same level is a pair,
    // found by looking back, with nothing allocated.
    bool pair = false, room = false;
    int lowest = -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const int v = list[i];
        if (v < 0) return {TrashHint::Kind::Keep, -1};
        if (v == 0) {
            room = true;
            continue;
        }
        const auto here = list.begin() + static_cast<std::ptrdiff_t>(i);
        if (!pair && std::find(list.begin(), here, v) != here) pair = true;
        if (lowest < 0 || v < list[static_cast<size_t>(lowest)]) lowest = static_cast<int>(i);
    }
    if (room || pair || lowest < 0) return {TrashHint::Kind::Hide, -1};
    return {TrashHint::Kind::Show, lowest};
}

int freeBoxCredit(float seconds) {
    // The negated test also catches NaN, which fails every comparison; 47 s give 3 crates.
    if (!(seconds > 0)) return 0;
    // A board holds at most twelve crates: a huge battle time needs no exact count.
    return static_cast<int>(std::floor(std::min(seconds / kFreeBoxSeconds, 1e6f)));
}

}  // namespace vx::board
