// SDL_mixer output. SDL_mixer has no groups, so the mixer above keeps the channel-to-category
// table; this file only plays chunks on channels and runs the snapshot effects on the mix.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/base/log.h"

namespace tw {

namespace {

// Echo send and low-pass on the final mix. Runs on SDL's audio thread; reads its settings
// through atomics written by the main thread.
struct PostMix {
    // Each target is a lone number that publishes no other data, so relaxed order is enough; one
    // callback may see a new echo with an old low-pass.
    std::atomic<float> echo{0.0f};
    std::atomic<float> lowpass{0.0f};
    int rate = 44100;
    float feedback = 0.4f;
    // Open sizes it to an even count of at least 2, which Process relies on when it reads pos + 1.
    std::vector<float> line;  // stereo interleaved delay line
    size_t pos = 0;
    float lp[2] = {0, 0};
    // Only Process touches these two, like pos and lp, so they need no atomics.
    float echoNow = 0, cutNow = 0;

    static void Run(void* self, Uint8* stream, int len) { static_cast<PostMix*>(self)->Process(stream, len); }

    // Takes interleaved 16-bit stereo, the format Open insists on; 4096 bytes are 1024 frames.
    void Process(Uint8* stream, int len) {
        auto* s = reinterpret_cast<Sint16*>(stream);
        size_t frames = static_cast<size_t>(len) / (2 * sizeof(Sint16));
        float echoTarget = echo.load(std::memory_order_relaxed);
        float cutTarget = lowpass.load(std::memory_order_relaxed);
        // echoNow is tested as well as its target, so a send just switched off fades before the
        // work stops: from 0.5 down to 0.0001 takes about 8500 frames.
        bool idle = echoTarget <= 0.0f && echoNow <= 0.0001f && cutTarget <= 0.0f && cutNow <= 0.0f;
        if (idle) {
            // Keep the delay line moving silent, so an echo never replays old sound.
            std::fill(line.begin(), line.end(), 0.0f);
            return;
        }
        for (size_t f = 0; f < frames; ++f) {
            // Each frame closes a thousandth of the gap, a time constant of 1000 frames or about
            // 23 ms at 44100 Hz.
            echoNow += (echoTarget - echoNow) * 0.001f;  // glide, no zipper noise
            cutNow = cutTarget;
            float a = 1.0f;
            // One-pole coefficient: a 1000 Hz cutoff at 44100 Hz gives 1 - exp(-0.1425), about
            // 0.133, so each sample moves lp 13% of the way to the input.
            if (cutNow > 0.0f) a = 1.0f - std::exp(-2.0f * 3.14159265f * cutNow / static_cast<float>(rate));
            for (int ch = 0; ch < 2; ++ch) {
                float x = s[2 * f + ch] / 32768.0f;
                if (cutNow > 0.0f) {
                    lp[ch] += a * (x - lp[ch]);
                    x = lp[ch];
                }
                float delayed = line[pos + ch];
                // Feedback goes into the line but the send level does not, so the line is already
                // filled with recent sound when the send rises. With 0.4 the repeats run at 1, 0.4
                // and 0.16 of the send.
                line[pos + ch] = x + delayed * feedback;
                float y = x + delayed * echoNow;
                // The clamp comes before the cast, because converting an out-of-range float to
                // Sint16 is undefined.
                s[2 * f + ch] = static_cast<Sint16>(std::clamp(y, -1.0f, 1.0f) * 32767.0f);
            }
            pos += 2;
            if (pos >= line.size()) pos = 0;
        }
    }
};

// A sound id indexes pcm_, chunks_ and loops_, which grow together in Prepare; a voice id packs a
// channel with its generation.
class SdlMixerBackend final : public AudioBackend {
public:
    // The order matters: the callback is detached before post_ dies, and channels are halted
    // before their chunks are freed. The chunks only borrow their samples, which pcm_ releases
    // afterwards.
    ~SdlMixerBackend() override {
        if (!opened_) return;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    // On failure opened_ stays false, so the destructor leaves SDL alone.
    bool Open(int rate, int channels, float echoDelay, float echoFeedback, std::string* report) {
        auto attempt = [&]() {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            // No format changes allowed: SDL converts, so every chunk is 16-bit stereo at `rate`.
            if (Mix_OpenAudioDevice(rate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
                // Balances the init, so the second attempt starts the subsystem again and picks
                // its driver anew.
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return false;
            }
            return true;
        };
        std::string first;
        if (!attempt()) {
            // Copied at once, since the second attempt can overwrite SDL's error text.
            first = Mix_GetError();
            const char* env = std::getenv("SDL_AUDIODRIVER");
            if (env && std::string(env) == "dummy") {
                if (report) *report = "SDL_mixer did not open the dummy driver: " + first;
                return false;
            }
            // No sound device here (a server, a container): the dummy driver keeps the game's
            // timing of sounds without output.
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            if (!attempt()) {
                if (report) *report = "SDL_mixer opened neither a device (" + first + ") nor the dummy driver (" +
                                      std::string(Mix_GetError()) + ")";
                return false;
            }
        }
        opened_ = true;
        rate_ = rate;  // no changes were allowed: the device runs at the rate asked for
        channels_ = Mix_AllocateChannels(channels);
        generation_.assign(channels_, 0);
        // post_ must be complete before Mix_SetPostMix, after which the audio thread may call it
        // at any time. A delay of 0.25 s at 44100 Hz makes 11025 frames, or 22050 floats.
        post_.rate = rate_;
        post_.feedback = echoFeedback;
        post_.line.assign(std::max<size_t>(2, static_cast<size_t>(echoDelay * rate_) * 2), 0.0f);
        Mix_SetPostMix(&PostMix::Run, &post_);
        const char* driver = SDL_GetCurrentAudioDriver();
        describe_ = "SDL_mixer on the '" + std::string(driver ? driver : "?") + "' driver at " +
                    std::to_string(rate_) + " Hz, " + std::to_string(channels_) + " channels";
        if (!first.empty()) describe_ += " (no sound device: " + first + ")";
        if (report) *report = describe_;
        return true;
    }

    std::string Describe() const override { return describe_; }
    int sampleRate() const override { return rate_; }

    int Prepare(const PreparedSound& sound) override {
        // The chunk points into this buffer without copying it. When pcm_ grows, the inner vectors
        // move but their heap buffers stay put, so earlier chunks remain valid.
        auto& pcm = pcm_.emplace_back(sound.samples.size() * 2);
        for (size_t i = 0; i < sound.samples.size(); ++i) {
            auto v = static_cast<Sint16>(std::clamp(sound.samples[i], -1.0f, 1.0f) * 32767.0f);
            pcm[2 * i] = v;
            pcm[2 * i + 1] = v;
        }
        // An empty sound still takes an id, with a null chunk that Start refuses.
        Mix_Chunk* chunk = pcm.empty() ? nullptr
                                       : Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm.data()),
                                                           static_cast<Uint32>(pcm.size() * sizeof(Sint16)));
        chunks_.push_back(chunk);
        loops_.push_back(sound.loop);
        return static_cast<int>(chunks_.size()) - 1;
    }

