/*
 * Makes SoundEmitter known to the component registry under its content name.
 */
#include "platform/audio/register_audio.h"

#include "platform/audio/sound_emitter.h"

namespace tw {

void RegisterAudioComponents() { ComponentRegistry::Get().Register<SoundEmitter>("SoundEmitter"); }

}  // namespace tw
