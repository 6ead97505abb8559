#pragma once
// The shop's arithmetic: how a card sells its level, where the card grid is scrolled so that the levels
// around the highest one show, and the page positions of the horizontal plane pager.
#include <vector>

#include "merge/plane_merge_mgr.h"

namespace vx::shop {

inline constexpr int kColumns = 3;
inline constexpr int kCardPitch = 283;  // height of one row of cards
inline constexpr int kGridWidth = 600;

// A video level sells for a video only while the shop's free purchase is ready, for coins otherwise.
BuyPlaneType CardSaleKind(BuyPlaneType rule, bool shopFree);

// The highest level to reach by merging before the shop sells `level` (for coins, gems or a video), from
// `maxUnlock` now; 0 when it sells already.
int UnlockLevelFor(int level, int maxUnlock);

// Height of the grid for `count` cards (one spare row).
int GridHeight(int count);
// The grid's anchored height (its centre below the top of the view, negative downwards) for the highest
// level reached and the number of cards.
int GridY(int maxLevel, int count);
// How far the grid is scrolled from its top so that this position shows, within 0 … height − view.
float GridScrollTop(int maxLevel, int count, float viewHeight);

// Pager: the normalised scroll position of each page, and the right end as the last entry.
std::vector<float> PagePositions(int count);
// The page (entries 0 … size − 2) nearest `pos`, the lower one on a tie; −1 when there is no page.
int NearestPage(const std::vector<float>& positions, float pos);

}  // namespace vx::shop
