#include "engine/audio/sdl_audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;
constexpr int kFirstChannels = 16;

int mixVolume(float volume) {
    if (!(volume > 0)) return 0;  // NaN too
    return static_cast<int>(std::min(volume, 1.f) * MIX_MAX_VOLUME + 0.5f);
}

// The sound library under SDL prints its own complaints on stderr (eight lines when a machine has no sound
// card). Its handler is swapped for a silent one before SDL loads it; the library is the same one SDL
// then opens, and it stays loaded for the whole run so the handler stays valid. Our own single line says
// what matters.
extern "C" void ignoreSoundLibraryMessage(const char*, int, const char*, int, const char*, ...) {}

void silenceSoundLibrary() {
#ifdef __EMSCRIPTEN__
    // The browser's sound is the page's own, with nothing underneath that prints.
#else
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return false;  // no such library: nothing will complain
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler")))
            set(&ignoreSoundLibraryMessage);
        return true;
    }();
    (void)done;
#endif
}

// A straight line between neighbouring samples. SDL's own resampler takes a fifth of a second over a
// minute and a half of music at start-up; the game's sounds, made for this, lose nothing by the line.
Pcm resampled(const Pcm& in, int rate) {
    Pcm out;
    out.sampleRate = rate;
    if (in.samples.empty()) return out;
    const double step = static_cast<double>(in.sampleRate) / rate;
    const size_t n = static_cast<size_t>(static_cast<double>(in.samples.size()) / step);
    out.samples.resize(n);
    const size_t last = in.samples.size() - 1;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * step;
        const size_t j = std::min(static_cast<size_t>(x), last);
        const float f = static_cast<float>(x - static_cast<double>(j));
        const float a = in.samples[j], b = in.samples[std::min(j + 1, last)];
        const float v = a + (b - a) * f;
        out.samples[i] = static_cast<int16_t>(v + (v < 0 ? -0.5f : 0.5f));
    }
    return out;
}

}  // namespace

SdlAudio::Sound::~Sound() {
    // Freeing the chunk halts every channel still playing it, so the samples can go after it.
    if (chunk) Mix_FreeChunk(chunk);
}

SdlAudio::SdlAudio(Token, LogSink log) : log_(std::move(log)), sub_(SDL_INIT_AUDIO) {}

std::unique_ptr<SdlAudio> SdlAudio::open(LogSink log, std::string* error) {
    silenceSoundLibrary();
    auto a = std::make_unique<SdlAudio>(Token{}, std::move(log));
    auto fail = [&](const char* what) -> std::unique_ptr<SdlAudio> {
        if (error) *error = std::string(what) + ": " + SDL_GetError();
        return nullptr;
    };
    if (!a->sub_.ok()) return fail("no audio driver");
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0)
        return fail("cannot open the sound device");
    a->opened_ = true;
    int channels = 0;
    if (Mix_QuerySpec(&a->freq_, &a->format_, &channels) == 0) return fail("sound device gave no format");
    a->channelsOut_ = channels;
    a->channels_ = Mix_AllocateChannels(kFirstChannels);
    Mix_ReserveChannels(1);
    Mix_GroupChannels(kMusicChannel + 1, a->channels_ - 1, kEffectsGroup);
    return a;
}

SdlAudio::~SdlAudio() {
    if (!opened_) return;
    Mix_HaltChannel(-1);
    sounds_.clear();
    Mix_CloseAudio();
}

void SdlAudio::registerSound(const std::string& name, Pcm pcm) {
    auto sound = std::make_unique<Sound>();
    if (pcm.sampleRate <= 0) {
        if (log_) log_(LogLevel::Error, "Sound " + name + " has no sample rate; it stays silent.");
    } else if (!pcm.samples.empty()) {
        if (pcm.sampleRate != freq_ && freq_ > 0) pcm = resampled(pcm, freq_);
        SDL_AudioCVT cvt;
        const size_t bytes = pcm.samples.size() * sizeof(int16_t);
        const size_t outCh = static_cast<size_t>(std::max(1, channelsOut_));
        if (format_ == AUDIO_S16SYS && pcm.sampleRate == freq_ && bytes <= INT_MAX / outCh) {
            // The device's own format: each sample copied to every channel, with no conversion pass.
            sound->data.resize(bytes * outCh);
            auto* d = reinterpret_cast<int16_t*>(sound->data.data());
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                for (size_t c = 0; c < outCh; ++c) d[i * outCh + c] = pcm.samples[i];
            sound->chunk = Mix_QuickLoad_RAW(sound->data.data(), static_cast<Uint32>(sound->data.size()));
        } else if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, pcm.sampleRate, format_,
                                     static_cast<Uint8>(channelsOut_), freq_) < 0 ||
                   bytes > static_cast<size_t>(INT_MAX / std::max(1, cvt.len_mult * 2))) {
            if (log_) log_(LogLevel::Error, "Sound " + name + " cannot be converted: " + SDL_GetError());
        } else {
            sound->data.resize(bytes * static_cast<size_t>(cvt.len_mult));
            std::memcpy(sound->data.data(), pcm.samples.data(), bytes);
            cvt.buf = sound->data.data();
            cvt.len = static_cast<int>(bytes);
            if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
                if (log_) log_(LogLevel::Error, "Sound " + name + " cannot be converted: " + SDL_GetError());
                sound->data.clear();
            } else {
                sound->data.resize(cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes);
                sound->chunk = Mix_QuickLoad_RAW(sound->data.data(), static_cast<Uint32>(sound->data.size()));
            }
        }
    }
    const bool wasMusic = name == music_;
    sounds_[name] = std::move(sound);
    if (wasMusic) {
        music_.clear();
        playMusic(name, static_cast<float>(Mix_Volume(kMusicChannel, -1)) / MIX_MAX_VOLUME);
    }
}

