#pragma once
// Sound output. Effects play one-shot on a pool of channels that grows on demand; one channel loops music.
// Sounds are PCM the game synthesises itself, registered by name.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"

namespace eng {

struct Pcm {
    int sampleRate = 44100;
    std::vector<int16_t> samples;  // mono
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void registerSound(const std::string& name, Pcm pcm) = 0;
    virtual void playEffect(const std::string& name, float volume = 1.f) = 0;
    virtual void playMusic(const std::string& name, float volume = 1.f) = 0;
    virtual void stopMusic() = 0;
    // A looping effect of its own (one per name), started or re-levelled by playLoop, ended by stopLoop.
    virtual void playLoop(const std::string& name, float volume = 1.f) = 0;
    virtual void stopLoop(const std::string& name) = 0;
    // Holds every sound where it is (the game went to the background) and lets it go on.
    virtual void setPaused(bool paused) = 0;
    // How many effects were asked for (tests hear sounds through this on the silent backend).
    virtual uint64_t effectsPlayed() const = 0;
};

// No device: remembers what it was asked to play.
class SilentAudio final : public AudioBackend {
public:
    void registerSound(const std::string&, Pcm) override {}
    void playEffect(const std::string& name, float volume) override {
        ++played_;
        last = name;
        lastVolume = volume;
    }
    void playMusic(const std::string& name, float volume) override {
        music = name;
        musicVolume = volume;
    }
    void stopMusic() override { music.clear(); }
    void playLoop(const std::string& name, float volume) override { loops[name] = volume; }
    void stopLoop(const std::string& name) override { loops.erase(name); }
    void setPaused(bool p) override { paused = p; }
    uint64_t effectsPlayed() const override { return played_; }
    std::string last, music;
    float lastVolume = 0, musicVolume = 0;
    std::map<std::string, float, std::less<>> loops;
    bool paused = false;

private:
    uint64_t played_ = 0;
};

}  // namespace eng
