// One fixed step of a crowded battle, everything included: 300 live viruses and 2,000 live bullets of the
// craft on the real field (walls, pools, physics at the battle speed), with the finger down so that the
// viruses' division timers run, the craft fires and bullets hit, flinch and go back to their pool.
// Between timed steps the field is topped up to the same crowd, so every step starts with the full crowd.
// BattleStepExtras adds what makes a battle worth replaying: a quarter of the viruses carry a special
// property (big mouth, knight shield, healing, revenge), the bullets are of every kind (plain, power,
// split and its children, rotating, double fire, and the lasers of a wing weapon) and both wing weapons fire.
// Aim: under 0.5 ms a step on one core.
#include <benchmark/benchmark.h>

#include "battle_crowd.h"

namespace {

using namespace vx;
using bench::Crowd;
using bench::kStep;

void runCrowd(benchmark::State& state, Crowd& c) {
    for (auto _ : state) {
        c.s->frame(kStep);
        state.PauseTiming();
        c.topUp();
        state.ResumeTiming();
    }
    state.counters["refetched"] =
        benchmark::Counter(static_cast<double>(c.refilled), benchmark::Counter::kAvgIterations);
    state.counters["viruses"] = c.live(c.b.virusRoot);
    state.counters["bullets"] = c.live(c.b.bulletRoot);
}

void BattleStep(benchmark::State& state) {
    Crowd c;
    runCrowd(state, c);
}
BENCHMARK(BattleStep)->Unit(benchmark::kMicrosecond);

void BattleStepExtras(benchmark::State& state) {
    Crowd c(true);
    runCrowd(state, c);
    int volleys = 0;
    for (WeaponPosTypeStruct* m : {&c.b.weapons->leftPosSt, &c.b.weapons->rightPosSt})
        volleys += m->curWeaponModel ? m->curWeaponModel->volleys : 0;
    state.counters["weaponVolleys"] = benchmark::Counter(volleys, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BattleStepExtras)->Unit(benchmark::kMicrosecond);

}  // namespace
