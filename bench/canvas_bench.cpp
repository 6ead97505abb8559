// The interface's one order on the main screen with a full board: drawing every canvas and raycasting
// through them with the order kept between frames, against the same with the order rebuilt each time (as
// every draw and every raycast did before the order was kept), and a frame of pointer moves.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game_session.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct MainScreen {
    std::unique_ptr<vx::GameSession> session = vx::GameSession::forTests();
    eng::DrawList list;

    MainScreen() {
        eng::PrefsStore& p = session->prefs();
        p.setInt("Key_Corvane_FirstEnterGame", 1);
        p.setString("Key_Corvane_GuideStatue", "5");
        p.setInt("Key_Corvane_CurVacancyNum", 12);
        p.setInt("Key_Vantorix_MaxUnlockPlaneLevel", 14);
        p.setInt("Key_Vantorix_CurPlaneLevel", 14);
        p.setString("Key_Vantorix_GoldNumber", "987654321");
        p.setString("Key_Vantorix_MergeInfo", "14;13;12;11;10;9;8;7;6;5;4;3;");
        vx::Launch& l = vx::buildGameScene(session->world(), {});
        for (int i = 0; i < 60 && !l.finished(); ++i) session->advance(kFrame);
        session->advance(2.0);
        session->isDebug = false;
    }
    eng::World& world() { return session->world(); }
};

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

void BM_DrawAllRebuiltOrder(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        m.world().touchHierarchy();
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
        m.world().touchHierarchy();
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
