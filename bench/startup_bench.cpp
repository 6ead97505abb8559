// Start-up: from process start to the first frame of the main window, headless, with a save that holds a
// full board of twelve planes. A second figure is the game scene alone, in process: building it and
// running start-up to the main window on a fresh session (no window, no pictures painted). Each iteration
// runs the real binary; the figure is what the game itself reports (its clock starts in main), and the whole
// process, exit included, is reported beside it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/game_session.h"
#include "game/game_scene.h"
#include "game/launch.h"

namespace {

std::string prepareSave() {
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("vx_startup_bench_" + std::to_string(getpid()))).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/full_board.save";
    std::ofstream out(file);
    out << "Key_Corvane_FirstEnterGame\tint\t1\n"
           "Key_Corvane_GuideStatue\tstring\t5\n"
           "Key_Corvane_CurVacancyNum\tint\t12\n"
           "Key_Vantorix_MaxUnlockPlaneLevel\tint\t14\n"
           "Key_Vantorix_CurPlaneLevel\tint\t14\n"
           "Key_Vantorix_GoldNumber\tstring\t987654321\n"
           "Key_Vantorix_MergeInfo\tstring\t14;13;12;11;10;9;8;7;6;5;4;-3;\n";
    out.close();
    const std::string cmd =
        std::string(VX_BINARY) + " --headless --save-dir " + dir + " --import-save " + file + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "could not import the benchmark save\n");
    return dir;
}

void BM_StartupToFirstMainWindowFrame(benchmark::State& state) {
    static const std::string dir = prepareSave();
    const std::string cmd = std::string(VX_BINARY) + " --headless --report-startup --save-dir " + dir +
                            " --cache-dir " + dir + "/cache 2>/dev/null";
    // The first start paints every picture; later ones read them from the picture cache.
    static double cold = [&] {
        FILE* p = popen(cmd.c_str(), "r");
        char line[256] = {0};
        double ms = 0;
        while (p && std::fgets(line, sizeof line, p)) std::sscanf(line, "startup: %lf ms", &ms);
        if (p) pclose(p);
        return ms;
    }();
    state.counters["first_start_ms"] = cold;
    double reportedTotal = 0;
    int runs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        FILE* p = popen(cmd.c_str(), "r");
        char line[256] = {0};
        double ms = 0;
        while (p && std::fgets(line, sizeof line, p))
            if (std::sscanf(line, "startup: %lf ms", &ms) == 1) reportedTotal += ms, ++runs;
        if (p) pclose(p);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    if (runs > 0) state.counters["startup_ms"] = reportedTotal / runs;  // target: under 150 ms
}
BENCHMARK(BM_StartupToFirstMainWindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

void BM_GameSceneToMainWindow(benchmark::State& state) {
    for (auto _ : state) {
        auto session = vx::GameSession::forTests();
        auto& p = session->prefs();
        p.setInt("Key_Corvane_FirstEnterGame", 1);
        p.setString("Key_Corvane_GuideStatue", "5");
        p.setInt("Key_Corvane_CurVacancyNum", 12);
        p.setInt("Key_Vantorix_MaxUnlockPlaneLevel", 14);
        p.setString("Key_Vantorix_MergeInfo", "14;13;12;11;10;9;8;7;6;5;4;-3;");
        vx::Launch& l = vx::buildGameScene(session->world(), {});
        for (int i = 0; i < 60 && !l.finished(); ++i) session->advance(1.0 / 60);
        session->advance(1.0 / 60);  // the main window's first frame
        benchmark::DoNotOptimize(l.finished());
    }
}
BENCHMARK(BM_GameSceneToMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
