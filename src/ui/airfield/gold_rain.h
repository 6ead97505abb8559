#pragma once
// Coins raining down the main screen while the five-fold earning boost runs: one every 0.05 s, at a random
// column and turn, each falling and spinning for 3 s before it is removed. Purely a look: it takes no taps.
#include <functional>

#include "engine/scene/behaviour.h"
#include "engine/time/random.h"

namespace vx {

class GoldRain final : public eng::Behaviour {
public:
    static constexpr float kStep = 0.05f;  // seconds between two coins
    static constexpr float kLife = 3.f;    // seconds a coin falls before it goes

    float stepTime = 0;
    // Whether it rains; the five-fold boost unless set.
    std::function<bool()> raining;

    void update() override;
    // Coins falling now.
    int coins() const;

private:
    void dropCoin();
    // Its own numbers: a look must not move the game's seeded draws (a prize, a battle).
    eng::Random random_{0x601d};
};

// A coin of the rain: falls and turns; its `DieTimer` removes it.
class GoldRainCoin final : public eng::Behaviour {
public:
    float fallSpeed = 600;  // canvas units a second, downwards
    float spinSpeed = 180;  // degrees a second
    void update() override;
};

}  // namespace vx
