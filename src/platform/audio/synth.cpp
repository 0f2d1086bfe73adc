/*
 * Renders recipes to sample buffers, offline and without shared state, so several can run at once.
 * Synthesize sizes the buffer from RenderedSeconds, lets RenderVoice add each voice to it, then
 * applies gain, the mix filter, the echo, the peak scaling and a closing fade, in that order. For
 * loops, note tails wrap round to the start, rates are snapped to whole cycles, and the filter and
 * echo run an extra pass to settle their state. SynthesisJob spreads Synthesize calls over threads
 * that claim recipes through one atomic counter; its results may be read once Finish has joined
 * them.
 */
#include "platform/audio/synth.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace tw {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Small deterministic generator, independent of the game's shared random numbers.
struct Noise {
    uint32_t state;
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;  // pink filter
    float brown = 0;
    // Xorshift never leaves a state of zero, so seed 0 gets a fixed state instead. Any other seed
    // stays nonzero because the multiplier is odd.
    explicit Noise(uint32_t seed) : state(seed ? seed * 2654435761u : 0x9E3779B9u) {}
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Next(NoiseColor c) {
        float w = White();
        switch (c) {
            case NoiseColor::White: return w;
            case NoiseColor::Pink: {
                // Paul Kellet's refined pink filter.
                b0 = 0.99886f * b0 + w * 0.0555179f;
                b1 = 0.99332f * b1 + w * 0.0750759f;
                b2 = 0.96900f * b2 + w * 0.1538520f;
                b3 = 0.86650f * b3 + w * 0.3104856f;
                b4 = 0.55000f * b4 + w * 0.5329522f;
                b5 = -0.7616f * b5 - w * 0.0168980f;
                float p = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
                // b6 is set after the sum, so it adds the previous call's white sample rather than
                // the current one.
                b6 = w * 0.115926f;
                return p * 0.11f;
            }
            case NoiseColor::Brown:
                // A leaky sum: dividing by 1.02 pulls the level back towards zero, so with input
                // in [-1, 1] it stays within [-1, 1] instead of drifting away.
                brown = (brown + 0.02f * w) / 1.02f;
                return brown * 3.5f;
        }
        return w;
    }
};

// Band-limited step correction for square and saw edges.
double PolyBlep(double t, double dt) {
    // t is the phase since the edge and dt the phase per sample, so only the samples within one
    // step of the edge change. The correction runs from -1 to 0 just after the edge and from 0 to
    // 1 just before it.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Oscillator(Wave w, double phase, double dt, float duty) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
        // At the wrap the raw saw drops from 1 to -1; subtracting the correction brings both sides
        // to 0 at the edge itself. The triangle has no such jump and needs none.
        case Wave::Saw: return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
        case Wave::Square: {
            double v = phase < duty ? 1.0 : -1.0;
            v += PolyBlep(phase, dt);
            // p2 is the phase measured from the falling edge at `duty`, wrapped into 0..1. That
            // edge goes down, so its correction is subtracted where the rising one is added.
            double p2 = phase - duty;
            if (p2 < 0) p2 += 1.0;
            v -= PolyBlep(p2, dt);
            return v;
        }
        case Wave::Noise: return 0.0;
    }
    return 0.0;
}

// Envelope level t seconds into a note held for `gate` seconds.
float EnvelopeAt(const Envelope& e, float t, float gate) {
    auto held = [&](float x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) {
            float k = 1.0f - x / e.decay;
            return e.sustain + (1.0f - e.sustain) * k * k;
        }
        return e.sustain;
    };
    if (t < gate) return held(t);
    float x = t - gate;
    if (x >= e.release) return 0.0f;
    float k = 1.0f - x / e.release;
    // The release starts from the level reached at the gate, so a note let go during its attack
    // doesn't jump. With attack 0.1, gate 0.05 and release 0.1, it leaves from 0.5 and is at 0.5 *
    // 0.25 = 0.125 halfway down.
    return held(gate) * k * k;
}

