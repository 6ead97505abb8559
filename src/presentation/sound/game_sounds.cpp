#include "presentation/sound/game_sounds.h"

#include <optional>

#include "engine/store/cache_file.h"
#include "presentation/sound/battle_music.h"
#include "presentation/sound/synth.h"

namespace vx::sound {

namespace {

Envelope pluck(float decay, float release = 0.04f) { return {0.003f, decay, 0.f, release}; }

// A bell or coin partial: an FM sine whose brightness falls with it.
void bell(Track& t, float at, float midi, float amp, float decay, float ratio = 1.4f, float index = 2.f) {
    t.add(Note{.at = at,
               .length = decay * 3,
               .freq = midiHz(midi),
               .amp = amp,
               .env = pluck(decay, 0.05f),
               .fmRatio = ratio,
               .fmIndex = index});
}

void knock(Track& t, float at, float amp, uint32_t seed) {
    t.add(Noise{.at = at, .length = 0.05f, .amp = amp, .env = {0.001f, 0.025f, 0.f, 0.02f}, .lowpass = 900},
          seed);
    t.add(Note{.at = at,
               .length = 0.07f,
               .freq = 190,
               .freqEnd = 95,
               .amp = amp * 0.8f,
               .env = pluck(0.04f, 0.03f)});
}

// A crate opens: a woody knock, then a little rising sparkle.
void openAirBox(Track& t) {
    knock(t, 0, 0.9f, 11);
    const float notes[] = {76, 81, 88};
    for (int i = 0; i < 3; ++i)
        bell(t, 0.07f + 0.06f * static_cast<float>(i), notes[i], 0.35f, 0.09f, 3.5f, 1.2f);
}

// Two planes become one: a chime of a fifth over a soft swish.
void merge(Track& t) {
    t.add(Noise{.at = 0,
                .length = 0.08f,
                .amp = 0.25f,
                .env = {0.03f, 0.05f, 0.f, 0.03f},
                .lowpass = 2000,
                .lowpassEnd = 7000,
                .highpass = 1200},
          3);
    bell(t, 0.03f, 84, 0.5f, 0.22f);
    bell(t, 0.10f, 91, 0.45f, 0.25f);
    bell(t, 0.10f, 79, 0.18f, 0.3f, 1.f, 0.5f);
}

// A new plane level: a rising arpeggio that lands on a held, shimmering top note.
void unLock(Track& t) {
    const float notes[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.085f * static_cast<float>(i);
        const bool top = i == 3;
        t.add(Note{.at = at,
                   .length = top ? 0.45f : 0.09f,
                   .freq = midiHz(notes[i]),
                   .amp = 0.4f,
                   .wave = Wave::Triangle,
                   .env = {0.004f, top ? 0.35f : 0.12f, top ? 0.3f : 0.f, 0.2f},
                   .vibratoHz = top ? 6.f : 0.f,
                   .vibratoSemis = top ? 0.15f : 0.f});
        bell(t, at, notes[i] + 12, 0.15f, 0.12f, 2.f, 1.f);
    }
    t.add(Note{.at = 0.255f,
               .length = 0.5f,
               .freq = midiHz(60),
               .amp = 0.25f,
               .wave = Wave::Triangle,
               .env = {0.02f, 0.4f, 0.4f, 0.2f}});
}

// Coins land: two quick metallic clinks.
void getGold(Track& t) {
    t.add(
        Noise{
            .at = 0, .length = 0.004f, .amp = 0.3f, .env = {0.0005f, 0.003f, 0.f, 0.002f}, .highpass = 4000},
        5);
    bell(t, 0.f, 100, 0.45f, 0.05f, 2.76f, 1.6f);
    bell(t, 0.055f, 105, 0.5f, 0.08f, 2.76f, 1.6f);
}

// Gems land: a glassy ripple of high bells.
void getJewel(Track& t) {
    const float notes[] = {93, 97, 100, 105};
    for (int i = 0; i < 4; ++i) bell(t, 0.04f * static_cast<float>(i), notes[i], 0.32f, 0.12f, 3.01f, 0.8f);
}

// A plane is bought: a bright pop, then a coin's ping.
void buyPlane(Track& t) {
    t.add(Note{
        .at = 0, .length = 0.07f, .freq = 420, .freqEnd = 950, .amp = 0.55f, .env = pluck(0.05f, 0.03f)});
    bell(t, 0.07f, 93, 0.4f, 0.08f, 2.76f, 1.2f);
}

// A virus pops: a falling bloop and a wet splat.
void die(Track& t) {
    t.add(
        Note{.at = 0, .length = 0.12f, .freq = 720, .freqEnd = 120, .amp = 0.7f, .env = pluck(0.07f, 0.04f)});
    t.add(Noise{.at = 0,
                .length = 0.1f,
                .amp = 0.45f,
                .env = {0.001f, 0.05f, 0.f, 0.04f},
                .lowpass = 2600,
                .lowpassEnd = 400},
          17);
}

// A virus bursts apart; the stronger its colour, the deeper and longer the burst.
void burst(Track& t, int tier) {
    const float k = static_cast<float>(tier);
    const float base = 560.f - 55.f * k;
    t.add(Note{.at = 0,
               .length = 0.08f + 0.02f * k,
               .freq = base,
               .freqEnd = base * 0.25f,
               .amp = 0.6f,
               .env = pluck(0.05f + 0.012f * k, 0.05f)});
    t.add(Noise{.at = 0,
                .length = 0.08f + 0.03f * k,
                .amp = 0.55f,
                .env = {0.001f, 0.04f + 0.015f * k, 0.f, 0.05f},
                .lowpass = 3200,
                .lowpassEnd = 300},
          static_cast<uint32_t>(100 + tier));
    if (tier >= 4)
        t.add(Note{.at = 0.02f,
                   .length = 0.15f,
                   .freq = 95,
                   .freqEnd = 55,
                   .amp = 0.5f,
                   .env = pluck(0.09f, 0.06f)});
}
template <int Tier>
void broken(Track& t) {
    burst(t, Tier);
}

// Bullets striking: four soft ticks that repeat for as long as the hits keep coming.
void hitLoop(Track& t) {
    const float amps[] = {0.8f, 0.6f, 0.7f, 0.55f};
    for (int i = 0; i < 4; ++i) {
        const float at = 0.075f * static_cast<float>(i);
        t.add(Noise{.at = at,
                    .length = 0.01f,
                    .amp = amps[i],
                    .env = {0.0005f, 0.006f, 0.f, 0.006f},
                    .lowpass = 6000,
                    .highpass = 1500},
              static_cast<uint32_t>(40 + i));
        t.add(Note{.at = at,
                   .length = 0.02f,
                   .freq = 1250.f - 90.f * static_cast<float>(i),
                   .freqEnd = 600,
                   .amp = amps[i] * 0.4f,
                   .env = pluck(0.012f, 0.01f)});
    }
}

// A luck box is taken: a sweep up with a quaver, and a sparkle at its top.
void eatBuff(Track& t) {
    t.add(Note{.at = 0,
               .length = 0.28f,
               .freq = 300,
               .freqEnd = 1200,
               .amp = 0.45f,
               .wave = Wave::Square,
               .env = {0.01f, 0.3f, 0.5f, 0.05f},
               .vibratoHz = 18,
               .vibratoSemis = 0.3f,
               .lowpass = 3000});
    bell(t, 0.27f, 96, 0.35f, 0.09f, 3.f, 1.f);
}

// A heavy shell cracks: a sharp crack over a thump.
void powerShellBroken(Track& t) {
    t.add(Noise{.at = 0,
                .length = 0.12f,
                .amp = 0.9f,
                .env = {0.001f, 0.05f, 0.f, 0.06f},
                .lowpass = 5000,
                .lowpassEnd = 700},
          23);
    t.add(Note{.at = 0, .length = 0.15f, .freq = 140, .freqEnd = 48, .amp = 0.8f, .env = pluck(0.1f, 0.05f)});
}

// A laser fires: a falling zap.
void laserBroken(Track& t) {
    t.add(Note{.at = 0,
               .length = 0.25f,
               .freq = 1800,
               .freqEnd = 280,
               .amp = 0.4f,
               .wave = Wave::Saw,
               .env = {0.003f, 0.15f, 0.2f, 0.06f},
               .lowpass = 4000});
    t.add(Note{
        .at = 0, .length = 0.22f, .freq = 2400, .freqEnd = 400, .amp = 0.25f, .env = pluck(0.12f, 0.05f)});
}

// A split shell: two quick pops.
void splitShellBroken(Track& t) {
    for (int i = 0; i < 2; ++i) {
        const float at = 0.09f * static_cast<float>(i);
        t.add(Note{.at = at,
                   .length = 0.05f,
                   .freq = 900.f - 150.f * static_cast<float>(i),
                   .freqEnd = 300,
                   .amp = 0.6f,
                   .env = pluck(0.035f, 0.03f)});
        t.add(Noise{.at = at, .length = 0.03f, .amp = 0.35f, .env = pluck(0.015f, 0.02f), .lowpass = 3500},
              static_cast<uint32_t>(60 + i));
    }
}

// A spinning shell: a whirring metal ring.
void rotateShellBroken(Track& t) {
    t.add(Note{.at = 0,
               .length = 0.3f,
               .freq = 660,
               .amp = 0.5f,
               .env = {0.003f, 0.18f, 0.f, 0.08f},
               .vibratoHz = 25,
               .vibratoSemis = 0.8f,
               .fmRatio = 1.5f,
               .fmIndex = 3.f});
}

// Double fire: two blips.
void doubleFireBroken(Track& t) {
    t.add(Note{.at = 0,
               .length = 0.05f,
               .freq = 880,
               .amp = 0.4f,
               .wave = Wave::Square,
               .env = pluck(0.04f, 0.02f),
               .lowpass = 3000});
    t.add(Note{.at = 0.07f,
               .length = 0.06f,
               .freq = 1320,
               .amp = 0.4f,
               .wave = Wave::Square,
               .env = pluck(0.05f, 0.03f),
               .lowpass = 3000});
}

// The boss is coming: a two-tone siren rising and falling twice.
void warning(Track& t) {
    for (int i = 0; i < 4; ++i) {
        const bool up = i % 2 == 0;
        const float at = 0.4f * static_cast<float>(i);
        const Envelope held{i == 0 ? 0.02f : 0.0005f, 1.f, 1.f, i == 3 ? 0.08f : 0.f};
        t.add(Note{.at = at,
                   .length = 0.4f,
                   .freq = up ? 620.f : 960.f,
                   .freqEnd = up ? 960.f : 620.f,
                   .amp = 0.45f,
                   .wave = Wave::Square,
                   .env = held,
                   .lowpass = 2200});
        t.add(Note{.at = at,
                   .length = 0.4f,
                   .freq = up ? 310.f : 480.f,
                   .freqEnd = up ? 480.f : 310.f,
                   .amp = 0.3f,
                   .wave = Wave::Triangle,
                   .env = held});
    }
}

// A card turns: a swish of air, then the flick of its edge.
void drawCard(Track& t) {
    t.add(Noise{.at = 0,
                .length = 0.12f,
                .amp = 0.6f,
                .env = {0.05f, 0.08f, 0.f, 0.04f},
                .lowpass = 1200,
                .lowpassEnd = 6500,
                .highpass = 700},
          31);
    t.add(Noise{.at = 0.13f, .length = 0.008f, .amp = 0.5f, .env = pluck(0.005f, 0.005f), .highpass = 2500},
          32);
    t.add(Note{
        .at = 0.13f, .length = 0.03f, .freq = 1500, .freqEnd = 900, .amp = 0.2f, .env = pluck(0.02f, 0.02f)});
}

// A prize box opens: a knock, a bright arpeggio and a shimmer.
void openAwardBox(Track& t) {
    knock(t, 0, 0.7f, 41);
    const float notes[] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) bell(t, 0.05f + 0.06f * static_cast<float>(i), notes[i], 0.4f, 0.14f);
    const float shimmer[] = {96, 100, 103, 108, 103};
    for (int i = 0; i < 5; ++i)
        bell(t, 0.32f + 0.05f * static_cast<float>(i), shimmer[i], 0.12f, 0.07f, 3.f, 1.f);
}

// A button under the finger: a short, soft wooden tick, well under the game's other sounds.
void click(Track& t) {
    t.add(Note{
        .at = 0, .length = 0.025f, .freq = 1900, .freqEnd = 1200, .amp = 0.35f, .env = pluck(0.002f, 0.02f)});
    t.add(Noise{.at = 0,
                .length = 0.01f,
                .amp = 0.2f,
                .env = pluck(0.001f, 0.008f),
                .lowpass = 4000,
                .highpass = 900},
          51);
}

// An effect's peak: room for the music and a few more at once. Sustained ones (the siren, the buzzing
// shells) peak lower, so that they are no louder to the ear than the short ones.
constexpr float kFx = 0.32f;

constexpr SoundDef kSounds[] = {
    {"OpenAirBox", 0.45f, kFx, kEffectRate, false, openAirBox},
    {"Merge", 0.95f, kFx, kEffectRate, false, merge},
    {"UnLock", 1.05f, kFx, kEffectRate, false, unLock},
    {"GetGold", 0.35f, kFx, kEffectRate, false, getGold},
    {"GetJewel", 0.55f, kFx, kEffectRate, false, getJewel},
    {"BuyPlane", 0.35f, kFx, kEffectRate, false, buyPlane},
    {"die", 0.28f, kFx, kEffectRate, false, die},
    {kHitLoop, 0.3f, 0.16f, kEffectRate, true, hitLoop},
    {"broken_1", 0.28f, kFx, kEffectRate, false, broken<1>},
    {"broken_2", 0.32f, kFx, kEffectRate, false, broken<2>},
    {"broken_3", 0.36f, kFx, kEffectRate, false, broken<3>},
    {"broken_4", 0.42f, kFx, kEffectRate, false, broken<4>},
    {"broken_5", 0.46f, kFx, kEffectRate, false, broken<5>},
    {"broken_6", 0.5f, kFx, kEffectRate, false, broken<6>},
    {"eatBuff", 0.6f, 0.27f, kEffectRate, false, eatBuff},
    {"PowerShellBroken", 0.35f, kFx, kEffectRate, false, powerShellBroken},
    {"LaserBroken", 0.35f, kFx, kEffectRate, false, laserBroken},
    {"SplitShellBroken", 0.3f, kFx, kEffectRate, false, splitShellBroken},
    {"RotateShellBroken", 0.4f, 0.25f, kEffectRate, false, rotateShellBroken},
    {"DoubleFireBroken", 0.25f, 0.25f, kEffectRate, false, doubleFireBroken},
    {"Warning", 1.7f, 0.22f, kEffectRate, false, warning},
    {"DrawCard", 0.3f, kFx, kEffectRate, false, drawCard},
    {"OpenAwardBox", 0.9f, kFx, kEffectRate, false, openAwardBox},
    {"Click", 0.06f, 0.14f, kEffectRate, false, click},
    {kBattleMusic, kMusicSeconds, 0.32f, kMusicRate, true, composeBattleMusic},
};

// ---- The cache: "VXA2", rate and count (uint32), then the samples, compressed ----

constexpr std::string_view kMark = "VXA2";
constexpr uint32_t kMaxSamples = 1u << 24;

std::string cacheFile(const std::string& dir, std::string_view name) {
    return dir + "/" + std::string(name) + ".sound";
}

bool readCached(const std::string& dir, const SoundDef& def, eng::Pcm& out) {
    if (dir.empty()) return false;
    uint32_t head[2] = {0, 0};
    eng::Pcm p;
    const bool read = eng::readCacheFile(
        cacheFile(dir, def.name), kMark, {reinterpret_cast<uint8_t*>(head), sizeof head},
        [&](std::span<const uint8_t>) -> std::optional<std::span<uint8_t>> {
            // Only a copy of what this build would make: same rate, same length.
            const auto expected = static_cast<uint32_t>(def.seconds * static_cast<float>(def.rate));
            if (head[0] != static_cast<uint32_t>(def.rate) || head[1] != expected || head[1] > kMaxSamples)
                return std::nullopt;
            p.samples.resize(head[1]);
            return std::span<uint8_t>(reinterpret_cast<uint8_t*>(p.samples.data()),
                                      p.samples.size() * sizeof(int16_t));
        });
    if (!read) return false;
    p.sampleRate = def.rate;
    out = std::move(p);
    return true;
}

void writeCached(const std::string& dir, const SoundDef& def, const eng::Pcm& p) {
    if (dir.empty()) return;
    const uint32_t head[2] = {static_cast<uint32_t>(p.sampleRate), static_cast<uint32_t>(p.samples.size())};
    eng::writeCacheFile(
        cacheFile(dir, def.name), kMark,
        {{reinterpret_cast<const uint8_t*>(head), sizeof head},
         {reinterpret_cast<const uint8_t*>(p.samples.data()), p.samples.size() * sizeof(int16_t)}},
        eng::CachePacking::Stored);
}

}  // namespace

std::span<const SoundDef> gameSounds() { return kSounds; }

const SoundDef* findSound(std::string_view name) {
    for (const SoundDef& d : kSounds)
        if (d.name == name) return &d;
    return nullptr;
}

eng::Pcm render(const SoundDef& def) {
    Track t(def.seconds, def.rate, def.loop);
    def.compose(t);
    return t.toPcm(def.peak);
}

SoundLoad loadGameSounds(eng::AudioBackend& out, const std::string& cacheDir) {
    SoundLoad load;
    for (const SoundDef& def : kSounds) {
        eng::Pcm pcm;
        if (readCached(cacheDir, def, pcm)) {
            ++load.cached;
        } else {
            pcm = render(def);
            ++load.generated;
            writeCached(cacheDir, def, pcm);
        }
        out.registerSound(std::string(def.name), std::move(pcm));
    }
    return load;
}

}  // namespace vx::sound
