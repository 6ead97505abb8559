#include "battle/virus_burst.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/time/time.h"

namespace vx {

namespace {

constexpr float kShardSize = 0.7f, kDropSize = 0.45f;

const std::string& pieceSprite(bool shard, int tier) {
    // Built on the first call and kept, so a burst assembles no strings. Tiers outside the range
    // take the nearest end: 9 reads as 6.
    static const auto names = [] {
        std::array<std::array<std::string, 7>, 2> n;
        for (int t = 0; t <= 6; ++t) {
            n[0][static_cast<size_t>(t)] = "virus_drop_" + std::to_string(t);
            n[1][static_cast<size_t>(t)] = "virus_shard_" + std::to_string(t);
        }
        return n;
    }();
    return names[shard ? 1 : 0][static_cast<size_t>(std::clamp(tier, 0, 6))];
}

}  // namespace

void VirusBurst::build() {
    if (!pieces_.empty()) return;
    for (int i = 0; i < kShards + kDrops; ++i) {
        eng::SceneObject& p = owner().createChild(i < kShards ? "Shard" : "Drop");
        auto& look = p.add<BattleLook>();
        look.size = i < kShards ? kShardSize : kDropSize;
        pieces_.push_back(&p);
    }
    velocity_.resize(pieces_.size());
}

void VirusBurst::burst(int tier) {
    build();
    age_ = 0;
    ++bursts_;
    // Even directions, turned by the golden angle from one burst to the next so that no two look alike.
    const float turn = static_cast<float>(bursts_) * 137.5f;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const bool shard = i < static_cast<size_t>(kShards);
        const int n = shard ? kShards : kDrops;
        const int k = shard ? static_cast<int>(i) : static_cast<int>(i) - kShards;
        const float deg = turn + (shard ? 0.f : 45.f) + 360.f * static_cast<float>(k) / static_cast<float>(n);
        const float rad = deg * std::numbers::pi_v<float> / 180.f;
        const float speed =
            shard ? 4.5f + static_cast<float>(k % 3) * 0.6f : 3.5f + static_cast<float>(k % 2);
        velocity_[i] = {std::cos(rad) * speed, std::sin(rad) * speed, 0};
        eng::Transform& t = pieces_[i]->transform();
        t.position = {};
        t.rotation = {0, 0, deg};
        t.scale = {1, 1, 1};
        pieces_[i]->get<BattleLook>()->sprite = pieceSprite(shard, tier);
    }
}

void VirusBurst::update() {
    // age_ starts at kSeconds, so a freshly built object rests here until burst sets it to 0.
    if (age_ >= kSeconds) return;
    // On the clock of the pool's recycling timer, so that the pieces are gone when the effect is parked.
    const float dt = time().deltaTime();
    age_ = std::min(kSeconds, age_ + dt);
    // The exponential makes the slowing independent of the frame rate: two frames of 0.01 s brake
    // as much as one of 0.02 s, to about 0.905 of the speed.
    const float drag = std::exp(-5.f * dt);
    const float left = 1.f - age_ / kSeconds;
    for (size_t i = 0; i < pieces_.size(); ++i) {
        eng::Transform& t = pieces_[i]->transform();
        velocity_[i] = velocity_[i] * drag;
        t.position = t.position + velocity_[i] * dt;
        t.rotation.z += (i % 2 ? 240.f : -240.f) * dt;
        const float k = std::max(0.f, left);
        t.scale = {k, k, k};
    }
}

}  // namespace vx
