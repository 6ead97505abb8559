#pragma once
// The one random source of a game session, seeded so that tests and recorded runs repeat exactly.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(uint64_t seed = 1) : rng_(seed) {}
    void seed(uint64_t s) { rng_.seed(s); }
    // An integer in [a, b): b itself is never drawn. Gives a when b <= a.
    int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(rng_);
    }
    // A real number in [a, b]: both ends may be drawn.
    float range(float a, float b) {
        if (b <= a) return a;
        const double u =
            static_cast<double>(rng_() >> 11) / 9007199254740991.0;  // 53 bits, both ends reachable
        return static_cast<float>(a + (b - a) * u);
    }
    float value() { return range(0.f, 1.f); }

private:
    std::mt19937_64 rng_;
};

}  // namespace eng
