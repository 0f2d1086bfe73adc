#pragma once
// SoundEmitter: plays a named sound from content: on enable, or when an event list or button
// calls Play; optionally follows the object (panned by its x) and stops when disabled.
#include <string>

#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace tw {

class SoundEmitter final : public Behaviour {
public:
    std::string sound;
    float volume = 1.0f;
    bool playOnEnable = false;
    bool followObject = false;
    bool stopOnDisable = true;

    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("sound", sound);
        v("volume", volume);
        v("playOnEnable", playOnEnable);
        v("followObject", followObject);
        v("stopOnDisable", stopOnDisable);
    }
    static void Methods(MethodTable& m) {
        m.Add("Play", &SoundEmitter::Play);
        m.Add("PlaySound", &SoundEmitter::PlaySound);
        m.Add("Stop", &SoundEmitter::Stop);
        m.Add("IsPlaying", &SoundEmitter::IsPlaying);
    }

    void Play();
    void PlaySound(std::string name);
    void Stop();
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    SoundHandle handle_;
};

}  // namespace tw
