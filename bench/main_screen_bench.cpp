// The main screen at rest with a full board: the CPU cost of one frame, the update (`World::frame`) and
// the draw submission (`Canvas::draw` into a DrawList) together, and each on its own. Target: under 1 ms
// a frame for both. Two more figures run an hour of headless play through the real binary: idle on a full
// board, and played by the autoplay bot.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/game_session.h"
#include "engine/render/draw_list.h"
#include "engine/scene/world.h"
#include "engine/ui/ui.h"
#include "full_board.h"
#include "game/game_scene.h"
#include "game/launch.h"
#include "presentation/art/game_sprites.h"
#include "presentation/showcase/plane_mesh.h"
#include "presentation/showcase/show_stand.h"
#include "presentation/showcase/stand_renderer.h"

namespace {

using bench::fullBoard;
using bench::kFrame;
using bench::MainScreen;

void BM_MainScreenFrame(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        m.update();
        m.draw();
        benchmark::DoNotOptimize(m.list.cmds.data());
    }
    state.counters["draw_cmds"] = static_cast<double>(m.list.cmds.size());
}
BENCHMARK(BM_MainScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_MainScreenUpdate(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) m.update();
}
BENCHMARK(BM_MainScreenUpdate)->Unit(benchmark::kMicrosecond);

void BM_MainScreenDraw(benchmark::State& state) {
    MainScreen m;
    for (auto _ : state) {
        m.draw();
        benchmark::DoNotOptimize(m.list.cmds.data());
    }
}
BENCHMARK(BM_MainScreenDraw)->Unit(benchmark::kMicrosecond);

// The showcase: one picture of a plane model on its turntable, drawn by our renderer (the cost of a frame
// that reaches a new angle), by level.
void BM_ShowcasePicture(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    vx::showcase::planeMesh(level);
    int step = 0;
    for (auto _ : state) {
        eng::Bitmap b = vx::showcase::renderPlaneStand(level, 6.f * static_cast<float>(step++ % 60),
                                                       vx::art::kStandW, vx::art::kStandH);
        benchmark::DoNotOptimize(b.pixels.data());
    }
}
BENCHMARK(BM_ShowcasePicture)->Arg(1)->Arg(12)->Arg(40)->Unit(benchmark::kMicrosecond);

// A main-screen frame with the level-40 model turning on the stand during its first turn: the frame's
// update plus the pictures of the angles it reaches, painted on first use as the renderer asks for them.
void BM_ShowcaseTurningFrame(benchmark::State& state) {
    MainScreen m;
    vx::ShowStand* stand = vx::ShowStand::Instance();
    if (!stand) {
        state.SkipWithError("no showcase on the main screen");
        return;
    }
    stand->ReplacePlaneMode(40, false);
    auto sprites = std::make_unique<eng::SpriteRegistry>();
    vx::art::registerGameSprites(*sprites);
    int frames = 0;
    const int turn = static_cast<int>(360 / stand->rotateSpeed * 60);
    for (auto _ : state) {
        m.update();
        benchmark::DoNotOptimize(sprites->get(stand->picture->sprite));
        if (++frames == turn) {
            // A fresh turn paints every picture again.
            state.PauseTiming();
            sprites = std::make_unique<eng::SpriteRegistry>();
            vx::art::registerGameSprites(*sprites);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_ShowcaseTurningFrame)->Unit(benchmark::kMicrosecond);

// Building all forty plane models (done once a run, on first use of each).
void BM_ShowcaseModelsAll(benchmark::State& state) {
    for (auto _ : state)
        for (int level = 1; level <= 40; ++level)
            benchmark::DoNotOptimize(vx::showcase::buildPlaneMesh(level).faces.data());
}
BENCHMARK(BM_ShowcaseModelsAll)->Unit(benchmark::kMillisecond);

// CPU seconds (user and system) spent so far by the child processes that have ended.
double childCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    auto sec = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

// An hour of game time, headless, through the real binary on the same full board. `cpu_s` is the CPU
// time of the game itself (the timer measures the wall clock of the child process).
void BM_HeadlessHour(benchmark::State& state) {
    namespace fs = std::filesystem;
    const std::string dir =
        (fs::temp_directory_path() / ("vx_main_bench_" + std::to_string(getpid()))).string();
    const std::string save = dir + ".save";
    {
        std::ofstream out(save);
        out << "Key_Corvane_FirstEnterGame\tint\t1\nKey_Corvane_GuideStatue\tstring\t5\n"
               "Key_Corvane_CurVacancyNum\tint\t12\nKey_Vantorix_MaxUnlockPlaneLevel\tint\t14\n"
               "Key_Vantorix_CurPlaneLevel\tint\t14\nKey_Vantorix_GoldNumber\tstring\t987654321\n"
               "Key_Vantorix_MergeInfo\tstring\t14;13;12;11;10;9;8;7;6;5;4;3;\n";
    }
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        const std::string import = std::string(VX_BINARY) + " --headless --save-dir " + dir +
                                   " --import-save " + save + " >/dev/null 2>&1";
        if (std::system(import.c_str()) != 0) state.SkipWithError("could not import the save");
        state.ResumeTiming();
        const std::string run =
            std::string(VX_BINARY) + " --headless --seconds 3600 --save-dir " + dir + " >/dev/null 2>&1";
        const double before = childCpuSeconds();
        if (std::system(run.c_str()) != 0) state.SkipWithError("the hour did not finish cleanly");
        cpu += childCpuSeconds() - before;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    fs::remove_all(dir);
    fs::remove(save);
}
BENCHMARK(BM_HeadlessHour)->Unit(benchmark::kSecond)->Iterations(1);

// An hour of game time played by the autoplay bot from a fresh save: the tutorial, the board and battle
// after battle, through the real binary. Aim: under 10 s. `stage` is the stage the bot reached, `battles`
// how many it fought (from its end-of-run report).
void BM_HeadlessHourAutoplay(benchmark::State& state) {
    namespace fs = std::filesystem;
    const std::string dir =
        (fs::temp_directory_path() / ("vx_autoplay_bench_" + std::to_string(getpid()))).string();
    double cpu = 0, stage = 0, battles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
        const std::string run = std::string(VX_BINARY) + " --headless --autoplay --autoplay-report --seed 1" +
                                " --seconds 3600 --save-dir " + dir + " 2>/dev/null";
        const double before = childCpuSeconds();
        std::string report;
        if (std::FILE* p = popen(run.c_str(), "r")) {
            char buf[512];
            while (std::fgets(buf, sizeof buf, p)) report += buf;
            if (pclose(p) != 0) state.SkipWithError("the hour did not finish cleanly");
        } else {
            state.SkipWithError("could not start the game");
        }
        cpu += childCpuSeconds() - before;
        // "autoplay: stage N next, ... ; B battles (...)"
        if (const auto at = report.find("stage "); at != std::string::npos)
            stage = std::atof(report.c_str() + at + 6);
        if (const auto at = report.find(" battles ("); at != std::string::npos) {
            auto from = report.rfind(' ', at - 1);
            battles = std::atof(report.c_str() + (from == std::string::npos ? 0 : from + 1));
        }
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["stage"] = stage;
    state.counters["battles"] = battles;
    fs::remove_all(dir);
}
BENCHMARK(BM_HeadlessHourAutoplay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