// Topology-preserving state-variable filter: stays stable while its cutoff moves.
struct Svf {
    double ic1 = 0, ic2 = 0;
    double a1 = 1, a2 = 0, a3 = 0, k = 1.414;
    void Tune(double cutoff, double q, double sr) {
        // The tangent below grows without bound towards half the sample rate, so the cutoff stops
        // at 0.45 of the rate: 19845 Hz at 44100.
        cutoff = std::clamp(cutoff, 10.0, sr * 0.45);
        double g = std::tan(M_PI * cutoff / sr);
        k = 1.0 / std::max(0.1, q);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    double Process(double x, FilterType type) {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        // ic1 and ic2 carry the filter from sample to sample. Tune leaves them alone, which is
        // what lets the cutoff move mid-buffer without a restart.
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (type) {
            case FilterType::Lowpass: return v2;
            case FilterType::Bandpass: return v1;
            case FilterType::Highpass: return x - k * v1 - v2;
            case FilterType::None: return x;
        }
        return x;
    }
};

// Moves a rate to the nearest one that fits whole cycles into the loop, at least one. 0.3 Hz over
// 4 s is 1.2 cycles, so it becomes 1 cycle, or 0.25 Hz. A rate of zero or less passes through, so
// a modulation that is off stays off.
float SnapRate(float rate, float loopSeconds) {
    if (rate <= 0.0f || loopSeconds <= 0.0f) return rate;
    return std::max(1.0f, std::round(rate * loopSeconds)) / loopSeconds;
}

// Envelopes, sweeps and filter moves are computed at this many samples per step.
constexpr size_t kControlStep = 16;

// Filters a buffer in place. A loop runs through twice so the filter's state at the end
// carries into the start.
void FilterBuffer(std::vector<float>& buf, const FilterSettings& f, double sr, bool circular, double spanStart,
                  double spanEnd) {
    if (f.type == FilterType::None || buf.empty()) return;
    Svf svf;
    size_t n = buf.size();
    double span = std::max(1.0, spanEnd - spanStart);
    // A loop's filter sweep must come round in whole cycles.
    float lfoRate = circular ? SnapRate(f.lfoRate, static_cast<float>(n / sr)) : f.lfoRate;
    bool moving = f.cutoffTo > 0.0f || (f.lfoRate > 0.0f && f.lfoDepth != 0.0f);
    auto cutoffAt = [&](size_t i) {
        double c = f.cutoff;
        if (f.cutoffTo > 0.0f) {
            double x = std::clamp((static_cast<double>(i) - spanStart) / span, 0.0, 1.0);
            // Interpolates evenly in pitch: from 2000 Hz to 400 Hz, the halfway point is about 894
            // Hz, not 1200. Outside the span x is clamped, so the cutoff rests at either end.
            c = f.cutoff * std::pow(f.cutoffTo / f.cutoff, x);
        }
        if (lfoRate > 0.0f && f.lfoDepth != 0.0f)
            c *= std::pow(2.0, f.lfoDepth * std::sin(kTwoPi * lfoRate * (static_cast<double>(i) / sr)));
        return c;
    };
    auto run = [&](bool write) {
        if (!moving) svf.Tune(f.cutoff, f.q, sr);
        size_t tunedAt = 0;
        // Forces a tuning on the first sample processed in each pass, even when it comes before a
        // full control step has gone by.
        bool tuned = false;
        for (size_t i = 0; i < n; ++i) {
            // Silence into a settled filter stays silence: most of a sparse voice is skipped.
            if (buf[i] == 0.0f && std::fabs(svf.ic1) < 1e-12 && std::fabs(svf.ic2) < 1e-12) {
                svf.ic1 = svf.ic2 = 0.0;
                continue;
            }
            if (moving && (!tuned || i - tunedAt >= kControlStep)) {
                svf.Tune(cutoffAt(i), f.q, sr);
                tunedAt = i;
                tuned = true;
            }
            double y = svf.Process(buf[i], f.type);
            if (write) buf[i] = static_cast<float>(y);
        }
    };
    // The first pass must not write: it only brings svf to its end-of-loop state, and the second
    // pass needs the same unfiltered input.
    if (circular) run(false);
    run(true);
}

float VoiceEnd(const VoiceRecipe& v) {
    float end = 0.0f;
    if (v.notes.empty()) return v.start + v.duration + v.envelope.release;
    for (const auto& n : v.notes) end = std::max(end, v.start + n.start + n.length + v.envelope.release);
    return end;
}

float EchoTail(const EchoSettings& e) {
    if (e.delay <= 0.0f || e.mix <= 0.0f) return 0.0f;
    float fb = std::clamp(e.feedback, 0.0f, 0.95f);
    // Repeats until they fall below -60 dB, at most three seconds.
    float repeats = fb > 0.0f ? std::ceil(std::log(0.001f) / std::log(fb)) : 1.0f;
    return std::min(3.0f, repeats * e.delay);
}

void RenderVoice(const SoundRecipe& r, const VoiceRecipe& v, std::vector<float>& out, double sr, bool loop,
                 float loopSeconds) {
    size_t total = out.size();
    // The voice gets a buffer of its own so that its filter doesn't touch the voices already in
    // `out`.
    std::vector<float> buf(total, 0.0f);
    // One generator serves all the notes of the voice, so repeated noise hits differ from each
    // other while the whole render stays repeatable.
    Noise noise(v.seed);
    std::vector<Note> notes = v.notes;
    if (notes.empty()) notes.push_back({0.0f, v.duration, v.frequency, 1.0f});
    Lfo vibrato = v.vibrato, tremolo = v.tremolo;
    if (loop) {
        vibrato.rate = SnapRate(vibrato.rate, loopSeconds);
        tremolo.rate = SnapRate(tremolo.rate, loopSeconds);
    }
    Envelope env = v.envelope;
    env.attack = std::max(env.attack, 0.0005f);  // no clicks from instant edges
    env.release = std::max(env.release, 0.002f);
    env.decay = std::max(env.decay, 0.0001f);

    double firstSample = 1e300, lastSample = 0;
    for (const Note& note : notes) {
        double t0 = v.start + note.start;
        size_t begin = static_cast<size_t>(std::llround(t0 * sr));
        float gate = note.length;
        float noteSeconds = gate + env.release;
        size_t count = static_cast<size_t>(std::ceil(noteSeconds * sr));
        firstSample = std::min(firstSample, static_cast<double>(begin));
        lastSample = std::max(lastSample, static_cast<double>(begin + count));
        // The snap below shifts the pitch slightly: 440.3 Hz in a 2 s loop is 880.6 cycles, so it
        // becomes 881 cycles, or 440.5 Hz. The release then wraps onto the attack in phase.
        // Shorter notes keep their exact frequency.
        double f0 = note.frequency;
        // A tone that fills the whole loop must come round to its start phase.
        if (loop && v.wave != Wave::Noise && !v.sweep.on && t0 <= 0.0 && gate >= loopSeconds - 1e-4f)
            f0 = SnapRate(static_cast<float>(f0), loopSeconds);
        double f1 = f0;
        if (v.sweep.on) f1 = v.sweep.ratio ? f0 * v.sweep.to : v.sweep.to;
        double sweepTime = v.sweep.time > 0.0f ? v.sweep.time : gate;
        double phase = 0.0;
        double f = f0, trem = 1.0;
        for (size_t i = 0; i < count; ++i) {
            double t = i / sr;
            float level = EnvelopeAt(env, static_cast<float>(t), gate);
            // Testing t against the gate keeps a note going through a silent moment while held,
            // such as the first sample of the attack, where the level is also 0.
            if (level <= 0.0f && t > gate) break;
            if (i % kControlStep == 0) {
                f = f0;
                if (v.sweep.on) {
                    double x = std::min(1.0, t / sweepTime);
                    // Exponential needs both ends above zero and falls back to linear otherwise.
                    // Halfway from 400 to 1600 Hz it gives 800, while linear gives 1000.
                    f = v.sweep.exponential && f0 > 0 && f1 > 0 ? f0 * std::pow(f1 / f0, x) : f0 + (f1 - f0) * x;
                }
                // Vibrato and tremolo run on the sound's time rather than the note's, so they
                // carry on across notes and, with their snapped rates, across the loop's seam.
                double abs = t0 + t;
                if (vibrato.rate > 0.0f)
                    f *= std::pow(2.0, vibrato.depth / 12.0 * std::sin(kTwoPi * vibrato.rate * abs));
                if (tremolo.rate > 0.0f) trem = 1.0 - tremolo.depth * 0.5 * (1.0 - std::cos(kTwoPi * tremolo.rate * abs));
            }
            double amp = level * v.gain * note.gain * trem;
            double s;
            if (v.wave == Wave::Noise) {
                s = noise.Next(v.noise);
            } else {
                double dt = f / sr;
                s = Oscillator(v.wave, phase, dt, v.duty);
                // Phase is accumulated step by step instead of computed from t * f, so a change of
                // frequency bends the wave without a jump.
                phase += dt;
                phase -= std::floor(phase);
            }
            size_t at = begin + i;
            // In a loop, whatever runs past the end is added to the start, which keeps release
            // tails. In a one-shot it is dropped.
            if (at >= total) {
                if (!loop) break;
                at %= total;
            }
            buf[at] += static_cast<float>(s * amp);
        }
    }
    if (firstSample > lastSample) firstSample = 0;
    FilterBuffer(buf, v.filter, sr, loop, firstSample, lastSample);
    for (size_t i = 0; i < total; ++i) out[i] += buf[i];
}

void ApplyEcho(std::vector<float>& buf, const EchoSettings& e, double sr, bool circular) {
    if (e.delay <= 0.0f || e.mix <= 0.0f || buf.empty()) return;
    size_t d = std::max<size_t>(1, static_cast<size_t>(std::llround(e.delay * sr)));
    float fb = std::clamp(e.feedback, 0.0f, 0.95f);
    std::vector<float> line(d, 0.0f);
    size_t n = buf.size();
    std::vector<float> dry = buf;
    size_t pos = 0;  // kept across passes: the line must line up with the loop
    auto run = [&](bool write) {
        for (size_t i = 0; i < n; ++i) {
            // The slot at pos holds the sample written d steps ago; it is read before being
            // overwritten. With mix 0.25 and feedback 0.3 the echoes of a sample come at 0.25,
            // 0.075 and 0.0225 of its level.
            float delayed = line[pos];
            line[pos] = dry[i] + delayed * fb;
            pos = (pos + 1) % d;
            if (write) buf[i] = dry[i] + e.mix * delayed;
        }
    };
    // For a loop the first pass fills the delay line with the end of the loop.
    if (circular) run(false);
    run(true);
}

}  // namespace

