#pragma once
// The burst a virus leaves when it breaks: shards and droplets in its tier's colour fly out, slow down and
// shrink away while the pooled effect waits to be recycled. Purely a look: it draws nothing from the
// battle's random numbers, so a seeded battle plays the same with or without it.
#include <vector>

#include "battle/battle_types.h"
#include "engine/scene/behaviour.h"

namespace vx {

class VirusBurst final : public eng::Behaviour {
public:
    static constexpr int kShards = 6, kDrops = 4;
    static constexpr float kSeconds = 0.6f;

    // Adds the pieces under this object (the effect's template does it once).
    void build();
    // Starts a burst of a virus of tier `tier` (0..6).
    void burst(int tier);

    void update() override;

    float age() const { return age_; }
    const std::vector<eng::SceneObject*>& pieces() const { return pieces_; }

private:
    std::vector<eng::SceneObject*> pieces_;
    std::vector<eng::Vec3> velocity_;
    float age_ = kSeconds;
    int bursts_ = 0;
};

}  // namespace vx
