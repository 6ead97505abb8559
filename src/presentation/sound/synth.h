#pragma once
// A small synthesiser for the game's own sounds: notes (table sine, triangle, square, saw, FM bells) and
// noise bursts, each under an envelope, summed into a mono track and levelled to a peak below full scale
// so that nothing clips even when several effects overlap.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/audio.h"

namespace vx::sound {

inline constexpr int kEffectRate = 44100;

// Attack to full, then an exponential fall towards `sustain` (time constant `decay`) while the note is
// held, then a straight release to silence.
struct Envelope {
    float attack = 0.004f;
    float decay = 0.12f;
    float sustain = 0.f;
    float release = 0.04f;
};

enum class Wave : uint8_t { Sine, Triangle, Square, Saw };

struct Note {
    float at = 0;         // seconds into the track
    float length = 0.1f;  // held this long, then released
    float freq = 440;
    float freqEnd = 0;  // a glide to this pitch over the held length; 0 keeps the pitch
    float amp = 0.5f;
    Wave wave = Wave::Sine;
    Envelope env;
    float vibratoHz = 0, vibratoSemis = 0;
    // A sine modulator at freq x fmRatio whose depth falls with the envelope: bells, coins, glass.
    float fmRatio = 0, fmIndex = 0;
    float lowpass = 0;  // one-pole cut-off in Hz; 0 leaves the wave as it is
};

struct Noise {
    float at = 0;
    float length = 0.05f;
    float amp = 0.5f;
    Envelope env;
    float lowpass = 0, lowpassEnd = 0;  // a swept band: cut-off glides from lowpass to lowpassEnd
    float highpass = 0;
};

class Track {
public:
    // `wrap`: what rings past the end comes back in at the start (music that loops without a seam).
    explicit Track(float seconds, int rate = kEffectRate, bool wrap = false);
    int rate() const { return rate_; }
    size_t size() const { return s_.size(); }
    void add(const Note& n);
    void add(const Noise& n, uint32_t seed);
    // Levelled so that the loudest sample reaches `peak` of full scale; silence stays silence.
    eng::Pcm toPcm(float peak) const;
    const std::vector<float>& samples() const { return s_; }

private:
    using NoteKey = std::array<float, 13>;
    using NoiseKey = std::array<float, 10>;
    void mix(const std::vector<float>& v, float at, float amp);
    void put(size_t i, float v) {
        if (i >= s_.size()) {
            if (!wrap_) return;
            i %= s_.size();
        }
        s_[i] += v;
    }
    int rate_;
    bool wrap_;
    std::vector<float> s_;
    std::map<NoteKey, std::vector<float>> notes_;
    std::map<NoiseKey, std::vector<float>> noises_;
};

float midiHz(float midi);

}  // namespace vx::sound
