// The game's own sounds: each is made to its length, levelled below full scale, free of clicks at its
// ends, different from the others; the loops join their start without a seam; a battle's worst moment
// (music, hits, a pop, a burst and the siren at once) does not clip; the cache gives back what was made.
#include "presentation/sound/game_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "presentation/sound/battle_music.h"
#include "presentation/sound/synth.h"

namespace vx::sound {
namespace {

int peakOf(const eng::Pcm& p, size_t from = 0, size_t to = SIZE_MAX) {
    int top = 0;
    for (size_t i = from; i < std::min(to, p.samples.size()); ++i)
        top = std::max(top, std::abs(int{p.samples[i]}));
    return top;
}

const std::map<std::string, eng::Pcm>& rendered() {
    static const auto all = [] {
        std::map<std::string, eng::Pcm> m;
        for (const SoundDef& d : gameSounds()) m.emplace(std::string(d.name), render(d));
        return m;
    }();
    return all;
}

TEST(GameSounds, EachIsMadeToItsLengthAndLevelWithQuietEnds) {
    for (const SoundDef& d : gameSounds()) {
        SCOPED_TRACE(std::string(d.name));
        const eng::Pcm& p = rendered().at(std::string(d.name));
        EXPECT_EQ(p.sampleRate, d.rate);
        EXPECT_EQ(p.samples.size(), static_cast<size_t>(d.seconds * static_cast<float>(d.rate)));
        const int peak = peakOf(p);
        EXPECT_LE(peak, static_cast<int>(d.peak * 32767) + 1);
        EXPECT_GE(peak, static_cast<int>(d.peak * 32767 * 0.95f));  // levelled, not left faint
        if (d.loop) continue;
        EXPECT_LE(d.seconds, 2.f) << "an effect is short";
        // It has rung out before its end: no click when the source stops.
        const size_t tail = static_cast<size_t>(0.004f * static_cast<float>(d.rate));
        EXPECT_LT(peakOf(p, p.samples.size() - tail), 400);
    }
}

TEST(GameSounds, NoTwoSoundAlike) {
    std::set<std::vector<int16_t>> seen;
    for (const auto& [name, p] : rendered()) EXPECT_TRUE(seen.insert(p.samples).second) << name;
}

TEST(GameSounds, LoopsJoinTheirStartWithoutASeam) {
    for (const SoundDef& d : gameSounds()) {
        if (!d.loop) continue;
        SCOPED_TRACE(std::string(d.name));
        const auto& s = rendered().at(std::string(d.name)).samples;
        // The step from the last sample back to the first is no bigger than steps inside the sound.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int usualBigStep = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(s.front() - s.back()), std::max(usualBigStep, 200));
    }
}

TEST(GameSounds, TheMusicRunsOverAMinuteAndNoSectionRepeatsAnother) {
    const SoundDef* music = findSound(kBattleMusic);
    ASSERT_NE(music, nullptr);
    EXPECT_GE(music->seconds, 80.f);
    const auto& s = rendered().at(std::string(kBattleMusic)).samples;
    const size_t section = s.size() / 12;
    std::vector<std::vector<int16_t>> sections;
    for (size_t i = 0; i < 12; ++i)
        sections.emplace_back(s.begin() + i * section, s.begin() + (i + 1) * section);
    for (size_t a = 0; a < 12; ++a)
        for (size_t b = a + 1; b < 12; ++b) {
            // Correlation between two sections: the same figure again would be close to 1.
            double ab = 0, aa = 0, bb = 0;
            for (size_t i = 0; i < section; ++i) {
                ab += static_cast<double>(sections[a][i]) * sections[b][i];
                aa += static_cast<double>(sections[a][i]) * sections[a][i];
                bb += static_cast<double>(sections[b][i]) * sections[b][i];
            }
            EXPECT_LT(ab / std::sqrt(aa * bb), 0.9) << "sections " << a << " and " << b;
        }
}

TEST(GameSounds, TheBusiestMomentOfABattleDoesNotClip) {
    const char* together[] = {"BattleMusic", "hit", "die", "broken_6", "Warning"};
    const int rate = kEffectRate;
    std::vector<double> mix(static_cast<size_t>(rate * 2), 0.0);
    for (const char* name : together) {
        const eng::Pcm& p = rendered().at(name);
        const size_t step = static_cast<size_t>(rate / p.sampleRate);  // the music at half the rate
        for (size_t i = 0; i < mix.size(); ++i) {
            const size_t j = i / step;
            if (j < p.samples.size()) mix[i] += p.samples[j];
        }
    }
    double top = 0;
    for (double v : mix) top = std::max(top, std::abs(v));
    EXPECT_LT(top, 32767.0);
}

// Remembers what it was handed.
struct Recorder : eng::AudioBackend {
    std::map<std::string, eng::Pcm> sounds;
    void registerSound(const std::string& name, eng::Pcm pcm) override { sounds[name] = std::move(pcm); }
    void playEffect(const std::string&, float) override {}
    void playMusic(const std::string&, float) override {}
    void stopMusic() override {}
    void playLoop(const std::string&, float) override {}
    void stopLoop(const std::string&) override {}
    void setPaused(bool) override {}
    uint64_t effectsPlayed() const override { return 0; }
};

TEST(GameSounds, TheCacheGivesBackWhatWasMadeAndAShortFileIsMadeAgain) {
    const std::string dir = ::testing::TempDir() + "/vx_sound_cache";
    std::filesystem::remove_all(dir);
    const int count = static_cast<int>(gameSounds().size());

    Recorder first;
    SoundLoad a = loadGameSounds(first, dir);
    EXPECT_EQ(a.generated, count);
    EXPECT_EQ(a.cached, 0);

    Recorder second;
    SoundLoad b = loadGameSounds(second, dir);
    EXPECT_EQ(b.cached, count);
    for (const auto& [name, p] : first.sounds) {
        EXPECT_EQ(second.sounds.at(name).samples, p.samples) << name;
        EXPECT_EQ(second.sounds.at(name).sampleRate, p.sampleRate) << name;
    }

    // A start killed while writing, or a file from elsewhere: made again.
    std::filesystem::resize_file(dir + "/Merge.sound", 100);
    { std::ofstream(dir + "/die.sound", std::ios::binary) << "not a sound"; }
    Recorder third;
    SoundLoad c = loadGameSounds(third, dir);
    EXPECT_EQ(c.generated, 2);
    EXPECT_EQ(third.sounds.at("Merge").samples, first.sounds.at("Merge").samples);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vx::sound
