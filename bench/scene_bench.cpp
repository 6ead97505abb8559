// The scene's frame with 3,000 live objects, 100 of which change state every frame: half switched off
// and as many switched on, or half destroyed and as many made. The figure that matters is the cost per
// live object per frame (`per_object`, in seconds): it should not grow with the objects that are parked.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/scene/world.h"
#include "engine/store/prefs_store.h"

namespace {

constexpr int kLive = 3000;
constexpr int kChanging = 100;
constexpr int kGroups = 30;
constexpr double kFrame = 1.0 / 60;

// A moving thing, as bullets and enemies are: an update and a fixed step.
class Mover : public eng::Behaviour {
public:
    float x = 0, v = 1;
    void update() override { x += v * static_cast<float>(time().deltaTime()); }
    void fixedUpdate() override { v = -v; }
};

// A decoration that only reacts to being enabled (most of the interface's components).
class Marker : public eng::Behaviour {
public:
    int enables = 0;
    void onEnable() override { ++enables; }
};

struct Field {
    eng::MemoryPrefs prefs;
    eng::ManualClock clock;
    eng::World world{prefs, clock, 1};
    std::vector<eng::SceneObject*> groups, live, parked;
    size_t turn = 0;

    Field() {
        eng::SceneObject& battle = world.create("Battle");
        for (int g = 0; g < kGroups; ++g) groups.push_back(&battle.createChild("Group"));
        for (int i = 0; i < kLive; ++i) live.push_back(&make());
        for (int i = 0; i < kChanging / 2; ++i) {
            parked.push_back(&make());
            parked.back()->setActive(false);
        }
        world.frame(kFrame, {});
    }
    eng::SceneObject& make() {
        eng::SceneObject& o = groups[turn++ % groups.size()]->createChild("Thing");
        o.add<Mover>();
        o.add<Marker>();
        return o;
    }
    // Swaps half the changing objects between the live and the parked sets.
    void toggle() {
        for (int i = 0; i < kChanging / 2; ++i) {
            const size_t k = (turn * 7919 + static_cast<size_t>(i) * 104729) % live.size();
            eng::SceneObject* off = live[k];
            off->setActive(false);
            parked[static_cast<size_t>(i)]->setActive(true);
            live[k] = parked[static_cast<size_t>(i)];
            parked[static_cast<size_t>(i)] = off;
        }
        ++turn;
    }
    // Destroys half the changing objects and makes as many.
    void churn() {
        for (int i = 0; i < kChanging / 2; ++i) {
            const size_t k = (turn * 7919 + static_cast<size_t>(i) * 104729) % live.size();
            live[k]->destroy();
            live[k] = &make();
        }
    }
};

void BM_SceneFrame(benchmark::State& state) {
    const bool destroyAndMake = state.range(0) != 0;
    Field f;
    for (auto _ : state) {
        if (destroyAndMake)
            f.churn();
        else
            f.toggle();
        f.world.frame(kFrame, {});
    }
    state.SetLabel(destroyAndMake ? "destroy and make" : "switch off and on");
    state.counters["per_object"] = benchmark::Counter(
        kLive, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same live objects at rest, with many more parked in a pool: parked objects should cost nothing.
void BM_SceneFrameWithParked(benchmark::State& state) {
    Field f;
    for (int i = 0; i < state.range(0); ++i) f.make().setActive(false);
    f.world.frame(kFrame, {});
    for (auto _ : state) f.world.frame(kFrame, {});
    state.counters["per_object"] = benchmark::Counter(
        kLive, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneFrameWithParked)->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
