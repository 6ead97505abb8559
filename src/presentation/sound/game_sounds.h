#pragma once
// The game's sounds, each made by our own synthesiser: one entry per effect (named as its `SoundType`),
// the looping hit texture and the battle music. They are made the first time the game runs a build and
// kept in the cache folder beside the painted pictures, so later starts read them.
#include <span>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"

namespace vx::sound {

class Track;

struct SoundDef {
    std::string_view name;
    float seconds;
    float peak;  // the loudest sample, as a share of full scale (the mix keeps headroom)
    int rate;
    bool loop;  // music and the hit texture: rendered to join their own start without a seam
    void (*compose)(Track&);
};

inline constexpr std::string_view kHitLoop = "hit";
inline constexpr std::string_view kBattleMusic = "BattleMusic";

std::span<const SoundDef> gameSounds();
const SoundDef* findSound(std::string_view name);
eng::Pcm render(const SoundDef& def);

struct SoundLoad {
    int generated = 0;
    int cached = 0;
};
// Hands every sound to `out`: read from `cacheDir` when a whole copy is there, else made and written
// there (an empty folder name, or one that cannot be written, only costs the making).
SoundLoad loadGameSounds(eng::AudioBackend& out, const std::string& cacheDir);

}  // namespace vx::sound
