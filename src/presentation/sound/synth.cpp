/*
 * Renders note and noise descriptions to float samples and sums them into a mono track. Track::add
 * looks a rendering up by the parameters that shape it, makes it at full amplitude on a miss, and
 * hands it to mix, which applies start time and loudness. Tones and noise share the envelope
 * stepper and the filter coefficient, and phases are counted in turns, not radians. toPcm takes
 * its gain from the loudest sample summed so far, so add everything before calling it.
 */
#include "presentation/sound/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vx::sound {

namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr int kTable = 4096;

// A sine table read with linear steps: a few times cheaper than std::sin, and exact enough for the ear.
const std::array<float, kTable + 1>& sineTable() {
    static const auto table = [] {
        // Entry 4096 closes the turn, so that sineOf has a right-hand neighbour to read at step
        // 4095.
        std::array<float, kTable + 1> t{};
        for (int i = 0; i <= kTable; ++i) t[i] = std::sin(kTwoPi * static_cast<float>(i) / kTable);
        return t;
    }();
    return table;
}

// The fraction of a phase in turns, for any sign.
inline float frac(float turns) {
    // The cast cuts towards zero, so -0.25 stays -0.25 here and the next line lifts it to 0.75.
    const float f = turns - static_cast<float>(static_cast<int>(turns));
    return f < 0 ? f + 1 : f;
}

// Sine of a phase already reduced to [0, 1).
inline float sineOf(const std::array<float, kTable + 1>& t, float f) {
    const float x = f * kTable;
    const int i = static_cast<int>(x);
    return t[i] + (t[i + 1] - t[i]) * (x - static_cast<float>(i));
}

// The triangle climbs from -1 at f = 0 to 1 at 0.5 and falls back. Only the sine starts at zero,
// so the other shapes need an attack above 0 to begin without a jump.
inline float wave(Wave w, const std::array<float, kTable + 1>& t, float turns) {
    const float f = frac(turns);
    switch (w) {
        case Wave::Sine:
            return sineOf(t, f);
        case Wave::Triangle:
            return f < 0.5f ? 4 * f - 1 : 3 - 4 * f;
        case Wave::Square:
            return f < 0.5f ? 0.8f : -0.8f;
        case Wave::Saw:
            return 2 * f - 1;
    }
    return 0;
}

// The envelope stepped one sample at a time (an exponential fall costs one multiply a sample).
class EnvelopeWalk {
public:
    EnvelopeWalk(const Envelope& e, float length, float dt)
        : e_(e), length_(length), dt_(dt), fall_(e.decay > 0 ? std::exp(-dt / e.decay) : 0.f) {}
    // Call it once per output sample, as each call moves the clock on by dt. The release falls
    // from held_, the last level reached: a note of 0.002 s with an attack of 0.004 s fades from
    // about half, not from full.
    float next() {
        const float t = t_;
        t_ += dt_;
        if (t < length_) {
            if (t < e_.attack) return held_ = t / e_.attack;
            held_ = e_.sustain + (1 - e_.sustain) * d_;
            // d_ starts to shrink only after the attack; with no decay, fall_ is 0 and the level
            // drops to sustain after one sample.
            d_ *= fall_;
            return held_;
        }
        if (e_.release <= 0) return 0.f;
        const float r = 1 - (t - length_) / e_.release;
        return r > 0 ? held_ * r : 0.f;
    }

private:
    Envelope e_;
    float length_, dt_, fall_;
    float t_ = 0, d_ = 1, held_ = 0;
};

// The share of the gap to its input that the filter closes per sample: 1000 Hz at 44100 gives
// about 0.13.
inline float onePole(float cutoff, int rate) {
    if (cutoff <= 0) return 1;
    return 1 - std::exp(-kTwoPi * cutoff / static_cast<float>(rate));
}

}  // namespace

float midiHz(float midi) { return 440.f * std::pow(2.f, (midi - 69.f) / 12.f); }

Track::Track(float seconds, int rate, bool wrap)
    : rate_(rate),
      wrap_(wrap),
      s_(static_cast<size_t>(std::max(0.f, seconds) * static_cast<float>(rate)), 0.f) {}

