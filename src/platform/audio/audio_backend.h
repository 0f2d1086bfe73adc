#pragma once
// Where mixed sound goes. The mixer (audio_system) decides volumes and pans; a backend only
// plays prepared sounds on voices. Two exist: SDL_mixer (falling back to SDL's dummy driver
// where there is no sound device) and the null backend, which plays nothing and records
// what would have played (tests read it; it is also the last fall-back).
#include <memory>
#include <string>
#include <vector>

namespace tw {

struct PreparedSound {
    std::string name;
    std::string category;
    std::vector<float> samples;  // mono, at the backend's rate
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::string Describe() const = 0;
    virtual int sampleRate() const = 0;

    // Sounds are prepared once, then started by index any number of times.
    virtual int Prepare(const PreparedSound& sound) = 0;
    // A voice id (>= 0), or -1 when none is free.
    virtual int Start(int sound, float volume, float pan, bool paused) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;  // 0..1
    virtual void SetPan(int voice, float pan) = 0;        // -1 left .. 1 right
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual bool IsPlaying(int voice) = 0;  // a paused voice still plays; a finished one-shot does not
    // Mix-wide effects a snapshot sets: echo send level and a low-pass (0 Hz: off).
    virtual void SetEffects(float echoSend, float lowpassHz) = 0;
    // Advances the backend's own clock (the null backend ends one-shots by it).
    virtual void Step(float seconds) {}
};

// SDL_mixer; null when neither the device nor the dummy driver opens.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(int sampleRate, int channels, float echoDelay, float echoFeedback,
                                                  std::string* report);

}  // namespace tw
