#include "presentation/sound/battle_music.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "presentation/sound/synth.h"

namespace vx::sound {

namespace {

constexpr float kBeat = 60.f / kMusicBpm;
constexpr float kBar = 4 * kBeat;
constexpr float kSixteenth = kBeat / 4;

struct Chord {
    int root;                  // MIDI note of the bass's root (octave 2)
    std::array<int, 3> tones;  // the chord's notes above the root, in semitones
};
constexpr Chord Am{45, {0, 3, 7}}, F{41, {0, 4, 7}}, C{48, {0, 4, 7}}, G{43, {0, 4, 7}}, Em{40, {0, 3, 7}},
    Dm{38, {0, 3, 7}}, E{40, {0, 4, 7}};

using Progression = std::array<Chord, 4>;
constexpr Progression P1{Am, F, C, G}, P2{Am, F, G, Em}, P3{F, G, Am, Am}, P4{Dm, Am, E, Am};

// What plays in a section: which parts, and which phrase the lead takes (0: none).
struct Section {
    const Progression* chords;
    bool kick, snare, hats, bass, pad, arp;
    int lead;        // phrase seed; 0 leaves the lead out
    int leadOctave;  // 0 or 12
    bool roll;       // a snare roll into the next section
    int groove;      // which drum pattern and bass line
    int key;         // semitones above A minor: the middle of the loop lifts a tone
};

// Twelve sections: a light start, the tune, a thinned-out break, the tune higher, a build back to the top.
constexpr Section kSections[] = {
    {&P1, true, false, true, true, true, false, 0, 0, false, 1, 0},
    {&P1, true, true, true, true, true, false, 0, 0, false, 0, 0},
    {&P2, true, true, true, true, true, false, 1, 0, false, 0, 0},
    {&P3, true, true, true, true, true, true, 2, 0, false, 2, 0},
    {&P4, true, true, true, true, true, true, 3, 0, true, 0, 0},
    {&P1, false, false, true, false, true, true, 0, 0, false, 1, 2},
    {&P2, true, false, true, true, true, true, 4, 12, false, 1, 2},
    {&P3, true, true, true, true, true, true, 2, 12, false, 2, 2},
    {&P1, true, true, true, true, false, true, 1, 12, false, 0, 2},
    {&P4, true, true, true, true, true, true, 5, 0, false, 2, 0},
    {&P2, true, true, false, true, true, false, 7, 0, false, 1, 0},
    {&P3, true, true, true, true, true, true, 6, 0, true, 0, 0},
};
static_assert(std::size(kSections) * 4 == kMusicBars);

// A fixed little random source, so the same build always writes the same music.
struct Lcg {
    uint32_t s;
    uint32_t next() { return s = s * 1664525u + 1013904223u; }
    int below(int n) { return static_cast<int>((next() >> 8) % static_cast<uint32_t>(n)); }
};

void kick(Track& t, float at) {
    t.add(Note{.at = at,
               .length = 0.09f,
               .freq = 150,
               .freqEnd = 45,
               .amp = 0.9f,
               .env = {0.001f, 0.11f, 0.f, 0.05f}});
    t.add(
        Noise{
            .at = at, .length = 0.006f, .amp = 0.25f, .env = {0.0005f, 0.004f, 0.f, 0.003f}, .lowpass = 4000},
        7);
}

void snare(Track& t, float at, float amp, uint32_t seed) {
    t.add(Noise{.at = at,
                .length = 0.09f,
                .amp = 0.5f * amp,
                .env = {0.001f, 0.06f, 0.f, 0.04f},
                .lowpass = 7000,
                .highpass = 900},
          seed);
    t.add(Note{.at = at,
               .length = 0.05f,
               .freq = 190,
               .freqEnd = 160,
               .amp = 0.3f * amp,
               .wave = Wave::Triangle,
               .env = {0.001f, 0.04f, 0.f, 0.03f}});
}

void hat(Track& t, float at, float amp, uint32_t seed) {
    t.add(Noise{.at = at,
                .length = 0.02f,
                .amp = 0.16f * amp,
                .env = {0.0005f, 0.012f, 0.f, 0.01f},
                .highpass = 5000},
          seed);
}

void bassBar(Track& t, float at, const Chord& c, int bar, int groove, int key) {
    // Eighths on the root with jumps to the octave and the fifth, the last bar of four walking; each
    // groove has its own line (-1 rests).
    static constexpr int kLine[3][2][8] = {
        {{0, 0, 12, 0, 0, 12, 0, 7}, {0, 0, 12, 0, 7, 0, 12, 10}},
        {{0, -1, -1, 0, 7, -1, 12, -1}, {0, -1, 7, -1, 10, -1, 12, 7}},
        {{0, 12, 0, 12, 0, 12, 7, 12}, {0, 12, 0, 10, 7, 5, 3, 2}},
    };
    const int* line = kLine[groove][bar % 4 == 3 ? 1 : 0];
    for (int i = 0; i < 8; ++i) {
        if (line[i] < 0) continue;
        const float len = groove == 1 ? 3 * kSixteenth : 2 * kSixteenth * 0.8f;
        t.add(Note{.at = at + static_cast<float>(i) * 2 * kSixteenth,
                   .length = len,
                   .freq = midiHz(static_cast<float>(c.root + key + line[i])),
                   .amp = 0.34f,
                   .wave = Wave::Saw,
                   .env = {0.004f, 0.12f, 0.35f, 0.03f},
                   .lowpass = groove == 2 ? 900.f : 650.f});
    }
}

void padBar(Track& t, float at, const Chord& c, int key, bool open) {
    for (int i = 0; i < 3; ++i) {
        // The open voicing lifts the chord's lowest note an octave.
        const int lift = open && i == 0 ? 12 : 0;
        t.add(Note{.at = at,
                   .length = kBar,
                   .freq = midiHz(static_cast<float>(c.root + key + 24 + c.tones[i] + lift)),
                   .amp = 0.07f,
                   .wave = Wave::Triangle,
                   .env = {0.25f, 0.6f, 0.7f, 0.35f},
                   .vibratoHz = 4.5f + static_cast<float>(i) * 0.7f,
                   .vibratoSemis = 0.06f,
                   .lowpass = 1800});
    }
}

void arpBar(Track& t, float at, const Chord& c, int bar, int key) {
    static constexpr int kOrder[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int i = 0; i < 16; ++i) {
        const int tone = c.tones[kOrder[(i + bar) % 8]] + (i % 8 >= 6 ? 12 : 0);
        t.add(Note{.at = at + i * kSixteenth,
                   .length = 0.05f,
                   .freq = midiHz(static_cast<float>(c.root + key + 36 + tone)),
                   .amp = i % 4 == 0 ? 0.1f : 0.07f,
                   .env = {0.002f, 0.09f, 0.f, 0.06f},
                   .fmRatio = 2.f,
                   .fmIndex = 0.9f});
    }
}

// A phrase of two bars: rhythm and pitches drawn from the phrase's seed, strong beats on chord tones,
// answered in bars three and four by the same rhythm ending on the chord's root.
void leadSection(Track& t, float at, const Progression& chords, int phrase, int octave, int key) {
    static constexpr int kScale[7] = {0, 2, 3, 5, 7, 8, 10};  // A natural minor, from A
    Lcg rng{static_cast<uint32_t>(phrase) * 2654435761u};
    struct Step {
        int start, length;  // in sixteenths within two bars
        int degree;         // scale step above A4
    };
    std::array<Step, 12> steps{};
    int n = 0, pos = 0, degree = rng.below(5);
    while (pos < 30 && n < 12) {
        const int len = std::array<int, 5>{2, 2, 4, 3, 6}[static_cast<size_t>(rng.below(5))];
        if (rng.below(5) == 0) {  // a rest
            pos += 2;
            continue;
        }
        degree += rng.below(5) - 2;
        if (degree < 0) degree = 1;
        if (degree > 9) degree = 8;
        steps[static_cast<size_t>(n++)] = {pos, len, degree};
        pos += len;
    }
    for (int half = 0; half < 2; ++half)
        for (int i = 0; i < n; ++i) {
            Step s = steps[static_cast<size_t>(i)];
            if (s.start + s.length > 32) s.length = 32 - s.start;
            const Chord& c = chords[static_cast<size_t>(half * 2 + s.start / 16)];
            int midi = 69 + octave + 12 * (s.degree / 7) + kScale[s.degree % 7];
            const bool strong = s.start % 4 == 0;
            const bool last = half == 1 && i == n - 1;
            if (strong || last) {
                // Pull to the nearest tone of the chord sounding under it (its root on the last note).
                int best = midi, bestGap = 99;
                for (int k = -12; k <= 12; ++k) {
                    const int m = midi + k, rel = ((m - c.root) % 12 + 12) % 12;
                    const bool fits =
                        last ? rel == 0 : (rel == c.tones[0] || rel == c.tones[1] || rel == c.tones[2]);
                    if (fits && std::abs(k) < bestGap) best = m, bestGap = std::abs(k);
                }
                midi = best;
            }
            t.add(Note{.at = at + static_cast<float>(half * 32 + s.start) * kSixteenth,
                       .length = static_cast<float>(s.length) * kSixteenth * 0.85f,
                       .freq = midiHz(static_cast<float>(midi + key)),
                       .amp = 0.15f,
                       .wave = Wave::Square,
                       .env = {0.01f, 0.25f, 0.5f, 0.08f},
                       .vibratoHz = 5.5f,
                       .vibratoSemis = 0.12f,
                       .lowpass = 2000});
        }
}

// One bar of drums in the section's groove: straight, half-time, or broken with off-beat kicks.
void drumsBar(Track& t, float at, const Section& s, int bar, uint32_t& seed) {
    static constexpr bool kKicks[3][16] = {
        {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},
        {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0},
        {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0},
    };
    static constexpr bool kSnares[3][16] = {
        {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},
    };
    for (int i = 0; i < 16; ++i) {
        const float x = at + static_cast<float>(i) * kSixteenth;
        if (s.kick && (kKicks[s.groove][i] || (s.groove == 0 && bar % 2 == 1 && i == 14))) kick(t, x);
        if (s.snare && kSnares[s.groove][i]) snare(t, x, 1.f, ++seed);
        if (s.hats && i % 2 == 0) hat(t, x, i % 4 == 2 ? 1.f : 0.5f, ++seed);
        if (s.hats && s.groove == 2 && i % 2 == 1) hat(t, x, 0.3f, ++seed);
    }
    if (s.roll && bar == 3)
        for (int i = 0; i < 8; ++i)
            snare(t, at + 2 * kBeat + static_cast<float>(i) * kSixteenth,
                  0.3f + 0.08f * static_cast<float>(i), ++seed);
}

}  // namespace

void composeBattleMusic(Track& t) {
    uint32_t seed = 1;
    for (size_t si = 0; si < std::size(kSections); ++si) {
        const Section& s = kSections[si];
        const float sectionAt = static_cast<float>(si) * 4 * kBar;
        for (int bar = 0; bar < 4; ++bar) {
            const float at = sectionAt + static_cast<float>(bar) * kBar;
            const Chord& c = (*s.chords)[static_cast<size_t>(bar)];
            drumsBar(t, at, s, bar, seed);
            if (s.bass) bassBar(t, at, c, bar, s.groove, s.key);
            if (s.pad) padBar(t, at, c, s.key, s.groove == 2);
            if (s.arp) arpBar(t, at, c, bar, s.key);
        }
        if (s.lead) leadSection(t, sectionAt, *s.chords, s.lead, s.leadOctave, s.key);
    }
}

}  // namespace vx::sound
