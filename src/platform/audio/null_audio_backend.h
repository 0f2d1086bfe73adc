#pragma once
// The null backend: plays nothing, keeps time, and records every play, stop, pause and resume.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace tw {

struct AudioRecord {
    enum class Kind { Play, Stop, End, Pause, Resume };
    Kind kind = Kind::Play;
    // Views of the prepared sound's names, valid as long as the backend.
    std::string_view sound;
    std::string_view category;
    float volume = 0.0f;  // at the moment of the record
    float pan = 0.0f;
    bool loop = false;
    double time = 0.0;  // seconds of the backend's clock
    int voice = -1;
};

class NullAudioBackend final : public AudioBackend {
public:
    // The record keeps the most recent kRecordsKept notes at least: when its reserved room is
    // full the older half goes, so a long session neither grows it nor allocates per note.
    static constexpr size_t kRecordsKept = 2048;

    explicit NullAudioBackend(int sampleRate = 44100, int channels = 32);

    std::string Describe() const override { return "null (recording)"; }
    int sampleRate() const override { return rate_; }
    int Prepare(const PreparedSound& sound) override;
    int Start(int sound, float volume, float pan, bool paused) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;
    void SetPan(int voice, float pan) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    bool IsPlaying(int voice) override;
    void SetEffects(float echoSend, float lowpassHz) override {
        echo_ = echoSend;
        lowpass_ = lowpassHz;
    }
    void Step(float seconds) override;

    // What the tests read, oldest first.
    const std::vector<AudioRecord>& records() const { return records_; }
    std::vector<std::string> Played() const;   // names of every Play, in order
    std::vector<std::string> Playing() const;  // names of the voices sounding now
    float VoiceVolume(int voice) const;
    float VoicePan(int voice) const;
    bool VoicePaused(int voice) const;
    float echoSend() const { return echo_; }
    float lowpass() const { return lowpass_; }
    double clock() const { return clock_; }
    void ClearRecords() { records_.clear(); }

private:
    struct Voice {
        int sound = -1;
        float volume = 0, pan = 0;
        bool paused = false;
        double position = 0;  // seconds played
    };
    void Note(AudioRecord::Kind kind, int voice);
    int rate_;
    int channels_;
    std::deque<PreparedSound> sounds_;  // a deque: records view their names, which must not move
    std::vector<Voice> voices_;
    std::vector<AudioRecord> records_;
    double clock_ = 0;
    float echo_ = 0, lowpass_ = 0;
};

}  // namespace tw
