#pragma once
// The sound synthesiser: every named sound is rendered at start from a recipe. A recipe layers
// voices; each voice is an oscillator (sine, square, triangle, saw) or noise (white, pink,
// brown) with an envelope, an optional pitch sweep, vibrato, tremolo and a filter, played once
// or as a sequence of notes. The mix may get a filter and an echo. Loops are rendered so the
// end runs into the start without a click. The output is mono float in [-1, 1].
#include <cstdint>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace tw {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class NoiseColor { White, Pink, Brown };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

struct Envelope {
    float attack = 0.005f;   // seconds from 0 to full
    float decay = 0.05f;     // seconds from full to the sustain level
    float sustain = 0.7f;    // level held until the note ends
    float release = 0.05f;   // seconds from the note's end to silence
};

struct FilterSettings {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;   // Hz at the start
    float cutoffTo = -1.0f;   // Hz at the end of the voice (below 0: no sweep)
    float q = 0.707f;
    float lfoRate = 0.0f;     // Hz
    float lfoDepth = 0.0f;    // octaves either way
};

struct Sweep {
    bool on = false;
    float to = 0.0f;          // Hz, or a ratio of the start when `ratio`
    bool ratio = false;
    float time = -1.0f;       // seconds; below 0: the note's length
    bool exponential = true;  // even steps in pitch rather than in Hz
};

struct Lfo {
    float rate = 0.0f;   // Hz
    float depth = 0.0f;  // vibrato: semitones; tremolo: 0..1 of the level
};

struct Note {
    float start = 0.0f;   // seconds from the voice's start
    float length = 0.1f;  // seconds held (the release follows)
    float frequency = 440.0f;
    float gain = 1.0f;
};

struct VoiceRecipe {
    Wave wave = Wave::Sine;
    NoiseColor noise = NoiseColor::White;
    float duty = 0.5f;
    float frequency = 440.0f;
    float start = 0.0f;
    float duration = 0.1f;  // seconds held, for a voice without notes
    float gain = 0.5f;
    Envelope envelope;
    Sweep sweep;
    Lfo vibrato;
    Lfo tremolo;
    FilterSettings filter;
    std::vector<Note> notes;  // empty: one note of `frequency` for `duration` at `start`
    uint32_t seed = 1;
};

struct EchoSettings {
    float delay = 0.0f;     // seconds
    float feedback = 0.0f;  // 0..0.95
    float mix = 0.0f;       // level of the echoes
};

struct SoundRecipe {
    std::string name;
    std::string category = "SFX";
    std::string where;       // file and JSON path, for messages
    float volume = 1.0f;     // playback level, applied by the mixer
    bool loop = false;
    float length = -1.0f;    // seconds; below 0: to the end of the last voice and its echoes
    float gain = 1.0f;       // rendered into the samples
    float normalize = -1.0f; // peak to scale to; below 0: only scaled down if it would clip
    int maxInstances = 0;    // 0: one for loops, four otherwise
    float minInterval = 0.0f;  // seconds: a Play sooner than this after the last one is ignored
    std::vector<VoiceRecipe> voices;
    FilterSettings filter;
    EchoSettings echo;
};

// Peak level the renderer never exceeds.
inline constexpr float kSynthMaxPeak = 0.98f;

// Renders a recipe at the given rate. Deterministic: the same recipe gives the same samples.
std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

// Renders several recipes on worker threads; the results are in the order given.
std::vector<std::vector<float>> SynthesizeAll(const std::vector<const SoundRecipe*>& recipes, int sampleRate);

// The same, in two halves: Launch puts worker threads on it, and Finish has the calling thread
// join the work until every recipe is rendered. Start-up launches it early, goes on with its
// own work, and finishes it when the sounds are needed.
class SynthesisJob {
public:
    SynthesisJob(std::vector<const SoundRecipe*> recipes, int sampleRate);
    ~SynthesisJob();
    SynthesisJob(const SynthesisJob&) = delete;
    SynthesisJob& operator=(const SynthesisJob&) = delete;
    void Launch(unsigned threads);
    std::vector<std::vector<float>> Finish();
    static unsigned Cores();  // the cores this process may run on (its affinity), at most 8

private:
    void Work();
    std::vector<const SoundRecipe*> recipes_;
    std::vector<std::vector<float>> out_;
    std::vector<size_t> order_;
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;
    int sampleRate_;
};

// The length in seconds a recipe renders to.
float RenderedSeconds(const SoundRecipe& recipe);

// "A4" = 440 Hz, "C#5", "Eb3". False for anything else.
bool NoteFrequency(const std::string& name, float& hz);

}  // namespace tw