namespace {

// A note at full amplitude from its first sample.
std::vector<float> renderNote(const Note& n, int rate) {
    const auto& table = sineTable();
    const float total = n.length + std::max(0.f, n.env.release);
    const size_t count = static_cast<size_t>(total * static_cast<float>(rate));
    std::vector<float> out(count);
    const float dt = 1.f / static_cast<float>(rate);
    // The glide is a rate of the pitch's logarithm: 440 to 880 over 0.5 s is ln 2 / 0.5, about
    // 1.386 per second. A freqEnd or length of 0 skips the division.
    const float glide = n.freqEnd > 0 && n.length > 0 ? std::log(n.freqEnd / n.freq) / n.length : 0.f;
    const float a = onePole(n.lowpass, rate);
    EnvelopeWalk envelope(n.env, n.length, dt);
    // The glide multiplies the pitch a little each sample until the note is released.
    const float glideStep = glide != 0 ? std::exp(glide * dt) : 1.f;
    const size_t held = static_cast<size_t>(n.length * static_cast<float>(rate));
    // 0.0595 is about the rise in frequency of one semitone; fmIndex is in radians and becomes
    // turns, like the phases.
    const float vibrato = 0.0595f * n.vibratoSemis, fmDepth = n.fmIndex / kTwoPi;
    float phase = 0, modPhase = 0, vibPhase = 0, low = 0, base = n.freq;
    for (size_t k = 0; k < count; ++k) {
        const float env = envelope.next();
        float f = base;
        if (k < held) base *= glideStep;
        if (vibrato > 0) {
            f *= 1 + vibrato * sineOf(table, vibPhase);
            vibPhase = frac(vibPhase + n.vibratoHz * dt);
        }
        float turns = phase;
        if (fmDepth > 0) {
            turns += fmDepth * env * sineOf(table, modPhase);
            modPhase = frac(modPhase + f * n.fmRatio * dt);
        }
        float v = wave(n.wave, table, turns);
        if (n.lowpass > 0) v = low += a * (v - low);
        out[k] = v * env;
        phase = frac(phase + f * dt);
    }
    return out;
}

std::vector<float> renderNoise(const Noise& n, uint32_t seed, int rate) {
    const int rate_ = rate;
    const float total = n.length + std::max(0.f, n.env.release);
    const size_t count = static_cast<size_t>(total * static_cast<float>(rate_));
    std::vector<float> out(count);
    const float dt = 1.f / static_cast<float>(rate_);
    const float hp = onePole(n.highpass, rate_);
    // Xorshift cannot leave a state of 0, so seed 0 is swapped for a fixed non-zero one.
    uint32_t x = seed ? seed : 0x9E3779B9u;
    EnvelopeWalk envelope(n.env, n.length, dt);
    float low = 0, slow = 0, lp = onePole(n.lowpass, rate_);
    for (size_t k = 0; k < count; ++k) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        float v = static_cast<float>(x) * (2.f / 4294967296.f) - 1.f;
        if (n.lowpass > 0) {
            // Each new coefficient costs an exponential. A sweep from 2000 to 500 Hz is near 1250
            // halfway through the length and stays at 500 through the release.
            if (n.lowpassEnd > 0 && k % 32 == 0) {  // a swept band moves in small steps
                const float t = static_cast<float>(k) * dt;
                const float u = n.length > 0 ? std::min(1.f, t / n.length) : 1.f;
                lp = onePole(n.lowpass + (n.lowpassEnd - n.lowpass) * u, rate_);
            }
            v = low += lp * (v - low);
        }
        if (n.highpass > 0) {
            slow += hp * (v - slow);
            v -= slow;
        }
        out[k] = v * envelope.next();
    }
    return out;
}

}  // namespace

// A sound made of the same note many times (a drum, a bass line, a chord) renders each note once and
// mixes that rendering wherever it sounds again.
void Track::add(const Note& n) {
    // A field that changes what renderNote produces must be in this key, or two different notes
    // would share one rendering. at and amp stay out because mix applies them.
    const NoteKey key{n.length,
                      n.freq,
                      n.freqEnd,
                      n.env.attack,
                      n.env.decay,
                      n.env.sustain,
                      n.env.release,
                      n.vibratoHz,
                      n.vibratoSemis,
                      n.fmRatio,
                      n.fmIndex,
                      n.lowpass,
                      static_cast<float>(n.wave)};
    auto it = notes_.find(key);
    if (it == notes_.end()) it = notes_.emplace(key, renderNote(n, rate_)).first;
    mix(it->second, n.at, n.amp);
}

void Track::add(const Noise& n, uint32_t seed) {
    // The seed is split into 16-bit halves because a float holds whole numbers exactly only up to
    // 2^24: 16777216 and 16777217 would otherwise make the same key.
    const NoiseKey key{n.length,
                       n.env.attack,
                       n.env.decay,
                       n.env.sustain,
                       n.env.release,
                       n.lowpass,
                       n.lowpassEnd,
                       n.highpass,
                       static_cast<float>(seed & 0xFFFFu),
                       static_cast<float>(seed >> 16)};
    auto it = noises_.find(key);
    if (it == noises_.end()) it = noises_.emplace(key, renderNoise(n, seed, rate_)).first;
    mix(it->second, n.at, n.amp);
}

void Track::mix(const std::vector<float>& v, float at, float amp) {
    const size_t start = static_cast<size_t>(std::max(0.f, at) * static_cast<float>(rate_));
    // Direct addition needs the whole rendering inside the track; otherwise put checks each index
    // and drops or wraps it.
    if (!wrap_ && start + v.size() <= s_.size()) {
        float* d = s_.data() + start;
        for (size_t k = 0; k < v.size(); ++k) d[k] += v[k] * amp;
        return;
    }
    for (size_t k = 0; k < v.size(); ++k) put(start + k, v[k] * amp);
}

eng::Pcm Track::toPcm(float peak) const {
    eng::Pcm p;
    p.sampleRate = rate_;
    p.samples.resize(s_.size());
    float top = 0;
    for (float v : s_) top = std::max(top, std::abs(v));
    // With a loudest sum of 2.0 and a peak of 0.8 the gain is about 13107, which puts that sample
    // near 26214. Quiet tracks are raised the same way.
    const float gain = top > 0 ? std::clamp(peak, 0.f, 1.f) * 32767.f / top : 0.f;
    for (size_t i = 0; i < s_.size(); ++i)
        p.samples[i] = static_cast<int16_t>(std::lround(std::clamp(s_[i] * gain, -32767.f, 32767.f)));
    return p;
}

}  // namespace vx::sound
