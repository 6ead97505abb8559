#include "progression/draw_card_mgr.h"

#include <algorithm>
#include <string>

#include "core/game_session.h"

namespace vx {

DrawCardMgr& DrawCardMgr::Instance() { return GameSession::current().manager<DrawCardMgr>(); }

int DrawCardMgr::NineCardLevel(int stage) {
    // Integer division drops the remainder, and the minus one keeps a multiple of five from
    // counting as below itself: stage 10 gives 9 / 5 * 5 = 5, stage 11 gives 10.
    const int below = stage > 1 ? (stage - 1) / 5 * 5 : 0;
    return std::max(kMinNineLevel, below);
}

int DrawCardMgr::TopGroupStart(int r) {
    int upTo = 0;
    for (size_t group = 0; group < randomNumber.size(); ++group) {
        // Running sum of the chances 10, 50, 40: r 0..9 returns opening 0, 10..59 returns 3,
        // 60..99 returns 6.
        upTo += randomNumber[group];
        if (r < upTo) return static_cast<int>(group) * 3;
    }
    return static_cast<int>(randomNumber.size() - 1) * 3;
}

std::vector<CardInfo> DrawCardMgr::NineCardData(int curLevel, int& hightId, eng::Random& rng) {
    if (curLevel < kMinNineLevel) {
        // Below 5 an ordinary box could hold nothing; the dialog never asks for that.
        Debugger::LogError("nine-box prize level " + std::to_string(curLevel) + " is below " +
                           std::to_string(kMinNineLevel) + "; " + std::to_string(kMinNineLevel) + " is used");
        curLevel = kMinNineLevel;
    }
    // The first draw picks a group, the second one of its three openings: 59 and then 2 give 3 + 2
    // = 5.
    hightId = TopGroupStart(rng.range(0, 100)) + rng.range(0, 3);
    std::vector<CardInfo> list;
    list.reserve(kNineCards);
    const int low = curLevel / 5;
    // The top box always holds the most: at level 5 it has 5 and the others 1 to 3, at level 20 it
    // has 20 and the others 4 to 6.
    for (int i = 0; i < kNineCards; ++i) {
        // An integer draw never gives its upper end: ordinary boxes hold low .. low + 2.
        const int64_t n = i == hightId ? curLevel : rng.range(low, low + 3);
        list.push_back({CurrencyType::Jewel, n});
    }
    return list;
}

std::vector<CardInfo> DrawCardMgr::ThreeCardSet(int curLevel) {
    if (curLevel < 1 || curLevel % 5 == 0) return {};
    if (curLevel % 5 == 3)
        return {{CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 2}, {CurrencyType::BoxKey, 1}};
    return {{CurrencyType::Jewel, 4}, {CurrencyType::Jewel, 3}, {CurrencyType::Jewel, 2}};
}

std::vector<CardInfo> DrawCardMgr::SelectAweardList(std::vector<CardInfo> list, eng::Random& rng) {
    std::vector<CardInfo> out;
    out.reserve(list.size());
    while (!list.empty()) {
        const auto i = static_cast<size_t>(rng.range(0, static_cast<int>(list.size())));
        // The list was taken by value, so erasing the drawn entry leaves the caller's list whole
        // and no entry can come out twice.
        out.push_back(list[i]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

std::vector<CardInfo> DrawCardMgr::ThreeCardData(int curLevel, eng::Random& rng) {
    return SelectAweardList(ThreeCardSet(curLevel), rng);
}

std::vector<CardInfo> DrawCardMgr::NineCardData(int curLevel, int& hightId) {
    return NineCardData(curLevel, hightId, GameSession::current().random());
}

std::vector<CardInfo> DrawCardMgr::ThreeCardData(int curLevel) {
    return ThreeCardData(curLevel, GameSession::current().random());
}

std::vector<CardInfo> DrawCardMgr::GetDrawCardData(DrawCardType type, int curLevel, int& hightId) {
    // Set before the switch, so the three-card draw and an unknown type also leave a defined
    // value.
    hightId = 0;
    switch (type) {
        case DrawCardType::ThreeCard:
            return ThreeCardData(curLevel);
        case DrawCardType::NineCard:
            return NineCardData(curLevel, hightId);
    }
    Debugger::LogError("no card draw of type " + std::to_string(static_cast<int>(type)));
    return {};
}

BoxOpening DrawCardMgr::OpenBox(const std::vector<CardInfo>& prizes, int opened, int highId) {
    BoxOpening box;
    if (opened < 0 || static_cast<size_t>(opened) >= prizes.size()) {
        box.refusal = Refusal::NotReady;
        return box;
    }
    auto tx = GameSession::current().prefs().batch();  // the key and the prize are saved together
    if (!CurrencyMgr::Instance().SpendCurrency(CurrencyType::BoxKey, 1)) {
        box.refusal = Refusal::NotEnough;
        return box;
    }
    box.prize = prizes[static_cast<size_t>(opened)];
    box.isHighest = opened == highId;
    CurrencyMgr::Instance().AddCurrency(box.prize.currencyType, box.prize.number);
    return box;
}

Reward DrawCardMgr::VideoKeys() {
    Reward r;
    auto tx = GameSession::current().prefs().batch();  // one action, one save
    r.pay(CurrencyType::BoxKey, kVideoKeys);
    return r;
}

}  // namespace vx
