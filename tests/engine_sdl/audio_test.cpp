// SDL_mixer sound on the dummy and disk drivers, and the silent fallback when no device opens.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/sdl_audio.h"
#include "engine/platform/platform.h"
#include "support/recorded_audio.h"

namespace eng {
namespace {

// Sets an environment variable for the length of a scope, then puts the old value back, or unsets
// the variable if it had none. Only the name's pointer is kept, so the name must outlive the
// object, as a string literal does.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer hold it afterwards.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Makes a sine wave with a peak of 8000, about a quarter of the 16-bit range. The sample count is
// seconds times rate: 3 s at 22050 Hz gives 66150.
Pcm tone(float seconds, float hz = 880, int rate = 22050) {
    Pcm p;
    p.sampleRate = rate;
    p.samples.resize(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < p.samples.size(); ++i)
        p.samples[i] = static_cast<int16_t>(8000 * std::sin(6.2831853f * hz * static_cast<float>(i) / rate));
    return p;
}

struct Logged {
    std::vector<std::string> lines;
    // The sink holds a pointer to this object, so the object must neither move nor die while
    // something can still log through it.
    LogSink sink() {
        return [this](LogLevel, std::string_view m) { lines.emplace_back(m); };
    }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        audio = SdlAudio::open(log.sink(), &error);
        ASSERT_TRUE(audio) << error;
        audio->registerSound("Hum", tone(3.f));
    }
    // Member order matters. The driver variable is set before SetUp opens the device, and since
    // members die in reverse, audio goes first, while its log and driver setting still exist.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    Logged log;
    std::unique_ptr<SdlAudio> audio;
};

TEST_F(SdlAudioTest, OverlappingEffectsGrowThePoolButNeverTakeTheMusic) {
    audio->playMusic("Hum", 0.5f);
    for (int i = 0; i < 40; ++i) audio->playEffect("Hum");
    // The 3 s tone is meant to outlast this loop, so 40 effects and the music sound together and
    // need 41 channels.
    EXPECT_GE(audio->channels(), 41);
    for (int i = 0; i < 300; ++i) audio->playEffect("Hum", 0.2f);
    EXPECT_EQ(audio->channels(), SdlAudio::kMaxChannels);
    EXPECT_TRUE(audio->musicPlaying());
    // 40 + 300 plays. Effects count even once the pool is at its limit, and the music is not
    // counted.
    EXPECT_EQ(audio->effectsPlayed(), 340u);
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
}

TEST_F(SdlAudioTest, ALoopKeepsItsChannelThroughACrowdOfEffectsAndAPauseHoldsEverything) {
    audio->playMusic("Hum");
    audio->playLoop("Hum", 0.5f);
    for (int i = 0; i < 300; ++i) audio->playEffect("Hum", 0.2f);  // the pool full: the oldest give way
    EXPECT_TRUE(audio->loopPlaying("Hum"));
    audio->playLoop("Hum", 0.8f);  // louder, not a second loop
    // Mix_Playing counts paused channels too, so the same number after the pause shows that the
    // extra effect took no channel.
    const int sounding = Mix_Playing(-1);

    audio->setPaused(true);
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_FALSE(audio->loopPlaying("Hum"));
    audio->playEffect("Hum");  // counted, but nothing starts while the game is away
    EXPECT_EQ(Mix_Playing(-1), sounding);
    EXPECT_EQ(audio->effectsPlayed(), 301u);

    audio->setPaused(false);
    EXPECT_TRUE(audio->musicPlaying());
    EXPECT_TRUE(audio->loopPlaying("Hum"));
    audio->stopLoop("Hum");
    EXPECT_FALSE(audio->loopPlaying("Hum"));
    EXPECT_TRUE(audio->musicPlaying());
}

TEST_F(SdlAudioTest, UnknownAndBrokenSoundsAreCountedAndReportedOnce) {
    audio->playEffect("Nope");
    audio->playEffect("Nope");
    audio->playMusic("Nope");
    // Only the two effect requests count; the music request does not. All three name the same
    // unknown sound, yet it is logged once.
    EXPECT_EQ(audio->effectsPlayed(), 2u);
    EXPECT_EQ(log.count("Unknown sound: Nope"), 1);
    EXPECT_FALSE(audio->musicPlaying());

    Pcm bad;
    bad.sampleRate = 0;
    bad.samples = {1, 2, 3};
    audio->registerSound("Bad", bad);
    audio->registerSound("Empty", Pcm{});
    audio->playEffect("Bad");
    audio->playEffect("Empty");
    // The two earlier plays plus these two: a play counts even when the sound has nothing to give.
    // The empty sound adds no log line.
    EXPECT_EQ(audio->effectsPlayed(), 4u);
    EXPECT_EQ(log.lines.size(), 2u);  // the unknown name, the missing sample rate
}

TEST_F(SdlAudioTest, ReplacingASoundWhileItPlaysIsSafe) {
    for (int i = 0; i < 8; ++i) audio->playEffect("Hum");
    audio->playMusic("Hum");
    audio->registerSound("Hum", tone(0.5f, 440, 44100));  // the old samples go while channels use them
    // Gives the mixer time to run on with the old samples gone, which is when a channel still
    // pointing at them would show.
    SDL_Delay(60);
    EXPECT_TRUE(audio->musicPlaying());  // the music picks up the new samples
    audio->playEffect("Hum");
    SDL_Delay(30);
}

TEST(SdlAudioDevice, NoDeviceMeansSilenceAndOneLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Logged log;
    auto backend = openSdlAudioOrSilence(log.sink());
    ASSERT_NE(dynamic_cast<SilentAudio*>(backend.get()), nullptr);
    // The silent backend still counts effects, so code that reads the counter works the same
    // without a device.
    backend->playEffect("Coin");
    EXPECT_EQ(backend->effectsPlayed(), 1u);
    EXPECT_EQ(log.lines, std::vector<std::string>{"No sound device; playing silently."});

    // A windowed platform on such a machine still starts, and plays silently.
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    // Software drawing, so that no GL driver is loaded for a window nobody sees.
    ScopedEnv render("SDL_RENDER_DRIVER", "software");
    ScopedEnv surface("SDL_FRAMEBUFFER_ACCELERATION", "0");
    Logged plog;
    PlatformOptions o;
    o.windowWidth = 90;
    o.windowHeight = 160;
    std::string error;
    auto p = createSdlPlatform(o, plog.sink(), &error);
    ASSERT_TRUE(p) << error;
    EXPECT_NE(dynamic_cast<SilentAudio*>(&p->audio()), nullptr);
    EXPECT_EQ(plog.count("No sound device; playing silently."), 1);
}

using vx::test::loudSamples;

TEST(SdlAudioDevice, ABeepReachesTheRecordedMix) {
    const std::string file = ::testing::TempDir() + "/vx_disk_mix.raw";
    // A mix left by an earlier run could meet the threshold by itself, so it is removed first.
    std::remove(file.c_str());
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv out("SDL_DISKAUDIOFILE", file);
    std::string error;
    auto audio = SdlAudio::open(nullptr, &error);
    if (!audio) GTEST_SKIP() << "the disk audio driver cannot open: " << error;
    audio->registerSound("Beep", tone(0.3f));
    // The beep is 0.3 s at 22050 Hz, 6615 samples before mixing, well above the 2000 loud ones
    // asked for. The wait below sleeps at most 100 times 50 ms, or 5 s.
    audio->playEffect("Beep");
    // The disk driver writes the mix out at playing speed; wait (boundedly) until the beep is there.
    for (int i = 0; i < 100 && loudSamples(file) < 2000; ++i) SDL_Delay(50);
    // The backend is destroyed before the final count, so the file is read after playback has
    // ended.
    audio.reset();
    EXPECT_GE(loudSamples(file), 2000u);
}

}  // namespace
}  // namespace eng
