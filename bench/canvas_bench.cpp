// The interface's one order on the main screen with a full board: drawing every canvas and raycasting
// through them with the order kept between frames, against the same with the order rebuilt each time (as
// every draw and every raycast did before the order was kept), and a frame of pointer moves.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game_session.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "full_board.h"
#include "game/game_scene.h"
#include "game/launch.h"

namespace {

using bench::kFrame;
using bench::MainScreen;

void BM_DrawAllKeptOrder(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        m.list.clear();
        eng::Canvas::drawAll(m.world(), m.list);
        benchmark::DoNotOptimize(m.list.cmds.data());
    }
    state.counters["draw_cmds"] = static_cast<double>(m.list.cmds.size());
}
BENCHMARK(BM_DrawAllKeptOrder)->Unit(benchmark::kMicrosecond);

// A change above every canvas: each rebuilds its order at the next draw or raycast.
void touchEveryCanvas(eng::World& w) {
    w.touchHierarchy(w.root());
    w.touchHierarchy(w.persistent());
}

void BM_DrawAllRebuiltOrder(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        touchEveryCanvas(m.world());
        m.list.clear();
        eng::Canvas::drawAll(m.world(), m.list);
        benchmark::DoNotOptimize(m.list.cmds.data());
    }
}
BENCHMARK(BM_DrawAllRebuiltOrder)->Unit(benchmark::kMicrosecond);

void BM_RaycastKeptOrder(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) benchmark::DoNotOptimize(eng::Canvas::raycastAll(m.world(), {360, 1180}));
}
BENCHMARK(BM_RaycastKeptOrder)->Unit(benchmark::kMicrosecond);

void BM_RaycastRebuiltOrder(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        touchEveryCanvas(m.world());
        benchmark::DoNotOptimize(eng::Canvas::raycastAll(m.world(), {360, 1180}));
    }
}
BENCHMARK(BM_RaycastRebuiltOrder)->Unit(benchmark::kMicrosecond);

// A frame in which the mouse crosses the board: twelve moves, one update, one draw.
void BM_FrameWithPointerMoves(benchmark::State& state) {
    MainScreen m;
    std::vector<eng::InputEvent> moves;
    for (int i = 0; i < 12; ++i) {
        eng::InputEvent e;
        e.type = eng::InputEvent::Type::PointerMove;
        e.pointer = 0;
        e.x = 60.f + 50.f * static_cast<float>(i);
        e.y = 700;
        moves.push_back(e);
    }
    for (auto _ : state) {
        m.session->frame(kFrame, moves);
        m.list.clear();
        eng::Canvas::drawAll(m.world(), m.list);
        benchmark::DoNotOptimize(m.list.cmds.data());
    }
}
BENCHMARK(BM_FrameWithPointerMoves)->Unit(benchmark::kMicrosecond);

}  // namespace
