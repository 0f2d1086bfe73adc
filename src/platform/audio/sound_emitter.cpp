#include "platform/audio/sound_emitter.h"

namespace tw {

namespace {

SoundHandle StartNamed(std::string_view name, bool follow, GameObject* self, float volume) {
    return follow ? Audio::PlayAttached(name, self, volume) : Audio::Play(name, volume);
}

}  // namespace

// By view: copying the field into PlaySound's parameter would allocate for a long name.
void SoundEmitter::Play() {
    if (!sound.empty()) handle_ = StartNamed(sound, followObject, gameObject(), volume);
}

void SoundEmitter::PlaySound(std::string name) {
    if (!name.empty()) handle_ = StartNamed(name, followObject, gameObject(), volume);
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
