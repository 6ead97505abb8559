#include "progression/stage_rewards.h"

#include <algorithm>

#include "core/game_session.h"

namespace vx {

int64_t StageRewards::BossJewels(int stage) { return std::max(1, 2 * stage / 5); }

Reward StageRewards::CollectWin(int stage, int multiple, const std::function<void()>& wayHome) {
    Reward r;
    auto tx = GameSession::current().prefs().batch();  // the way home and the prize in one save
    if (wayHome) wayHome();
    const int64_t jewels = BossJewels(stage);
    if (multiple > 1) {
        r.pay(CurrencyType::Jewel, multiple * jewels);
        r.pay(CurrencyType::BoxKey, 1);
    } else if (IsBossStage(stage)) {
        r.pay(CurrencyType::BoxKey, 1);
        r.pay(CurrencyType::Jewel, jewels);
    }
    return r;
}

std::vector<CardInfo> StageRewards::DealCards(int stage) {
    return DrawCardMgr::Instance().ThreeCardData(stage);
}

Reward StageRewards::PayCards(const std::vector<CardInfo>& cards) {
    Reward r;
    auto tx = GameSession::current().prefs().batch();  // every card turned at once in one save
    for (const CardInfo& c : cards) r.pay(c.currencyType, c.number);
    return r;
}

Prize StageRewards::DefeatPrize(float fill, int r, int64_t goldPrize) {
    if (fill <= 0.5f) return {CurrencyType::Gold, goldPrize};
    const int keyAbove = fill > 0.8f ? 59 : 79;
    return r > keyAbove ? Prize{CurrencyType::BoxKey, 1} : Prize{CurrencyType::Jewel, 2};
}

Prize StageRewards::DrawDefeatPrize(float fill, int64_t goldPrize) {
    return DefeatPrize(fill, GameSession::current().random().range(0, 100), goldPrize);
}

Reward StageRewards::CollectDefeat(const Prize& prize, const std::function<void()>& wayHome) {
    Reward r;
    auto tx = GameSession::current().prefs().batch();  // the way home and the prize in one save
    if (wayHome) wayHome();
    r.pay(prize.type, prize.amount);
    return r;
}

void StageRewards::Leave(const std::function<void()>& wayHome) {
    auto tx = GameSession::current().prefs().batch();  // the way home in one save
    if (wayHome) wayHome();
}

}  // namespace vx
