#pragma once
// Sound effects by identifier, the looping hit sound and the music. `SoundSys` lives on a scene object of
// its own, "SoundSys", kept across scene changes. It keeps the game's own account of its sources (which
// is busy, with what, until when), so the rules hold and can be checked without a sound card; the sound
// itself goes to the output the game was started with (silence in tests).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/game_session.h"
#include "engine/audio/audio.h"
#include "presentation/sound/game_sounds.h"

namespace vx {

enum class SoundType {
    OpenAirBox = 0,
    Merge = 1,
    UnLock = 2,
    GetGold = 3,
    GetJewel = 4,
    BuyPlane = 5,
    die = 6,
    hit = 7,
    broken_1 = 8,
    broken_2 = 9,
    broken_3 = 10,
    broken_4 = 11,
    broken_5 = 12,
    broken_6 = 13,
    eatBuff = 14,
    PowerShellBroken = 15,
    LaserBroken = 16,
    SplitShellBroken = 17,
    RotateShellBroken = 18,
    DoubleFireBroken = 19,
    Warning = 20,
    DrawCard = 21,
    OpenAwardBox = 22,
    Click = 23  // every button the player taps
};
inline constexpr int kSoundTypeCount = 24;

enum class BgMusicType { main = 0, play = 1 };

// The sound a `SoundType` plays, by its name; empty for a value outside the table.
std::string_view soundName(SoundType type);
// The `SoundType` of a battle sound's name ("broken_3"); false for a name that is none.
bool soundTypeOf(std::string_view name, SoundType& out);

struct AudioClipStruct {
    std::string clip;  // the sound's name; empty plays nothing
    float volume = 1.f;
    float blend = 0.f;    // spatial blend; every sound of the game is flat (0)
    float seconds = 0.f;  // how long one playing keeps a source busy
};

// One effect source of the pool: what it last played and until when it is busy.
struct AudioSource {
    std::string clip;
    float volume = 1.f, pitch = 1.f, spatialBlend = 0.f;
    double busyUntil = 0;  // unscaled seconds
    bool isPlaying(double now) const { return now < busyUntil; }
};

// Where the game's sounds are heard: the device the game opened, or silence (tests, headless runs).
class SoundOutput : public Manager {
public:
    static SoundOutput& Instance();
    eng::AudioBackend& backend() { return backend_ ? *backend_ : silent_; }
    // The silent stand-in's record (what it was asked to play), while no device is attached.
    const eng::SilentAudio& silent() const { return silent_; }

private:
    friend class SoundOutputScope;
    eng::AudioBackend* backend_ = nullptr;
    eng::SilentAudio silent_;
};

// While alive, the session's sounds go to `backend`, every sound made (or read from `cacheDir`) at once.
class SoundOutputScope {
public:
    SoundOutputScope(GameSession& session, eng::AudioBackend& backend, const std::string& cacheDir);
    ~SoundOutputScope();
    SoundOutputScope(const SoundOutputScope&) = delete;
    SoundOutputScope& operator=(const SoundOutputScope&) = delete;
    const sound::SoundLoad& load() const { return load_; }

private:
    GameSession& session_;
    sound::SoundLoad load_;
};

class SoundSys final : public Published<SoundSys> {
public:
    // Made with its object the first time it is asked for.
    static SoundSys& Instance();
    static constexpr int kStartSources = 4;

    std::array<AudioClipStruct, kSoundTypeCount> clips;  // by `SoundType`
    AudioClipStruct mainbgm, playbgm;
    AudioSource _bgAudioSource;       // loops
    eng::SceneObject* _BG = nullptr;  // active exactly while music is on
    AudioSource _hitAudioSource;
    bool hitSourceEnabled = false;
    eng::SceneObject* _hitObject = nullptr;  // carries the hit source; active while music is on
    std::vector<AudioSource> listAudioSource;
    bool isOppenState = true;
    bool isContinuously = false;
    float intervals = 0.2f;
    float intervalsCd = 0.2f;

    void PlaySoundByType(SoundType type, float volume = 1.f, float pitch = 1.f, float blend = 0.f);
    void PlaySound(const AudioClipStruct& clip, float volume, float pitch, float blend);
    void PlaySoundHit();
    void PlayBGMusic(BgMusicType type, float volume = 1.f, float pitch = 1.f);
    void StopBGMusic();
    void refresh();
    // The settings' volumes moved: the music and the hit sound follow at once.
    void applyVolumes();

    // Effects started (a request while effects are off starts none), and the last one's type.
    uint64_t played() const { return played_; }
    SoundType last() const { return last_; }

    void awake() override;
    void onEnable() override { refresh(); }
    void update() override;
    void onApplicationPause(bool paused) override;
    void onDestroy() override;

private:
    double now() const;
    void applyMusic();
    void applyHit();

    uint64_t played_ = 0;
    SoundType last_ = SoundType::OpenAirBox;
};

}  // namespace vx
