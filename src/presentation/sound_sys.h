#pragma once
// Sound effects by identifier. The effects themselves (synthesised by our code) and the settings switches
// come with the sound work; until then every request is counted and plays nothing.
#include <cstdint>

#include "core/game_session.h"

namespace vx {

enum class SoundType {
    OpenAirBox = 0, Merge = 1, UnLock = 2, GetGold = 3, GetJewel = 4, BuyPlane = 5, die = 6, hit = 7,
    broken_1 = 8, broken_2 = 9, broken_3 = 10, broken_4 = 11, broken_5 = 12, broken_6 = 13, eatBuff = 14,
    PowerShellBroken = 15, LaserBroken = 16, SplitShellBroken = 17, RotateShellBroken = 18,
    DoubleFireBroken = 19, Warning = 20, DrawCard = 21, OpenAwardBox = 22
};

class SoundSys : public Manager {
public:
    static SoundSys& Instance() { return GameSession::current().manager<SoundSys>(); }
    void PlaySoundByType(SoundType type, float volume = 1.f, float pitch = 1.f, float blend = 0.f) {
        (void)volume, (void)pitch, (void)blend;
        ++played_;
        last_ = type;
    }
    uint64_t played() const { return played_; }
    SoundType last() const { return last_; }

private:
    uint64_t played_ = 0;
    SoundType last_ = SoundType::OpenAirBox;
};

}  // namespace vx
