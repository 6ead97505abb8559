// The sound settings and the sound system's rules, heard through the silent output's record: the switches
// and volumes survive a restart, the pool grows when every source is busy, the one hit sound stays alive
// while hits keep coming, and the music follows its switch and volume.
#include "presentation/sound_sys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "presentation/sound_manager.h"
#include "support/reopen.h"

namespace vx {
namespace {

class SoundTest : public ::testing::Test {
protected:
    // A new run on the same save.
    void restart() { test::reopen(s); }
    SoundManager& mgr() { return SoundManager::Instance(); }
    SoundSys& sys() { return SoundSys::Instance(); }
    const eng::SilentAudio& heard() { return SoundOutput::Instance().silent(); }
    void soundSwitch() {  // what the settings dialog's sound switch does
        mgr().SetBgMusicStatus();
        mgr().SetSoundEffectStatus();
        sys().refresh();
    }

    std::unique_ptr<GameSession> s = GameSession::forTests();
};

TEST_F(SoundTest, SwitchesAndVolumesSurviveARestart) {
    // With nothing stored, the three switches read as on and both volumes as full.
    EXPECT_TRUE(mgr().GetCurBgMusicState() && mgr().GetCurVoiceState() && mgr().GetCurVibrateState());
    EXPECT_EQ(mgr().GetMusicVolume(), 1.f);
    EXPECT_EQ(mgr().GetEffectVolume(), 1.f);
    mgr().SetBgMusicStatus();
    mgr().SetSoundEffectStatus();
    mgr().SetVibrateStatus();
    mgr().SetMusicVolume(0.35f);
    mgr().SetEffectVolume(0.8f);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(s->prefs().getInt(mgr().Key_BGMusicStatus, -1), 0);
    EXPECT_EQ(s->prefs().getInt(mgr().Key_SoundEffectStatus, -1), 0);
    EXPECT_EQ(s->prefs().getInt(mgr().Key_VibrateStatus, -1), 0);

    restart();
    EXPECT_FALSE(mgr().GetCurBgMusicState());
    EXPECT_FALSE(mgr().GetCurVoiceState());
    EXPECT_FALSE(mgr().GetCurVibrateState());
    EXPECT_FLOAT_EQ(mgr().GetMusicVolume(), 0.35f);
    EXPECT_FLOAT_EQ(mgr().GetEffectVolume(), 0.8f);

    // One flip turns the stored "off" back to on. The effects switch must still read off after the
    // restart, which shows that the switches are stored separately.
    mgr().SetVibrateStatus();  // back on, alone
    restart();
    EXPECT_TRUE(mgr().GetCurVibrateState());
    EXPECT_FALSE(mgr().GetCurVoiceState());
    EXPECT_EQ(s->prefs().getInt(mgr().Key_VibrateStatus, -1), 1);
}

TEST_F(SoundTest, StoredSwitchesAndVolumesReadSafely) {
    struct Case {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to plain function pointers.
        void (*store)(eng::PrefsStore&);
        bool musicOn;
        float musicVolume;
    };
    const Case cases[] = {
        {"nothing stored", [](eng::PrefsStore&) {}, true, 1.f},
        {"off and quiet",
         [](eng::PrefsStore& p) {
             p.setInt("Key_BGMusicStatus", 0);
             p.setFloat("Key_MusicVolume", 0.f);
         },
         false, 0.f},
        {"a switch the game never writes",
         [](eng::PrefsStore& p) {
             // A nonzero switch such as 7 reads as on, and a volume of 4 is cut to 1.
             p.setInt("Key_BGMusicStatus", 7);
             p.setFloat("Key_MusicVolume", 4.f);
         },
         true, 1.f},
        {"words",
         [](eng::PrefsStore& p) {
             // Text under a key that should hold a number reads as if nothing were stored: on, and
             // full volume.
             p.setString("Key_BGMusicStatus", "off");
             p.setString("Key_MusicVolume", "loud");
         },
         true, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.reset();
        s = GameSession::forTests();
        // The values go into the store before the manager is first asked in this session, so the
        // reads below meet them as a stored save.
        c.store(s->prefs());
        EXPECT_EQ(mgr().GetCurBgMusicState(), c.musicOn);
        EXPECT_EQ(mgr().GetMusicVolume(), c.musicVolume);
    }
}

TEST_F(SoundTest, VolumesStayBetweenSilentAndFull) {
    mgr().SetEffectVolume(1.7f);
    EXPECT_EQ(mgr().GetEffectVolume(), 1.f);
    mgr().SetEffectVolume(-0.2f);
    EXPECT_EQ(mgr().GetEffectVolume(), 0.f);
    mgr().SetEffectVolume(0.5f);
    // NaN compares false with both bounds, so a plain clamp would let it through. The setter has
    // to ignore it, leaving 0.5 both in the manager and in the save.
    mgr().SetEffectVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mgr().GetEffectVolume(), 0.5f);
    EXPECT_EQ(s->prefs().getFloat(SoundManager::Key_EffectVolume, -1), 0.5f);
}

TEST_F(SoundTest, EveryTypeHasItsOwnSoundAndTheEffectsVolumeScalesIt) {
    for (int i = 0; i < kSoundTypeCount; ++i) {
        const auto type = static_cast<SoundType>(i);
        SCOPED_TRACE(std::string(soundName(type)));
        // The name is looked up from the type and the type from the name, so two types sharing a
        // name would fail here. The ASSERT also keeps back from being read when the lookup did not
        // set it.
        SoundType back;
        ASSERT_TRUE(soundTypeOf(soundName(type), back));
        EXPECT_EQ(back, type);
        // The clips are indexed by the enum's value, so their order must match SoundType.
        const AudioClipStruct& clip = sys().clips[static_cast<size_t>(i)];
        EXPECT_EQ(clip.clip, soundName(type));
        EXPECT_GT(clip.seconds, 0.f);
    }
    mgr().SetEffectVolume(0.5f);
    // With the effects volume at 0.5, the record must show 0.5 as the volume the effect was played
    // at.
    sys().PlaySoundByType(SoundType::Merge, 1, 1, 0);
    EXPECT_EQ(heard().last, "Merge");
    EXPECT_FLOAT_EQ(heard().lastVolume, 0.5f);

    // A value outside the table plays nothing.
    const uint64_t before = heard().effectsPlayed();
    sys().PlaySoundByType(static_cast<SoundType>(40), 1, 1, 0);
    EXPECT_EQ(heard().effectsPlayed(), before);
}

TEST_F(SoundTest, EffectsStartedTogetherGrowThePoolWhichThenStays) {
    // The pool is cut to one source: "die" takes it, and the next two effects find every source
    // busy and add one each, giving three.
    sys().listAudioSource.resize(1);
    sys().PlaySoundByType(SoundType::die);
    sys().PlaySoundByType(SoundType::broken_3);
    sys().PlaySoundByType(SoundType::GetGold);
    ASSERT_EQ(sys().listAudioSource.size(), 3u);
    EXPECT_EQ(sys().listAudioSource[0].clip, "die");
    EXPECT_EQ(sys().listAudioSource[2].clip, "GetGold");
    EXPECT_EQ(heard().effectsPlayed(), 3u);

    s->advance(1.0);  // all three have ended: the first free source is taken again
    sys().PlaySoundByType(SoundType::Merge);
    EXPECT_EQ(sys().listAudioSource.size(), 3u);
    // Only source 0 changes its clip. Source 1 still names "broken_3" although that sound has
    // ended, so a clip name does not mean that a source is busy.
    EXPECT_EQ(sys().listAudioSource[0].clip, "Merge");
    EXPECT_EQ(sys().listAudioSource[1].clip, "broken_3");
}

TEST_F(SoundTest, SoundOffSilencesEffectsMusicAndHitsButNotVibration) {
    // The music starts while sound is on, so the switch has something to silence and later to
    // bring back.
    sys().PlayBGMusic(BgMusicType::play, 1, 1);
    EXPECT_EQ(heard().music, std::string(sound::kBattleMusic));
    soundSwitch();
    EXPECT_FALSE(mgr().GetCurBgMusicState());
    EXPECT_FALSE(sys()._BG->activeSelf());
    EXPECT_FALSE(sys()._hitObject->activeSelf());
    EXPECT_TRUE(heard().music.empty());

    // The system's own counter is compared before and after, while the output's record must show
    // no effect and no loop at all.
    const uint64_t before = sys().played();
    sys().PlaySoundByType(SoundType::Merge);
    sys().PlaySoundHit();
    EXPECT_EQ(sys().played(), before);
    EXPECT_EQ(heard().effectsPlayed(), 0u);
    EXPECT_TRUE(heard().loops.empty());
    // Vibration has its own switch, which soundSwitch() does not touch.
    EXPECT_TRUE(mgr().GetCurVibrateState());

    soundSwitch();  // on again: the battle's music comes back
    EXPECT_EQ(heard().music, std::string(sound::kBattleMusic));
    EXPECT_TRUE(sys()._BG->activeSelf());
}

TEST_F(SoundTest, TheHitSoundLastsWhileHitsKeepComingAndStopsAFifthOfASecondAfter) {
    const std::string hit(sound::kHitLoop);
    sys().PlaySoundHit();
    EXPECT_EQ(heard().loops.count(hit), 1u);
    // Hits come on even frames, 2/60 or about 0.033 seconds apart, well within the fifth of a
    // second that keeps the loop alive.
    for (int i = 0; i < 60; ++i) {  // a second of hits, one every other frame
        s->advance(1.0 / 60);
        if (i % 2 == 0) sys().PlaySoundHit();
    }
    EXPECT_TRUE(sys().isContinuously);
    EXPECT_EQ(heard().loops.count(hit), 1u);
    EXPECT_EQ(heard().effectsPlayed(), 0u);  // hits are no one-shot effects
    // The last hit was at i = 58 and one more frame followed, so this step ends about 0.167
    // seconds after it, still inside the 0.2. The next 0.1 brings it to about 0.267, and the loop
    // must be gone.
    s->advance(0.15);
    EXPECT_EQ(heard().loops.count(hit), 1u);
    s->advance(0.1);
    EXPECT_FALSE(sys().isContinuously);
    EXPECT_EQ(heard().loops.count(hit), 0u);
}

TEST_F(SoundTest, StoppedMusicPlaysOnUnheardAndFollowsTheMusicVolume) {
    mgr().SetMusicVolume(0.5f);
    sys().PlayBGMusic(BgMusicType::play, 1, 1);
    EXPECT_FLOAT_EQ(heard().musicVolume, 0.5f);
    mgr().SetMusicVolume(0.25f);
    // This passes the changed setting on to music that is already playing, without starting the
    // track again.
    sys().applyVolumes();
    EXPECT_FLOAT_EQ(heard().musicVolume, 0.25f);
    // Stopping sets the heard volume to 0 but keeps the track, so the name is still on record.
    sys().StopBGMusic();
    EXPECT_EQ(heard().music, std::string(sound::kBattleMusic));
    EXPECT_EQ(heard().musicVolume, 0.f);
    sys().PlayBGMusic(BgMusicType::main, 1, 1);  // the main screen has no music of its own
    EXPECT_TRUE(heard().music.empty());
}

TEST_F(SoundTest, SoundPausesWithTheGame) {
    sys().PlayBGMusic(BgMusicType::play, 1, 1);
    // The pause is announced through the world and not to the sound system directly, so this also
    // covers the connection between the two.
    s->world().notifyPause(true);
    EXPECT_TRUE(heard().paused);
    s->world().notifyPause(false);
    EXPECT_FALSE(heard().paused);
}

}  // namespace
}  // namespace vx
