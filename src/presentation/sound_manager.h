#pragma once
// The player's sound and device settings: music, effects and vibration on or off (the settings dialog's
// one sound switch flips music and effects together), the music and effects volumes, and the battery
// saver (a quiet main screen drawn at half the display's rate). Each is read from the save when the
// manager is first used and written the moment it changes.
#include <string>
#include <string_view>

#include "core/manager.h"

namespace vx {

class SoundManager : public Manager {
public:
    static SoundManager& Instance();

    SoundManager();

    std::string Key_BGMusicStatus, Key_SoundEffectStatus, Key_VibrateStatus;
    // The volumes sit beside the switches; a switch that is off silences its sounds whatever the volume.
    static constexpr std::string_view Key_MusicVolume = "Key_MusicVolume";
    static constexpr std::string_view Key_EffectVolume = "Key_EffectVolume";
    static constexpr std::string_view Key_BatterySaverStatus = "Key_BatterySaverStatus";

    bool GetCurBgMusicState() const { return isBgMusicOpen; }
    bool GetCurVoiceState() const { return isSoundEffectOpen; }
    bool GetCurVibrateState() const { return isVibrateOpen; }
    bool GetBgMusicStatus() const { return isBgMusicOpen; }
    bool GetSoundEffectStatus() const { return isSoundEffectOpen; }
    bool GetVibrateStatus() const { return isVibrateOpen; }

    // Each flips its state and saves it as 1 or 0.
    void SetBgMusicStatus();
    void SetSoundEffectStatus();
    void SetVibrateStatus();
    // On by default: the main screen, when nothing moves under the finger, needs no more than 30 frames.
    bool GetBatterySaverStatus() const { return isBatterySaverOn; }
    void SetBatterySaverStatus();

    // 0 (silent) to 1 (full); a value outside is brought inside, one that is no number is refused.
    float GetMusicVolume() const { return musicVolume_; }
    float GetEffectVolume() const { return effectVolume_; }
    void SetMusicVolume(float v);
    void SetEffectVolume(float v);

    // Reads the saved states (absent: on; any non-zero value: on) and volumes (absent: full).
    void InitData();

    bool isBgMusicOpen = true;
    bool isSoundEffectOpen = true;
    bool isVibrateOpen = true;
    bool isBatterySaverOn = true;

private:
    void save(std::string_view key, bool on);
    float musicVolume_ = 1.f, effectVolume_ = 1.f;
};

}  // namespace vx
