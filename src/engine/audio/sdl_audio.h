#pragma once
// Sound through SDL_mixer. Effects take a free channel (the pool grows when all are busy); channel 0 is
// kept for the looping music. The game's synthesised PCM is converted once to the device's format.
#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/log.h"
#include "engine/platform/sdl_subsystem.h"

namespace eng {

class SdlAudio final : public AudioBackend {
    struct Token {
        explicit Token() = default;
    };

public:
    // Opens the default sound device; nothing (with `error` set) when there is none.
    static std::unique_ptr<SdlAudio> open(LogSink log, std::string* error);
    SdlAudio(Token, LogSink log);  // through open() only
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void registerSound(const std::string& name, Pcm pcm) override;
    void playEffect(const std::string& name, float volume = 1.f) override;
    void playMusic(const std::string& name, float volume = 1.f) override;
    void stopMusic() override;
    void playLoop(const std::string& name, float volume = 1.f) override;
    void stopLoop(const std::string& name) override;
    void setPaused(bool paused) override;
    uint64_t effectsPlayed() const override { return played_; }

    // Mixer channels, the music channel included (grows while many effects overlap).
    int channels() const { return channels_; }
    // Playing and not held by a pause.
    bool musicPlaying() const;
    bool loopPlaying(const std::string& name) const;

    // The pool stops growing here; past it the oldest effect gives way.
    static constexpr int kMaxChannels = 128;

private:
    struct Sound {
        std::vector<Uint8> data;  // owned: the chunk only points at it
        Mix_Chunk* chunk = nullptr;
        ~Sound();
    };

    const Sound* find(const std::string& name);
    void logOnce(const std::string& name);
    int freeEffectChannel();

    LogSink log_;
    SdlSubsystem sub_;
    bool opened_ = false;
    bool paused_ = false;
    int freq_ = 44100, channelsOut_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 0;
    uint64_t played_ = 0;
    std::string music_;
    std::map<std::string, int, std::less<>> loops_;  // a looping effect's channel
    std::map<std::string, std::unique_ptr<Sound>, std::less<>> sounds_;
    std::set<std::string, std::less<>> unknown_;
};

// The backend the platform hands the game: SDL sound when a device opens, otherwise silence after one
// one notice for the player ("No sound device; playing silently.").
std::unique_ptr<AudioBackend> openSdlAudioOrSilence(const LogSink& log);

}  // namespace eng