    int Start(int sound, float volume, float pan, bool paused) override {
        if (sound < 0 || sound >= static_cast<int>(chunks_.size()) || !chunks_[sound]) return -1;
        int ch = -1;
        // Takes the lowest idle channel. Mix_Playing also counts a paused channel as playing, so a
        // paused voice keeps its place.
        for (int c = 0; c < channels_; ++c)
            if (!Mix_Playing(c)) {
                ch = c;
                break;
            }
        if (ch < 0) return -1;
        // A voice that starts paused is silent at first, because the audio thread may mix a little
        // of it between the play and pause calls; its real volume is set once it is paused.
        Mix_Volume(ch, paused ? 0 : ToMixVolume(volume));
        Pan(ch, pan);
        if (Mix_PlayChannel(ch, chunks_[sound], loops_[sound] ? -1 : 0) < 0) return -1;
        if (paused) {
            Mix_Pause(ch);
            Mix_Volume(ch, ToMixVolume(volume));
        }
        return Encode(ch);
    }

    void Stop(int voice) override {
        if (int ch = Decode(voice); ch >= 0) Mix_HaltChannel(ch);
    }
    void SetVolume(int voice, float volume) override {
        if (int ch = Decode(voice); ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
    }
    void SetPan(int voice, float pan) override {
        if (int ch = Decode(voice); ch >= 0) Pan(ch, pan);
    }
    void Pause(int voice) override {
        if (int ch = Decode(voice); ch >= 0) Mix_Pause(ch);
    }
    void Resume(int voice) override {
        if (int ch = Decode(voice); ch >= 0) Mix_Resume(ch);
    }
    bool IsPlaying(int voice) override {
        int ch = Decode(voice);
        return ch >= 0 && Mix_Playing(ch);
    }
    void SetEffects(float echoSend, float lowpassHz) override {
        post_.echo.store(echoSend, std::memory_order_relaxed);
        post_.lowpass.store(lowpassHz, std::memory_order_relaxed);
    }

private:
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64 and anything above 1 plays at full level.
    static int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
    void Pan(int ch, float pan) {
        // Equal-power pan; centre is full on both sides so unpanned sounds keep their level.
        pan = std::clamp(pan, -1.0f, 1.0f);
        // Only the side away from the pan is lowered: pan 0.5 gives left cos(0.785) = 0.707, sent
        // as 180, and right 255.
        float left = pan > 0 ? std::cos(pan * 1.5707963f) : 1.0f;
        float right = pan < 0 ? std::cos(-pan * 1.5707963f) : 1.0f;
        Mix_SetPanning(ch, static_cast<Uint8>(left * 255), static_cast<Uint8>(right * 255));
    }
    // A voice id carries its channel's generation, so an id whose channel was reused is stale.
    int Encode(int ch) { return (++generation_[ch] & 0x3FFFFF) * 256 + ch; }
    // Undoes Encode: the first start on channel 3 gives 1 * 256 + 3 = 259, which splits back into
    // channel 3, generation 1. After the next start there the generation is 2 and 259 yields -1. A
    // voice that merely ended still decodes, hence the extra Mix_Playing test in IsPlaying.
    int Decode(int voice) const {
        if (voice < 0) return -1;
        int ch = voice % 256;
        if (ch >= channels_ || (generation_[ch] & 0x3FFFFF) != voice / 256) return -1;
        return ch;
    }

    bool opened_ = false;
    int rate_ = 44100;
    int channels_ = 0;
    std::string describe_;
    std::vector<std::vector<Sint16>> pcm_;
    std::vector<Mix_Chunk*> chunks_;
    std::vector<bool> loops_;
    std::vector<int> generation_;
    PostMix post_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(int sampleRate, int channels, float echoDelay, float echoFeedback,
                                                  std::string* report) {
    auto b = std::make_unique<SdlMixerBackend>();
    // A voice id has room for 256 channel values, and the cap keeps each index within them. On
    // failure the caller gets null and the reason in report.
    if (!b->Open(sampleRate, std::min(channels, 255), echoDelay, echoFeedback, report)) return nullptr;
    return b;
}

}  // namespace tw
