// What the procedural art costs. Sprites are painted the first time they are shown, so a plane that
// appears mid-game must paint within a frame's slack: the aim is a few milliseconds for a 256 x 256 plane
// (the grandest levels are the dearest), and under 30 ms for the airfield backdrop, painted once.
// Read the median line of each benchmark.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/sprite_registry.h"
#include "presentation/art/battle_sprites.h"
#include "presentation/art/canvas.h"
#include "presentation/art/game_sprites.h"
#include "presentation/art/palette.h"
#include "presentation/art/sprites.h"

namespace {

using namespace vx::art;

void BM_PlaneAt256(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(paintPlane(level, 256));
}
BENCHMARK(BM_PlaneAt256)
    ->Arg(1)
    ->Arg(8)
    ->Arg(18)
    ->Arg(23)
    ->Arg(28)
    ->Arg(33)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond);

// Every plane at its sprite size: the cost if a player's board needed them all at once.
void BM_AllPlaneSprites(benchmark::State& state) {
    for (auto _ : state) {
        for (int level = 1; level <= kMaxPlaneLevel; ++level)
            benchmark::DoNotOptimize(paintPlane(level, kPlaneSpritePx));
    }
}
BENCHMARK(BM_AllPlaneSprites)->Unit(benchmark::kMillisecond);

void BM_Background(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(paintBackground(kBackgroundW, kBackgroundH));
}
BENCHMARK(BM_Background)->Unit(benchmark::kMillisecond);

void BM_UiPieces(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(paintPanel(kPanelW, kPanelH, 36, vx::palette::PanelCream));
        benchmark::DoNotOptimize(paintButton(kButtonW, kButtonH, vx::palette::Green));
        benchmark::DoNotOptimize(paintBarFill(kBarW, kBarH, vx::palette::Green));
    }
}
BENCHMARK(BM_UiPieces)->Unit(benchmark::kMillisecond);

void BM_AllIcons(benchmark::State& state) {
    for (auto _ : state) {
        for (std::string_view name : iconNames()) benchmark::DoNotOptimize(paintIcon(name, kIconSpritePx));
    }
}
BENCHMARK(BM_AllIcons)->Unit(benchmark::kMillisecond);

// What a battle's first frames pay when they first ask for its pictures: one virus of each tier with its
// parts, and the whole battle set (every virus part, shot, icon and the four fields).
void BM_VirusTierSet(benchmark::State& state) {
    for (auto _ : state) {
        for (int t = 0; t < kVirusTiers; ++t) {
            benchmark::DoNotOptimize(paintVirusBody(t, kVirusSpritePx));
            benchmark::DoNotOptimize(paintVirusRing(t, kVirusSpritePx));
        }
    }
}
BENCHMARK(BM_VirusTierSet)->Unit(benchmark::kMillisecond);

void BM_BattleSpritesAll(benchmark::State& state) {
    for (auto _ : state) {
        eng::SpriteRegistry reg;
        registerGameSprites(reg);
        for (const char* prefix : {"virus_", "virus_ring_", "virus_flash_", "virus_half_l_", "virus_half_r_",
                                   "virus_drop_", "virus_shard_"})
            for (int t = 0; t < kVirusTiers; ++t)
                benchmark::DoNotOptimize(reg.get(prefix + std::to_string(t)));
        for (const char* name : {"boss", "boss_ring", "big_mouth", "shield_ring", "heal_glow", "laser_beam",
                                 "shell_power", "shell_split", "shell_split_child", "shell_rotate",
                                 "bullet_double", "spark_hit", "muzzle_flash", "luckbox"})
            benchmark::DoNotOptimize(reg.get(name));
        for (int i = 1; i <= kBulletBands; ++i)
            benchmark::DoNotOptimize(reg.get("bullet_" + std::to_string(i)));
        for (int i = 1; i <= kBuffTypes; ++i) benchmark::DoNotOptimize(reg.get("buff_" + std::to_string(i)));
        for (int i = 0; i < kBattleBackgrounds; ++i)
            benchmark::DoNotOptimize(reg.get("battle_bg_" + std::to_string(i)));
    }
}
BENCHMARK(BM_BattleSpritesAll)->Unit(benchmark::kMillisecond);

// Registration must stay cheap: it only stores painters.
void BM_RegisterGameSprites(benchmark::State& state) {
    for (auto _ : state) {
        eng::SpriteRegistry reg;
        registerGameSprites(reg);
        benchmark::DoNotOptimize(reg.generation());
    }
}
BENCHMARK(BM_RegisterGameSprites)->Unit(benchmark::kMicrosecond);

// The canvas's building blocks on a 256 x 256 canvas.
void BM_FillCircle(benchmark::State& state) {
    Canvas c(256, 256);
    for (auto _ : state) c.fill(Path::circle(128, 128, 100), vx::palette::Gold);
}
BENCHMARK(BM_FillCircle)->Unit(benchmark::kMicrosecond);

void BM_StrokeCurve(benchmark::State& state) {
    Canvas c(256, 256);
    Path p = Path().moveTo(10, 200).cubicTo(60, 0, 200, 256, 246, 40);
    for (auto _ : state) c.stroke(p, 6, vx::palette::Ink);
}
BENCHMARK(BM_StrokeCurve)->Unit(benchmark::kMicrosecond);

void BM_SoftShadow(benchmark::State& state) {
    Canvas c(256, 256);
    Path p = Path::roundedRect(40, 40, 176, 176, 24);
    for (auto _ : state) c.fillBlurred(p, vx::palette::Shadow, 8, {0, 6});
}
BENCHMARK(BM_SoftShadow)->Unit(benchmark::kMicrosecond);

}  // namespace
