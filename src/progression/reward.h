#pragma once
// What a reward command did: paid, each currency and its amount in the order paid, or refused and why.
// Every command pays, marks and saves in one commit of the save, so that a kill at any moment leaves a
// prize either whole or not begun.
#include <cstdint>
#include <vector>

#include "core/currency_mgr.h"

namespace vx {

enum class Refusal {
    None = 0,
    AlreadyClaimed,  // today's or this grade's reward has been taken
    NotEnough,       // too few gems or keys to pay for it
    NotReady,        // nothing to take yet: no spin left, no box left, a target not met
};

struct Prize {
    CurrencyType type = CurrencyType::Jewel;
    int64_t amount = 0;
    bool operator==(const Prize&) const = default;
};

struct Reward {
    Refusal refusal = Refusal::None;
    std::vector<Prize> paid;

    bool ok() const { return refusal == Refusal::None; }
    // The sum paid in `type`.
    int64_t amountOf(CurrencyType type) const {
        int64_t n = 0;
        for (const Prize& p : paid)
            if (p.type == type) n += p.amount;
        return n;
    }
    // Credits `amount` of `type` and notes it as paid (a full counter keeps only what fits).
    void pay(CurrencyType type, int64_t amount) {
        CurrencyMgr::Instance().AddCurrency(type, amount);
        paid.push_back({type, amount});
    }
    static Reward refused(Refusal why) { return Reward{why, {}}; }
};

}  // namespace vx
