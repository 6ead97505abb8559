// What making the game's sounds costs. Every effect, the hit loop and the battle music are made the first
// time a build runs: the aim is under 150 ms for all of them together, the music being the dearest. Later
// starts read them from the cache. Read the median line of each benchmark.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/sdl_audio.h"
#include "presentation/sound/game_sounds.h"

namespace {

using namespace vx::sound;

// Takes the sounds and drops them (what matters here is making or reading them).
struct Sink : eng::AudioBackend {
    void registerSound(const std::string&, eng::Pcm pcm) override {
        benchmark::DoNotOptimize(pcm.samples.data());
    }
    void playEffect(const std::string&, float) override {}
    void playMusic(const std::string&, float) override {}
    void stopMusic() override {}
    void playLoop(const std::string&, float) override {}
    void stopLoop(const std::string&) override {}
    void setPaused(bool) override {}
    uint64_t effectsPlayed() const override { return 0; }
};

void BM_MakeEverySound(benchmark::State& state) {
    Sink sink;
    for (auto _ : state) benchmark::DoNotOptimize(loadGameSounds(sink, ""));
}
BENCHMARK(BM_MakeEverySound)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_MakeTheEffectsOnly(benchmark::State& state) {
    for (auto _ : state)
        for (const SoundDef& d : gameSounds())
            if (d.name != kBattleMusic) benchmark::DoNotOptimize(render(d));
}
BENCHMARK(BM_MakeTheEffectsOnly)->Unit(benchmark::kMillisecond);

void BM_ReadEverySoundFromTheCache(benchmark::State& state) {
    const std::string dir = std::filesystem::temp_directory_path().string() + "/vx_sound_bench_cache";
    std::filesystem::remove_all(dir);
    Sink sink;
    loadGameSounds(sink, dir);
    for (auto _ : state) benchmark::DoNotOptimize(loadGameSounds(sink, dir));
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReadEverySoundFromTheCache)->Unit(benchmark::kMillisecond);

// What a start with a sound device pays on top of the cache: every sound converted to the device's
// format (SDL's dummy driver stands in for the device).
void BM_HandEverySoundToTheDevice(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = eng::SdlAudio::open(nullptr, &error);
    if (!audio) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<std::pair<std::string, eng::Pcm>> made;
    for (const SoundDef& d : gameSounds()) made.emplace_back(std::string(d.name), render(d));
    for (auto _ : state)
        for (const auto& [name, pcm] : made) audio->registerSound(name, pcm);
}
BENCHMARK(BM_HandEverySoundToTheDevice)->Unit(benchmark::kMillisecond);

// Each sound alone, to find the dear ones.
void BM_EachSound(benchmark::State& state) {
    const SoundDef& d = gameSounds()[static_cast<size_t>(state.range(0))];
    state.SetLabel(std::string(d.name));
    for (auto _ : state) benchmark::DoNotOptimize(render(d));
}
BENCHMARK(BM_EachSound)
    ->DenseRange(0, static_cast<int>(gameSounds().size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