// Accepts a letter in either case, an optional '#' or lowercase 'b', and a single octave digit
// with an optional minus. `hz` is written only on success.
bool NoteFrequency(const std::string& name, float& hz) {
    if (name.size() < 2) return false;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return false;
    int semis = base[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') { ++semis; ++i; }
    else if (name[i] == 'b') { --semis; ++i; }
    if (i >= name.size()) return false;
    bool neg = false;
    if (name[i] == '-') { neg = true; ++i; }
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i])) || i + 1 != name.size()) return false;
    int octave = (name[i] - '0') * (neg ? -1 : 1);
    // C-1 is number 0 and A4 is 69. "C#5" gives 6 * 12 + 1 = 73, four semitones above A4, or about
    // 554.4 Hz.
    int midi = (octave + 1) * 12 + semis;
    hz = static_cast<float>(440.0 * std::pow(2.0, (midi - 69) / 12.0));
    return true;
}

float RenderedSeconds(const SoundRecipe& r) {
    // An explicit length wins outright: later voices and the echo tail don't extend it.
    if (r.length > 0.0f) return r.length;
    float end = 0.0f;
    for (const auto& v : r.voices) end = std::max(end, VoiceEnd(v));
    return end + EchoTail(r.echo);
}

std::vector<float> Synthesize(const SoundRecipe& r, int sampleRate) {
    double sr = sampleRate;
    float seconds = RenderedSeconds(r);
    size_t total = static_cast<size_t>(std::ceil(std::max(seconds, 0.001f) * sr));
    std::vector<float> out(total, 0.0f);
    for (const auto& v : r.voices) RenderVoice(r, v, out, sr, r.loop, seconds);
    if (r.gain != 1.0f)
        for (float& s : out) s *= r.gain;
    FilterBuffer(out, r.filter, sr, r.loop, 0, static_cast<double>(total));
    ApplyEcho(out, r.echo, sr, r.loop);
    // The peak is measured after the echo, since filters and echoes can raise it. With no
    // normalize, a peak of 1.4 is scaled by 0.7 and a quiet sound is left alone; with normalize
    // 0.8, a peak of 0.2 is scaled up by 4. A silent buffer is skipped, avoiding a division by
    // zero.
    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    float target = r.normalize > 0.0f ? std::min(r.normalize, kSynthMaxPeak) : kSynthMaxPeak;
    if (peak > 0.0f && (r.normalize > 0.0f || peak > kSynthMaxPeak)) {
        float k = target / peak;
        for (float& s : out) s *= k;
    }
    // One-shots end in silence even when a voice was cut by an explicit length.
    if (!r.loop) {
        // 4 ms is 176 samples at 44100, fewer if the sound is shorter. The last sample is
        // multiplied by 0. Loops skip this, as it would leave a dip at the seam.
        size_t fade = std::min(total, static_cast<size_t>(0.004 * sr));
        for (size_t i = 0; i < fade; ++i) out[total - 1 - i] *= static_cast<float>(i) / fade;
    }
    return out;
}


