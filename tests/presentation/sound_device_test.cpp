// A sound the game asks for really reaches the device: through SDL's disk driver, which records the mix
// to a file, an effect is heard, and with the sound switched off nothing is.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/audio/sdl_audio.h"
#include "presentation/sound_manager.h"
#include "presentation/sound_sys.h"
#include "support/recorded_audio.h"

namespace vx {
namespace {

using test::loudSamples;

TEST(SoundDevice, AnEffectIsHeardInTheRecordedMixAndNothingWhileSoundIsOff) {
    // One file per process: two suites running at once (two checkouts) must not record into each other.
    const std::string file = ::testing::TempDir() + "/vx_game_mix_" + std::to_string(getpid()) + ".raw";
    std::remove(file.c_str());
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    std::string error;
    auto audio = eng::SdlAudio::open(nullptr, &error);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!audio) GTEST_SKIP() << "the disk audio driver cannot open: " << error;

    auto s = GameSession::forTests();
    {
        SoundOutputScope out(*s, *audio, "");
        EXPECT_EQ(out.load().generated, static_cast<int>(sound::gameSounds().size()));
        SoundManager::Instance().SetBgMusicStatus();
        SoundManager::Instance().SetSoundEffectStatus();
        SoundSys::Instance().refresh();
        SoundSys::Instance().PlaySoundByType(SoundType::Merge);
        SDL_Delay(400);
        EXPECT_EQ(loudSamples(file), 0u);

        SoundManager::Instance().SetBgMusicStatus();
        SoundManager::Instance().SetSoundEffectStatus();
        SoundSys::Instance().refresh();
        SoundSys::Instance().PlaySoundByType(SoundType::Merge);
        // The disk driver writes at playing speed; wait (boundedly) until the chime is there.
        for (int i = 0; i < 100 && loudSamples(file) < 2000; ++i) SDL_Delay(50);
    }
    audio.reset();
    EXPECT_GE(loudSamples(file), 2000u);
    std::remove(file.c_str());
}

}  // namespace
}  // namespace vx
