#pragma once
// The battle's music: a loop of twelve four-bar sections in A minor (drums, bass, pad, arpeggio and a
// lead whose phrases change from section to section), so that ten minutes of fighting hear it a few times
// round rather than a short figure over and over.
namespace vx::sound {

class Track;

inline constexpr float kMusicBpm = 126.f;
inline constexpr int kMusicBars = 48;
inline constexpr int kMusicRate = 22050;
inline constexpr float kMusicSeconds = kMusicBars * 4 * 60.f / kMusicBpm;

void composeBattleMusic(Track& t);

}  // namespace vx::sound