// The job keeps only pointers, so the recipes must outlive it and stay unchanged while it runs.
SynthesisJob::SynthesisJob(std::vector<const SoundRecipe*> recipes, int sampleRate)
    : recipes_(std::move(recipes)), out_(recipes_.size()), sampleRate_(sampleRate) {
    // The costliest first (long loops with many voices), so no thread is left with one at the end.
    order_.resize(recipes_.size());
    std::vector<double> cost(recipes_.size());
    for (size_t i = 0; i < recipes_.size(); ++i) {
        order_[i] = i;
        double notes = 0;
        // A voice counts as 1 plus a tenth per listed note, multiplied by the length: a 2 s sound
        // with one voice of 10 notes costs 4. It only decides the order of work, not the results.
        for (const auto& v : recipes_[i]->voices) notes += 1.0 + static_cast<double>(v.notes.size()) * 0.1;
        cost[i] = RenderedSeconds(*recipes_[i]) * notes;
    }
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return cost[a] > cost[b]; });
}

SynthesisJob::~SynthesisJob() {
    // Threads finish the recipe they are on, then find no index left. The join is required: they
    // use this object's members, and destroying a joinable std::thread ends the program.
    next_ = order_.size();  // whatever is left is not wanted
    for (auto& t : threads_) t.join();
}

