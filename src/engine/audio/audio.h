#pragma once
// Sound output. Effects play one-shot on a pool of channels that grows on demand; one channel loops music.
// Sounds are PCM the game synthesises itself, registered by name.
#include <cstdint>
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
    // How many effects were asked for (tests hear sounds through this on the silent backend).
    virtual uint64_t effectsPlayed() const = 0;
};

// No device: remembers what it was asked to play.
class SilentAudio final : public AudioBackend {
public:
    void registerSound(const std::string&, Pcm) override {}
    void playEffect(const std::string& name, float) override {
        ++played_;
        last = name;
    }
    void playMusic(const std::string& name, float) override { music = name; }
    void stopMusic() override { music.clear(); }
    uint64_t effectsPlayed() const override { return played_; }
    std::string last, music;

private:
    uint64_t played_ = 0;
};

}  // namespace eng
