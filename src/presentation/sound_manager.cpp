#include "presentation/sound_manager.h"

#include <algorithm>
#include <cmath>

#include "core/game_session.h"
#include "core/save_ranges.h"

namespace vx {

SoundManager& SoundManager::Instance() { return GameSession::current().manager<SoundManager>(); }

SoundManager::SoundManager()
    : Key_BGMusicStatus("Key_BGMusicStatus"),
      Key_SoundEffectStatus("Key_SoundEffectStatus"),
      Key_VibrateStatus("Key_VibrateStatus") {
    InitData();
}

void SoundManager::InitData() {
    const eng::PrefsStore& p = GameSession::current().prefs();
    isBgMusicOpen = readStoredInt(p, Key_BGMusicStatus, 1) != 0;
    isSoundEffectOpen = readStoredInt(p, Key_SoundEffectStatus, 1) != 0;
    isVibrateOpen = readStoredInt(p, Key_VibrateStatus, 1) != 0;
    isBatterySaverOn = readStoredInt(p, Key_BatterySaverStatus, 1) != 0;
    musicVolume_ = readStoredFloat(p, Key_MusicVolume, 1.f);
    effectVolume_ = readStoredFloat(p, Key_EffectVolume, 1.f);
}

void SoundManager::save(std::string_view key, bool on) {
    GameSession::current().prefs().setInt(key, on ? 1 : 0);
}

void SoundManager::SetBgMusicStatus() {
    isBgMusicOpen = !isBgMusicOpen;
    save(Key_BGMusicStatus, isBgMusicOpen);
}

void SoundManager::SetSoundEffectStatus() {
    isSoundEffectOpen = !isSoundEffectOpen;
    save(Key_SoundEffectStatus, isSoundEffectOpen);
}

void SoundManager::SetBatterySaverStatus() {
    isBatterySaverOn = !isBatterySaverOn;
    save(Key_BatterySaverStatus, isBatterySaverOn);
}

void SoundManager::SetVibrateStatus() {
    isVibrateOpen = !isVibrateOpen;
    save(Key_VibrateStatus, isVibrateOpen);
}

namespace {

bool setVolume(float& field, std::string_view key, float v) {
    // std::clamp lets a NaN through and NaN equals nothing, so without this test it would be
    // stored.
    if (std::isnan(v)) {
        Debugger::LogError(std::string(key) + ": a volume that is no number is ignored");
        return false;
    }
    v = std::clamp(v, 0.f, 1.f);
    // Compared after clamping: 1.5 on a volume already at 1 ends here, and nothing is written.
    if (v == field) return false;
    field = v;
    GameSession::current().prefs().setFloat(key, v);
    return true;
}

}  // namespace

void SoundManager::SetMusicVolume(float v) { setVolume(musicVolume_, Key_MusicVolume, v); }

void SoundManager::SetEffectVolume(float v) { setVolume(effectVolume_, Key_EffectVolume, v); }

}  // namespace vx