void SynthesisJob::Work() {
    // The atomic increment hands each index to one thread, and out_ is never resized while they
    // run, so the writes go to separate slots without a lock. Storing at order_[k] puts results
    // back in the caller's order.
    for (size_t k = next_++; k < order_.size(); k = next_++) out_[order_[k]] = Synthesize(*recipes_[order_[k]], sampleRate_);
}

void SynthesisJob::Launch(unsigned threads) {
    // With no recipes or zero threads nothing is started, and Finish renders everything on the
    // calling thread.
    threads = std::min<unsigned>(threads, static_cast<unsigned>(recipes_.size()));
    for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
}

std::vector<std::vector<float>> SynthesisJob::Finish() {
    Work();
    // Work returns once no recipe is unclaimed, but other threads may still be rendering theirs,
    // so out_ is complete only after the joins. It is then moved out, so Finish is meant to be
    // called once.
    for (auto& t : threads_) t.join();
    threads_.clear();
    return std::move(out_);
}

unsigned SynthesisJob::Cores() {
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<unsigned>(std::clamp(CPU_COUNT(&set), 1, 8));
#endif
    // hardware_concurrency may return 0 when the count is unknown; the clamp makes that 1.
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

std::vector<std::vector<float>> SynthesizeAll(const std::vector<const SoundRecipe*>& recipes, int sampleRate) {
    SynthesisJob job(recipes, sampleRate);
    // One core is left for the calling thread, which works inside Finish. Cores is at least 1, so
    // the unsigned subtraction can't wrap.
    job.Launch(SynthesisJob::Cores() - 1);
    return job.Finish();
}

}  // namespace tw
