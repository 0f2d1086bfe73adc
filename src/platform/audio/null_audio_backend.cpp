/*
 * Stands in for a sound device by keeping voices in numbered slots, timing them with Step and
 * recording what happens to them. A slot whose sound is -1 is free and is reused by a later Start,
 * so a voice id is good only until its sound ends or is stopped. Sounds must be prepared before
 * they can be started, and without Step a one-shot never ends.
 */
#include "platform/audio/null_audio_backend.h"

namespace tw {

NullAudioBackend::NullAudioBackend(int sampleRate, int channels) : rate_(sampleRate), channels_(channels) {
    // Both bounded: a voice exists only on a free channel, and the record drops its older half.
    voices_.reserve(static_cast<size_t>(channels > 0 ? channels : 0));
    records_.reserve(2 * kRecordsKept);
}

// The id is the position in sounds_, so entries must keep their order once handed out.
int NullAudioBackend::Prepare(const PreparedSound& sound) {
    sounds_.push_back(sound);
    sounds_.back().samples.shrink_to_fit();
    return static_cast<int>(sounds_.size()) - 1;
}

// Reads the sound from the slot, so it must be called before the slot is freed; with sound at -1
// the lookup would be out of range.
void NullAudioBackend::Note(AudioRecord::Kind kind, int voice) {
    const Voice& v = voices_[voice];
    const PreparedSound& s = sounds_[v.sound];
    if (records_.size() == 2 * kRecordsKept)
        records_.erase(records_.begin(), records_.begin() + static_cast<long>(kRecordsKept));
    records_.push_back({kind, s.name, s.category, v.volume, v.pan, s.loop, clock_, voice});
}

// Takes the lowest free slot and adds one only below the channel limit. With 2 channels, a third
// concurrent start returns -1.
int NullAudioBackend::Start(int sound, float volume, float pan, bool paused) {
    if (sound < 0 || sound >= static_cast<int>(sounds_.size())) return -1;
    int slot = -1;
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].sound < 0) {
            slot = static_cast<int>(i);
            break;
        }
    if (slot < 0) {
        if (static_cast<int>(voices_.size()) >= channels_) return -1;  // as a full mixer would
        voices_.emplace_back();
        slot = static_cast<int>(voices_.size()) - 1;
    }
    voices_[slot] = {sound, volume, pan, paused, 0.0};
    Note(AudioRecord::Kind::Play, slot);
    return slot;
}

// A voice that has already ended is ignored, so no Stop follows its End in the record.
void NullAudioBackend::Stop(int voice) {
    if (!IsPlaying(voice)) return;
    Note(AudioRecord::Kind::Stop, voice);
    voices_[voice].sound = -1;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].volume = volume;
}
void NullAudioBackend::SetPan(int voice, float pan) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice].pan = pan;
}

// Pausing twice records one event. Step skips the voice until Resume, so its position holds.
void NullAudioBackend::Pause(int voice) {
    if (!IsPlaying(voice) || voices_[voice].paused) return;
    voices_[voice].paused = true;
    Note(AudioRecord::Kind::Pause, voice);
}

void NullAudioBackend::Resume(int voice) {
    if (!IsPlaying(voice) || !voices_[voice].paused) return;
    voices_[voice].paused = false;
    Note(AudioRecord::Kind::Resume, voice);
}

bool NullAudioBackend::IsPlaying(int voice) {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].sound >= 0;
}

// Position is in seconds: 24000 samples at a rate of 48000 end once it reaches 0.5. Loops have no
// end, and the clock advances even when all voices are paused.
void NullAudioBackend::Step(float seconds) {
    clock_ += seconds;
    for (size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.sound < 0 || v.paused) continue;
        v.position += seconds;
        const PreparedSound& s = sounds_[v.sound];
        if (!s.loop && v.position * rate_ >= static_cast<double>(s.samples.size())) {
            Note(AudioRecord::Kind::End, static_cast<int>(i));
            v.sound = -1;
        }
    }
}

// Covers only the records still kept, oldest first.
std::vector<std::string> NullAudioBackend::Played() const {
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.kind == AudioRecord::Kind::Play) out.emplace_back(r.sound);
    return out;
}

// Listed in slot order, which can differ from start order once slots are reused.
std::vector<std::string> NullAudioBackend::Playing() const {
    std::vector<std::string> out;
    for (const auto& v : voices_)
        if (v.sound >= 0) out.push_back(sounds_[v.sound].name);
    return out;
}

// A freed slot still gives its last volume until it is reused.
float NullAudioBackend::VoiceVolume(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) ? voices_[voice].volume : 0.0f;
}
float NullAudioBackend::VoicePan(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) ? voices_[voice].pan : 0.0f;
}
bool NullAudioBackend::VoicePaused(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices_.size()) && voices_[voice].paused;
}

}  // namespace tw
