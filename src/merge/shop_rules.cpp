#include "merge/shop_rules.h"

#include <algorithm>
#include <cmath>

namespace vx::shop {

int UnlockLevelFor(int level, int maxUnlock) {
    auto sells = [level](int u) {
        const BuyPlaneType t = PlaneMergeMgr::BuyPlaneTypeWhen(level, u);
        return t != BuyPlaneType::NotBuy && t != BuyPlaneType::NotUnLock;
    };
    if (sells(maxUnlock)) return 0;
    // The two highest levels never sell, so a level sells at the latest three levels above itself.
    int u = std::max(maxUnlock, level);
    while (!sells(u)) ++u;
    return u;
}

BuyPlaneType CardSaleKind(BuyPlaneType rule, bool shopFree) {
    if (rule == BuyPlaneType::Vedio && !shopFree) return BuyPlaneType::Gold;
    return rule;
}

int GridHeight(int count) { return std::max(0, count) / kColumns * kCardPitch + kCardPitch; }

int GridY(int maxLevel, int count) {
    // Up to level 7 this is minus half of GridHeight, so GridScrollTop rests at the top: 40 cards
    // give -14 * 283 / 2 = -1981, and -1981 + 3962 / 2 = 0.
    if (maxLevel <= 7) return (-(count / kColumns) - 1) * kCardPitch / 2;
    return ((maxLevel - count / 2) * kCardPitch - 2264) / 3;
}

float GridScrollTop(int maxLevel, int count, float viewHeight) {
    // The grid's centre sits `GridY` above the view's top, so its top is half the height further.
    const float h = static_cast<float>(GridHeight(count));
    const float top = static_cast<float>(GridY(maxLevel, count)) + h / 2;
    return std::clamp(top, 0.f, std::max(0.f, h - viewHeight));
}

std::vector<float> PagePositions(int count) {
    constexpr float kOffset = 0.0185f;
    std::vector<float> pos;
    if (count <= 0) return pos;
    if (count == 1) return {1.f};
    pos.push_back(kOffset);
    // A count of 4 gives 0.0185, about 0.355, about 0.691 and 1; the fixed ends are pushed outside
    // the loop.
    for (int x = 1; x <= count - 2; ++x)
        pos.push_back(std::min(static_cast<float>(x) / static_cast<float>(count - 1) + kOffset +
                                   static_cast<float>(x) * 0.0125f / static_cast<float>(count),
                               1.f));
    pos.push_back(1.f);
    return pos;
}

int NearestPage(const std::vector<float>& positions, float pos) {
    const int pages = static_cast<int>(positions.size()) - 1;
    int best = -1;
    float bestDist = 0;
    for (int i = 0; i < pages; ++i) {
        const float d = std::fabs(positions[static_cast<size_t>(i)] - pos);
        if (best < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}

}  // namespace vx::shop
