#include "platform/audio/sound_emitter.h"

namespace tw {

void SoundEmitter::Play() { PlaySound(sound); }

void SoundEmitter::PlaySound(std::string name) {
    if (name.empty()) return;
    handle_ = followObject ? Audio::PlayAttached(name, gameObject(), volume) : Audio::Play(name, volume);
}

void SoundEmitter::Stop() {
    Audio::Stop(handle_);
    handle_ = {};
}

bool SoundEmitter::IsPlaying() const { return Audio::IsPlaying(handle_); }

void SoundEmitter::OnEnable() {
    if (playOnEnable) Play();
}

void SoundEmitter::OnDisable() {
    if (stopOnDisable) Stop();
}

}  // namespace tw
