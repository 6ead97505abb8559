#include "presentation/sound_sys.h"

#include "core/game_session.h"
#include "engine/scene/world.h"
#include "presentation/sound_manager.h"

namespace vx {

SoundOutput& SoundOutput::Instance() { return GameSession::current().manager<SoundOutput>(); }

namespace {

constexpr std::string_view kNames[kSoundTypeCount] = {"OpenAirBox",
                                                      "Merge",
                                                      "UnLock",
                                                      "GetGold",
                                                      "GetJewel",
                                                      "BuyPlane",
                                                      "die",
                                                      "hit",
                                                      "broken_1",
                                                      "broken_2",
                                                      "broken_3",
                                                      "broken_4",
                                                      "broken_5",
                                                      "broken_6",
                                                      "eatBuff",
                                                      "PowerShellBroken",
                                                      "LaserBroken",
                                                      "SplitShellBroken",
                                                      "RotateShellBroken",
                                                      "DoubleFireBroken",
                                                      "Warning",
                                                      "DrawCard",
                                                      "OpenAwardBox",
                                                      "Click"};

// An unknown name gives an empty clip of 0 seconds, which plays nothing.
AudioClipStruct clipOf(std::string_view name) {
    AudioClipStruct c;
    if (const sound::SoundDef* def = sound::findSound(name)) {
        c.clip = std::string(name);
        c.seconds = def->seconds;
    }
    return c;
}

eng::AudioBackend& out() { return SoundOutput::Instance().backend(); }

}  // namespace

std::string_view soundName(SoundType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kSoundTypeCount ? kNames[i] : std::string_view();
}

bool soundTypeOf(std::string_view name, SoundType& type) {
    for (int i = 0; i < kSoundTypeCount; ++i)
        if (kNames[i] == name) {
            type = static_cast<SoundType>(i);
            return true;
        }
    return false;
}

// ---- Output ----

SoundOutputScope::SoundOutputScope(GameSession& session, eng::AudioBackend& backend,
                                   const std::string& cacheDir)
    : session_(session) {
    // Silence needs no sounds made.
    if (!dynamic_cast<eng::SilentAudio*>(&backend)) load_ = sound::loadGameSounds(backend, cacheDir);
    // Attached after the loading, so that refresh below does not ask for music before the load has
    // run.
    session_.manager<SoundOutput>().backend_ = &backend;
    // Whatever was asked for before the device was there (the music of a battle already on) is heard now.
    if (SoundSys* s = session_.published<SoundSys>()) s->refresh();
}

SoundOutputScope::~SoundOutputScope() {
    SoundOutput& o = session_.manager<SoundOutput>();
    if (o.backend_) {
        o.backend_->stopMusic();
        o.backend_->stopLoop(std::string(sound::kHitLoop));
    }
    o.backend_ = nullptr;
}

// ---- SoundSys ----

SoundSys& SoundSys::Instance() {
    GameSession& s = GameSession::current();
    if (SoundSys* sys = s.published<SoundSys>()) return *sys;
    eng::SceneObject& o = s.world().create("SoundSys", &s.world().persistent());
    // Both children must exist before the component is added, as awake finds them by name and
    // keeps the pointers.
    o.createChild("BG");
    o.createChild("HitSource");
    return o.add<SoundSys>();
}

void SoundSys::awake() {
    Published<SoundSys>::awake();
    for (int i = 0; i < kSoundTypeCount; ++i) clips[static_cast<size_t>(i)] = clipOf(kNames[i]);
    playbgm = clipOf(sound::kBattleMusic);
    mainbgm = AudioClipStruct{};  // the main screen plays no music of its own
    _hitAudioSource.clip = std::string(sound::kHitLoop);
    _BG = owner().find("BG");
    _hitObject = owner().find("HitSource");
    listAudioSource.resize(kStartSources);
}

double SoundSys::now() const { return time().unscaledTime(); }

void SoundSys::PlaySoundByType(SoundType type, float volume, float pitch, float blend) {
    (void)volume, (void)blend;  // each sound's own volume and blend are the ones that count
    if (!isOppenState) return;
    const int i = static_cast<int>(type);
    // A value outside the table still goes through PlaySound with an empty clip: it counts in
    // played_ but leaves last_ alone and makes no sound.
    if (i < 0 || i >= kSoundTypeCount) {
        PlaySound(AudioClipStruct{}, volume, pitch, blend);
        return;
    }
    const AudioClipStruct& c = clips[static_cast<size_t>(i)];
    last_ = type;
    PlaySound(c, c.volume, pitch, c.blend);
}

// Takes the first free source, so the pool grows only when sounds overlap: a fifth sound during
// four others adds one. A clip of 1.2 s at pitch 2 keeps its source busy for 0.6 s; a pitch of
// 0.01 or less counts as 1, which avoids a division by zero.
void SoundSys::PlaySound(const AudioClipStruct& clip, float volume, float pitch, float blend) {
    if (!isOppenState) return;
    const double t = now();
    AudioSource* src = nullptr;
    for (AudioSource& s : listAudioSource)
        if (!s.isPlaying(t)) {
            src = &s;
            break;
        }
    if (!src) src = &listAudioSource.emplace_back();  // every source busy: one more, for good
    src->clip = clip.clip;
    src->volume = volume;
    src->pitch = pitch;
    src->spatialBlend = blend;
    // A missing clip leaves the chosen source silent and free.
    src->busyUntil = clip.clip.empty() ? t : t + clip.seconds / (pitch > 0.01f ? pitch : 1.f);
    ++played_;
    if (!clip.clip.empty()) out().playEffect(clip.clip, volume * SoundManager::Instance().GetEffectVolume());
}

// The first hit starts the loop; further ones just wind the countdown back to intervalsCd. With
// 0.2 s, hits at 0 and 0.15 s sound as one loop until about 0.35 s, when update switches it off.
void SoundSys::PlaySoundHit() {
    if (!isContinuously) {
        hitSourceEnabled = true;
        applyHit();
    }
    isContinuously = true;
    intervals = intervalsCd;
}

void SoundSys::update() {
    if (!isContinuously) return;
    intervals -= time().deltaTime();
    if (intervals <= 0) {
        isContinuously = false;
        hitSourceEnabled = false;
        applyHit();
    }
}

// play and main bring their own clip and volume; the volume argument counts only for another
// value, whose clip is empty. An empty clip, such as mainbgm's, makes applyMusic stop the music.
void SoundSys::PlayBGMusic(BgMusicType type, float volume, float pitch) {
    AudioClipStruct c;
    if (type == BgMusicType::play)
        c = playbgm;
    else if (type == BgMusicType::main)
        c = mainbgm;
    else
        c.volume = volume;
    _bgAudioSource.clip = c.clip;
    _bgAudioSource.volume = c.volume;
    _bgAudioSource.pitch = pitch;
    applyMusic();
}

void SoundSys::StopBGMusic() {
    // The track goes on unheard, so the next battle's music takes up where it was.
    _bgAudioSource.volume = 0;
    // The clip is kept, so while music is on this asks for the same track at volume 0, not for a
    // stop.
    applyMusic();
}

void SoundSys::refresh() {
    SoundManager& m = SoundManager::Instance();
    isOppenState = m.GetCurVoiceState();
    // The active states are set first, since applyMusic and applyHit read them. Both objects
    // follow the music switch.
    if (_BG) _BG->setActive(m.GetCurBgMusicState());
    if (_hitObject) _hitObject->setActive(m.GetCurBgMusicState());
    applyMusic();
    applyHit();
}

void SoundSys::applyVolumes() {
    applyMusic();
    applyHit();
}

void SoundSys::applyMusic() {
    eng::AudioBackend& o = out();
    if (_BG && _BG->activeSelf() && !_bgAudioSource.clip.empty())
        o.playMusic(_bgAudioSource.clip, _bgAudioSource.volume * SoundManager::Instance().GetMusicVolume());
    else
        o.stopMusic();
}

void SoundSys::applyHit() {
    eng::AudioBackend& o = out();
    if (hitSourceEnabled && _hitObject && _hitObject->activeSelf())
        o.playLoop(_hitAudioSource.clip, _hitAudioSource.volume * SoundManager::Instance().GetEffectVolume());
    else
        o.stopLoop(_hitAudioSource.clip);
}

void SoundSys::onApplicationPause(bool paused) { out().setPaused(paused); }

void SoundSys::onDestroy() {
    // out() goes through the current session, so the stops are skipped once there is none.
    if (GameSession::hasCurrent()) {
        out().stopMusic();
        out().stopLoop(_hitAudioSource.clip);
    }
    Published<SoundSys>::onDestroy();
}

}  // namespace vx
