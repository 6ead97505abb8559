#include "battle/battle_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/battle_types.h"
#include "battle/enemy.h"
#include "battle/luck_box.h"
#include "battle/player.h"
#include "battle/spawner.h"

namespace vx {

namespace {

float lengthOf(eng::Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// Where a drifting thing will be after `t` seconds; the side walls turn it back, so its path is folded
// between them as often as it meets them.
eng::Vec3 ahead(eng::Vec3 pos, eng::Vec3 vel, float t) {
    eng::Vec3 p = pos + vel * t;
    const float w = BattleField::wallX, span = 4 * w;
    float x = std::fmod(p.x + w, span);
    if (x < 0) x += span;
    p.x = x <= 2 * w ? x - w : 3 * w - x;
    return p;
}

// The pilot looks one second ahead, in steps a tenth of a second apart.
constexpr float kLookStep = 0.1f;
// How near a virus's body must pass to count at all.
constexpr float kNear = 3.f;
// The heights it flies at: low, to have time to see a virus coming, and lower still to get out of reach.
constexpr float kHomeY = -15.f;
constexpr float kHeights[] = {kHomeY, -18.f, -12.f};
constexpr float kColumnStep = 0.5f;

}  // namespace

eng::Vec2 BattlePilot::toScreen(eng::Vec3 w) {
    const float k = BattleField::unitsPerPixel;
    return {BattleField::screenW / 2 + w.x / k, BattleField::screenH / 2 - (w.y - BattleField::centreY) / k};
}

BattlePilot::View BattlePilot::look(const Spawner& spawner, const Player& player) {
    View v;
    v.craft = player.owner().worldPosition();
    for (Enemy* e : spawner.liveEnemies()) {
        if (!e->isDoneInit || e->isBroken) continue;
        // A virus that flinches from a hit stands still for a moment, then drifts on as before.
        const eng::Vec3 body = e->bodyVelocity();
        const eng::Vec3 vel =
            lengthOf(body) >= lengthOf(e->enemyCommonVelocity) ? body : e->enemyCommonVelocity;
        v.viruses.push_back({e->owner().worldPosition(), vel, e->hitSize});
    }
    if (spawner.luckBoxRoot)
        for (const auto& c : spawner.luckBoxRoot->children()) {
            const LuckBox* box = c->activeInHierarchy() ? c->get<LuckBox>() : nullptr;
            if (box && !box->isTrigger) v.boxes.push_back({c->worldPosition(), box->bodyVelocity()});
        }
    return v;
}

void BattlePilot::plot(const View& view) {
    tracks_.resize(view.viruses.size());
    for (size_t n = 0; n < view.viruses.size(); ++n) {
        const Virus& v = view.viruses[n];
        Track& track = tracks_[n];
        track.reach = v.radius + kCraftReach;
        for (int i = 0; i <= kLookSteps; ++i)
            track.at[i] = ahead(v.pos, v.vel, static_cast<float>(i) * kLookStep);
        track.minX = track.maxX = track.at[0].x;
        track.minY = track.maxY = track.at[0].y;
        for (const eng::Vec3& p : track.at) {
            track.minX = std::min(track.minX, p.x), track.maxX = std::max(track.maxX, p.x);
            track.minY = std::min(track.minY, p.y), track.maxY = std::max(track.maxY, p.y);
        }
        // A virus counts only within 3 units of its reach; the hundredth more covers any rounding.
        const float clear = track.reach + kNear + 0.01f;
        track.clear2 = clear * clear;
    }
}

float BattlePilot::danger(eng::Vec3 from, eng::Vec3 to, float enough, Rest rest) const {
    const eng::Vec3 d = to - from;
    const float dist = lengthOf(d);
    const float travel = dist / kFingerSpeed;
    // Where the craft is at each step on its way.
    eng::Vec3 path[kLookSteps + 1];
    for (int i = 0; i <= kLookSteps; ++i) {
        const float t = static_cast<float>(i) * kLookStep;
        const float k = travel > 0 ? std::min(1.f, t / travel) : 1.f;
        path[i] = from + d * k;
    }
    // The craft stays in the box of its way's two ends: a virus whose box is far from it adds nothing.
    const float minX = std::min(from.x, to.x), maxX = std::max(from.x, to.x);
    const float minY = std::min(from.y, to.y), maxY = std::max(from.y, to.y);
    float total = 0;
    for (const Track& v : tracks_) {
        const float gx = std::max({0.f, v.minX - maxX, minX - v.maxX});
        const float gy = std::max({0.f, v.minY - maxY, minY - v.maxY});
        if (gx * gx + gy * gy > v.clear2) continue;
        for (int i = 0; i <= kLookSteps; ++i) {
            const float t = static_cast<float>(i) * kLookStep;
            const eng::Vec3 apart = path[i] - v.at[i];
            const float apart2 = apart.x * apart.x + apart.y * apart.y;
            if (apart2 > v.clear2) continue;  // too far to count, told without the root
            const float gap = std::sqrt(apart2) - v.reach;
            // Near misses count for more the sooner they come; a touch outweighs everything else.
            const float soon = 1.f - 0.6f * t;
            if (gap < 0.35f)
                total += 1000.f * soon;
            else if (gap < kNear)
                total += (kNear - gap) * (kNear - gap) * soon;
        }
        // Every term is at least zero, so the sum (and the score made of it) only grows from here.
        if (((total + rest.a) + rest.b) + rest.c >= enough) return total;
    }
    return total;
}

float BattlePilot::aimX(const View& view) const {
    const Virus* target = nullptr;
    for (const Virus& v : view.viruses) {
        if (v.pos.y < view.craft.y + 1.5f || v.pos.y > BattleField::topWallY) continue;
        if (!target || v.pos.y < target->pos.y) target = &v;
    }
    if (!target) return 0.f;
    // Lead the shot by the bullet's flight up to the virus.
    const float flight = (target->pos.y - view.craft.y) / 30.f;
    return std::clamp(target->pos.x + target->vel.x * flight, kMinX, kMaxX);
}

bool BattlePilot::boxGoal(const View& view, eng::Vec3& goal) const {
    bool found = false;
    float soonest = std::numeric_limits<float>::max();
    for (const Box& b : view.boxes) {
        // Only a falling box comes down to the craft; one turned upwards by the top wall is left.
        if (b.vel.y > -0.1f || b.pos.y < kMinY) continue;
        // Wait for it at the home height if there is time to get under it; else chase it down.
        const float untilHome = std::max(0.f, (b.pos.y - kHomeY) / -b.vel.y);
        float t = untilHome;
        eng::Vec3 meet = ahead(b.pos, b.vel, t);
        if (lengthOf(meet - view.craft) / kFingerSpeed > untilHome)
            for (int i = 0; i < 4; ++i) {
                t = lengthOf(ahead(b.pos, b.vel, t) - view.craft) / kFingerSpeed;
                meet = ahead(b.pos, b.vel, t);
            }
        if (meet.y < kMinY || meet.x < kMinX || meet.x > kMaxX) continue;
        meet.z = view.craft.z;
        if (t >= soonest || danger(view.craft, meet, kSafeForBox, {0, 0, 0}) >= kSafeForBox) continue;
        soonest = t;
        goal = meet;
        found = true;
    }
    return found;
}

eng::Vec3 BattlePilot::choosePlace(eng::Vec3 craft, float aim) {
    // The places weighed, in their order: where the craft is (kept in the box), then each height's columns.
    places_.clear();
    places_.push_back({{std::clamp(craft.x, kMinX, kMaxX), std::clamp(craft.y, kMinY, kMaxY), craft.z}});
    for (float y : kHeights)
        for (float x = kMinX; x <= kMaxX + 1e-3f; x += kColumnStep) places_.push_back({{x, y, craft.z}});
    // A place's score is its danger plus how far it is from the aim, from home and (settled plans are kept:
    // a finger does not dither between two equal places) from the last goal, plus a wobble. Without the
    // danger, which is never below zero, the same sums give a floor under the score.
    for (size_t i = 0; i < places_.size(); ++i) {
        Place& p = places_[i];
        p.index = static_cast<int>(i);
        p.offAim = 0.6f * std::fabs(p.at.x - aim) + 0.15f * std::fabs(p.at.y - kHomeY);
        p.offGoal = haveGoal_ ? 0.05f * lengthOf(p.at - goal_) : 0.f;
        p.wobble = random_.range(0.f, 0.02f);
        p.floor = haveGoal_ ? p.offAim + p.offGoal + p.wobble : p.offAim + p.wobble;
    }
    // The lowest score wins, the first place among equals. Places are weighed from the lowest floor up (taken
    // off a heap: only the first few are ever reached), so that a place whose floor is above the best score
    // so far need not be weighed at all.
    order_.resize(places_.size());
    for (size_t i = 0; i < places_.size(); ++i) order_[i] = &places_[i];
    const auto later = [](const Place* a, const Place* b) {
        return a->floor > b->floor || (a->floor == b->floor && a->index > b->index);
    };
    std::make_heap(order_.begin(), order_.end(), later);
    float bestScore = std::numeric_limits<float>::max();
    int bestIndex = -1;
    eng::Vec3 best = craft;
    for (auto end = order_.end(); end != order_.begin(); --end) {
        std::pop_heap(order_.begin(), end, later);
        const Place* p = *(end - 1);
        if (bestIndex >= 0 && (p->floor > bestScore || (p->floor == bestScore && p->index > bestIndex))) {
            if (p->floor > bestScore) break;
            continue;
        }
        // Weighing stops once the score is above the best one (the place could not win). Without a goal its
        // part is zero, and adding zero changes no sum.
        const float above = std::nextafter(bestScore, std::numeric_limits<float>::infinity());
        float score = danger(craft, p->at, above, {p->offAim, p->offGoal, p->wobble});
        score += p->offAim;
        if (haveGoal_) score += p->offGoal;
        score += p->wobble;
        if (score < bestScore || (score == bestScore && p->index < bestIndex)) {
            bestScore = score;
            bestIndex = p->index;
            best = p->at;
        }
    }
    return best;
}

eng::Vec3 BattlePilot::steer(const View& full, float dt) {
    const eng::Vec3 craft = full.craft;
    const float aim = aimX(full);
    // Only the viruses that can come near the heights the craft may fly at within the look-ahead matter.
    float low = craft.y, high = craft.y;
    for (float y : kHeights) low = std::min(low, y), high = std::max(high, y);
    View view{craft, {}, full.boxes};
    const float horizon = kLookSteps * kLookStep;
    for (const Virus& v : full.viruses) {
        const float reach = v.radius + kCraftReach + 3.f + lengthOf(v.vel) * horizon;
        if (v.pos.y - reach <= high && v.pos.y + reach >= low) view.viruses.push_back(v);
    }
    plot(view);
    eng::Vec3 best = choosePlace(craft, aim);
    // A box with a clear way to it beats shooting: its buff shoots better than any place does.
    if (eng::Vec3 meet; boxGoal(view, meet)) best = meet;
    goal_ = best;
    haveGoal_ = true;
    const eng::Vec3 d = best - craft;
    const float dist = lengthOf(d);
    const float reach = kFingerSpeed * dt;
    if (dist <= reach) return best;
    return craft + d * (reach / dist);
}

}  // namespace vx