const SdlAudio::Sound* SdlAudio::find(const std::string& name) {
    auto it = sounds_.find(name);
    if (it != sounds_.end()) return it->second.get();
    logOnce(name);
    return nullptr;
}

void SdlAudio::logOnce(const std::string& name) {
    if (unknown_.insert(name).second && log_) log_(LogLevel::Error, "Unknown sound: " + name);
}

int SdlAudio::freeEffectChannel() {
    int ch = Mix_GroupAvailable(kEffectsGroup);
    if (ch >= 0) return ch;
    if (channels_ < kMaxChannels) {
        const int before = channels_;
        channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
        Mix_GroupChannels(before, channels_ - 1, kEffectsGroup);
        ch = Mix_GroupAvailable(kEffectsGroup);
        if (ch >= 0) return ch;
    }
    ch = Mix_GroupOldest(kEffectsGroup);
    if (ch >= 0) Mix_HaltChannel(ch);
    return ch;
}

void SdlAudio::playEffect(const std::string& name, float volume) {
    ++played_;
    if (paused_) return;  // a sound started in the background would be heard on return, out of its moment
    const Sound* s = find(name);
    if (!s || !s->chunk) return;
    const int ch = freeEffectChannel();
    if (ch < 0) return;
    // The volume is set before the channel starts, so no sample goes out at the last effect's level.
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, s->chunk, 0);
}

void SdlAudio::playMusic(const std::string& name, float volume) {
    const Sound* s = find(name);
    if (!s) return;
    Mix_Volume(kMusicChannel, mixVolume(volume));
    if (name == music_ && Mix_Playing(kMusicChannel)) return;  // the same track goes on, not from the top
    music_ = name;
    if (s->chunk) Mix_PlayChannel(kMusicChannel, s->chunk, -1);
    if (paused_) Mix_Pause(kMusicChannel);
}

void SdlAudio::stopMusic() {
    Mix_HaltChannel(kMusicChannel);
    music_.clear();
}

void SdlAudio::playLoop(const std::string& name, float volume) {
    const Sound* s = find(name);
    if (!s || !s->chunk) return;
    auto it = loops_.find(name);
    if (it != loops_.end() && Mix_Playing(it->second)) {
        Mix_Volume(it->second, mixVolume(volume));
        return;
    }
    int ch = it != loops_.end() ? it->second : freeEffectChannel();
    if (ch < 0) return;
    // Out of the effects' group, so that a crowd of effects never takes the loop's channel.
    Mix_GroupChannel(ch, -1);
    loops_[name] = ch;
    Mix_Volume(ch, mixVolume(volume));
    Mix_PlayChannel(ch, s->chunk, -1);
    if (paused_) Mix_Pause(ch);
}

void SdlAudio::stopLoop(const std::string& name) {
    auto it = loops_.find(name);
    if (it == loops_.end()) return;
    Mix_HaltChannel(it->second);
    Mix_GroupChannel(it->second, kEffectsGroup);
    loops_.erase(it);
}

bool SdlAudio::loopPlaying(const std::string& name) const {
    auto it = loops_.find(name);
    return it != loops_.end() && Mix_Playing(it->second) && !Mix_Paused(it->second);
}

void SdlAudio::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

bool SdlAudio::musicPlaying() const { return Mix_Playing(kMusicChannel) != 0 && !Mix_Paused(kMusicChannel); }

std::unique_ptr<AudioBackend> openSdlAudioOrSilence(const LogSink& log) {
    std::string error;
    if (auto a = SdlAudio::open(log, &error)) return a;
    if (log) log(LogLevel::Notice, "No sound device; playing silently.");
    return std::make_unique<SilentAudio>();
}

}  // namespace eng
