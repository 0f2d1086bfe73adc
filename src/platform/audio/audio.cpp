/*
 * Plays named sounds through one shared mixer, g_mixer; while there is none, the calls that need
 * it do nothing or answer with a default. Prepare can start synthesis on workers early, and Start
 * takes over that work or does its own, opens a backend and publishes the mixer. Play puts a voice
 * on a backend channel. Update, called at the end of a frame by the scene hook, moves snapshot
 * levels, drops ended voices and sends changed volume and pan. Volume, mute and pause setters
 * reach the sounding voices at once.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "platform/audio/audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/sound_bank.h"
#include "platform/automation/harness.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {

// The game's volume, the player's level and the snapshot's mix are kept apart and multiplied only
// in Level, so changing one never loses another.
struct Category {
    std::string name;
    float volume = 1.0f;  // set by the game
    float player = 1.0f;  // the player's own level for the category (settings), apart from the game's
    bool paused = false;
    float mix = 1.0f;     // set by snapshots
    // The two ends of the running transition; mix moves between them in Update.
    float mixFrom = 1.0f, mixTo = 1.0f;
};

// One sounding instance of a recipe. The recipe pointer leads into the mixer's bank, so a voice
// must not outlive the bank.
struct Voice {
    uint32_t handle = 0;
    int backendVoice = -1;
    const SoundRecipe* recipe = nullptr;
    size_t category = 0;
    float volume = 1.0f;
    bool spatial = false;
    Vector3 position;
    bool attached = false;
    Ref<GameObject> follow;
    // These start outside the range of a real level (0 to 1) and pan (-1 to 1), so nothing
    // compares as already sent. Play replaces them with what the backend was started with.
    float sentVolume = -1.0f, sentPan = 2.0f;
    bool paused = false;
};

// What Play needs of a sound, found with one lookup by name.
struct Sound {
    int backendSound = -1;
    const SoundRecipe* recipe = nullptr;
    size_t category = 0;
    // In seconds of the mixer's clock, and meaningful only once started is true.
    double lastStart = 0;
    bool started = false;
};

// The harness reads what played since its last query; the most recent kPlayedKept at least
// are kept, in room reserved at start, so a session without queries neither grows nor allocates.
constexpr size_t kPlayedKept = 1024;

class Mixer {
public:
    SoundBank bank;
    std::unique_ptr<AudioBackend> backend;
    // Not owned: it points at the object held by backend, and is null when another kind of backend
    // is in use.
    NullAudioBackend* recorder = nullptr;
    std::map<std::string, Sound, std::less<>> prepared;  // by sound name
    std::vector<Category> categories;
    std::vector<Voice> voices;
    std::string snapshot;
    float transitionTime = 0, transitionElapsed = 0;
    float echo = 0, echoFrom = 0, echoTo = 0;
    float lowpass = 0, lowpassFrom = 0, lowpassTo = 0, lowpassFinal = 0;
    float master = 1.0f;
    bool muted = false;
    bool appPaused = false;
    Vector3 listenerPosition;
    Ref<GameObject> listener;
    std::set<std::string, std::less<>> warned;
    std::string warnKey;  // kept, so asking again about a name already warned of allocates nothing
    uint32_t nextHandle = 1;
    double synthMs = 0;
    std::vector<const SoundRecipe*> playedSinceQuery;
    double clock = 0;  // seconds of Update

    // True the first time for this kind and name; the message is then built and logged.
    bool FirstWarning(std::string_view kind, std::string_view name) {
        // The kind is part of the key, so a sound and a category that share a name are each warned
        // of once.
        warnKey.assign(kind);
        warnKey += name;
        if (warned.find(warnKey) != warned.end()) return false;
        warned.insert(warnKey);
        return true;
    }

    // Returns -1 for an unknown name. The warning carries the name of the calling function, but
    // comes once per category name, whichever function asks first.
    int CategoryIndex(std::string_view name, const char* op) {
        for (size_t i = 0; i < categories.size(); ++i)
            if (categories[i].name == name) return static_cast<int>(i);
        if (!FirstWarning("category:", name)) return -1;
        std::string list;
        for (const auto& c : categories) list += (list.empty() ? "" : ", ") + c.name;
        Debug::LogWarning(std::string("Audio: ") + op + " of an unknown category '" + std::string(name) +
                          "' (categories: " + list + ")");
        return -1;
    }

    void NotePlayed(const SoundRecipe* recipe) {
        // At 2048 entries the oldest 1024 are dropped before the new one is added, so the list
        // stays within the room reserved in Start.
        if (playedSinceQuery.size() == 2 * kPlayedKept)
            playedSinceQuery.erase(playedSinceQuery.begin(), playedSinceQuery.begin() + static_cast<long>(kPlayedKept));
        playedSinceQuery.push_back(recipe);
    }

    Vector3 ListenerPosition() {
        // The position is stored on each look, so when the listener object is gone the last place
        // it was seen stays in use.
        if (GameObject* g = listener.get()) listenerPosition = g->transform()->position();
        return listenerPosition;
    }

    // Only the x distance counts. With a panWidth of 8, a sound 4 to the right of the listener
    // gets pan 0.5, and from 8 onwards it stays at 1.
    void Spatial(const Voice& v, float& gain, float& pan) {
        gain = 1.0f;
        pan = 0.0f;
        if (!v.spatial) return;
        const MixerConfig& m = bank.mixer();
        float dx = v.position.x - ListenerPosition().x;
        pan = std::clamp(dx / m.panWidth, -1.0f, 1.0f);
        float d = std::fabs(dx);
        // Testing the far edge first means the division is reached only between the two distances,
        // where the span is above zero. With distances 2 and 10, a sound 4 away gets 1 - 2/8 =
        // 0.75.
        if (d >= m.maxDistance) gain = 0.0f;
        else if (d > m.minDistance) gain = 1.0f - (d - m.minDistance) / (m.maxDistance - m.minDistance);
    }

    float Level(const Voice& v, float spatialGain) const {
        const Category& c = categories[v.category];
        float level = v.recipe->volume * v.volume * c.volume * c.player * c.mix * master * spatialGain;
        // Muting replaces the result and leaves the stored volumes alone, so unmuting brings the
        // old levels back. The clamp is needed because the volume passed to Play has no limit of
        // its own.
        return muted ? 0.0f : std::clamp(level, 0.0f, 1.0f);
    }

    // Compares with the last value sent, not the last one computed, so a slow drift adds up until
    // it passes the tolerance and is sent.
    void Push(Voice& v) {
        float gain, pan;
        Spatial(v, gain, pan);
        float level = Level(v, gain);
        if (std::fabs(level - v.sentVolume) > 1e-5f) {
            backend->SetVolume(v.backendVoice, level);
            v.sentVolume = level;
        }
        if (std::fabs(pan - v.sentPan) > 1e-4f) {
            backend->SetPan(v.backendVoice, pan);
            v.sentPan = pan;
        }
    }

    bool ShouldPause(const Voice& v) const { return appPaused || categories[v.category].paused; }

    // The application's pause and the category's are combined before comparing, so lifting one
    // does not resume a voice that the other still holds.
    void SyncPause(Voice& v) {
        bool want = ShouldPause(v);
        if (want == v.paused) return;
        if (want) backend->Pause(v.backendVoice);
        else backend->Resume(v.backendVoice);
        v.paused = want;
    }

    // Returns an empty handle when nothing sounds for the request: an unknown name, a repeat that
    // came too soon after its voice ended, or no free channel. The handle may also belong to an
    // older voice of the same recipe.
    SoundHandle Play(std::string_view name, float volume, bool spatial, Vector3 position, GameObject* follow) {
        auto pit = prepared.find(name);
        if (pit == prepared.end()) {
            if (FirstWarning("sound:", name))
                Debug::LogWarning("Audio: no sound named '" + std::string(name) +
                                  "' (no working recipe in content/audio/)");
            return {};
        }
        Sound& sound = pit->second;
        const SoundRecipe* recipe = sound.recipe;
        // Sounds the game asks for every physics step (a splash while in water) repeat at their pace.
        if (recipe->minInterval > 0.0f && sound.started && clock - sound.lastStart < recipe->minInterval) {
            // With a minInterval of 0.25, a play at 10.1 seconds after one at 10.0 starts nothing;
            // the caller gets the voice already sounding, if there is one.
            for (const Voice& v : voices)
                if (v.recipe == recipe) return SoundHandle{v.handle};
            return {};
        }
        const size_t category = sound.category;
        // A loop already sounding keeps going; a one-shot over its limit takes the oldest voice.
        int count = 0;
        for (const Voice& v : voices)
            if (v.recipe == recipe) ++count;
        if (count >= recipe->maxInstances) {
            if (recipe->loop) {
                for (Voice& v : voices)
                    if (v.recipe == recipe) return SoundHandle{v.handle};
            }
            // Voices are appended at the end and erasing keeps their order, so the first match is
            // the oldest. With maxInstances at 2, a third play stops the first one.
            for (size_t i = 0; i < voices.size(); ++i)
                if (voices[i].recipe == recipe) {
                    // Stopped before the new voice starts, so its channel is given up by the time
                    // Start asks for one.
                    backend->Stop(voices[i].backendVoice);
                    voices.erase(voices.begin() + static_cast<long>(i));
                    break;
                }
        }
        Voice v;
        v.handle = nextHandle++;
        // After the counter wraps, 0 is skipped, so no stored voice carries the value a blank
        // Voice has.
        if (nextHandle == 0) nextHandle = 1;
        v.recipe = recipe;
        v.category = category;
        v.volume = volume;
        v.spatial = spatial || follow;
        v.attached = follow != nullptr;
        v.follow = follow;
        v.position = follow ? follow->transform()->position() : position;
        // A voice begun during a pause starts out paused, with the flag set to match, so that
        // SyncPause sees the difference and resumes it later.
        v.paused = ShouldPause(v);
        float gain, pan;
        Spatial(v, gain, pan);
        float level = Level(v, gain);
        v.backendVoice = backend->Start(sound.backendSound, level, pan, v.paused);
        // The new voice has not been stored yet and the sound's start time is unchanged, so a
        // failed start does not hold back the next try.
        if (v.backendVoice < 0) {
            if (FirstWarning("full:", name)) Debug::LogWarning("Audio: no free channel for '" + std::string(name) + "'");
            return {};
        }
        v.sentVolume = level;
        v.sentPan = pan;
        voices.push_back(v);
        sound.lastStart = clock;
        // Without this flag a lastStart of 0 would look like a real start, and a first play early
        // in the mixer's clock could be refused as too soon.
        sound.started = true;
        NotePlayed(recipe);
        return SoundHandle{v.handle};
    }

    // Erasing moves the later voices down by one, so a caller that walks forward must look at the
    // same index again.
    void StopVoice(size_t i) {
        backend->Stop(voices[i].backendVoice);
        voices.erase(voices.begin() + static_cast<long>(i));
    }

    void Update(float dt) {
        // The clock only adds up, so a single NaN or infinite step would stay in it for good; such
        // steps and negative ones count as no time.
        if (!std::isfinite(dt) || dt < 0) dt = 0;
        clock += dt;
        // Runs before the voices are visited, so their Push below already uses this frame's mix.
        // Half a second into a two-second transition k is 0.25, and a mix going from 1 to 0.2
        // stands at 0.8.
        if (transitionTime > 0.0f) {
            transitionElapsed += dt;
            float k = std::min(1.0f, transitionElapsed / transitionTime);
            for (auto& c : categories) c.mix = c.mixFrom + (c.mixTo - c.mixFrom) * k;
            echo = echoFrom + (echoTo - echoFrom) * k;
            lowpass = lowpassFrom + (lowpassTo - lowpassFrom) * k;
            if (k >= 1.0f) {
                transitionTime = 0.0f;
                lowpass = lowpassFinal;  // 0 is "off", reached from fully open
            }
            backend->SetEffects(echo, lowpass);
        }
        // The backend gets the time first; the loop then asks it which voices are still playing.
        backend->Step(dt);
        // The index moves on only for a voice that is kept, because an erase brings the next one
        // to the same place.
        for (size_t i = 0; i < voices.size();) {
            Voice& v = voices[i];
            if (!backend->IsPlaying(v.backendVoice)) {
                voices.erase(voices.begin() + static_cast<long>(i));
                continue;
            }
            if (v.attached) {
                GameObject* g = v.follow.get();
                if (g && g->activeInHierarchy()) {
                    v.position = g->transform()->position();
                } else if (v.recipe->loop) {
                    StopVoice(i);
                    // The voice was just erased, so v no longer refers to it and must not be
                    // pushed.
                    continue;
                } else {
                    v.attached = false;  // a one-shot finishes where its object was
                }
            }
            Push(v);
            ++i;
        }
    }

    // Starts from the present levels, not from those of the old snapshot, so a transition can
    // break into a running one without a jump.
    void SetSnapshot(const MixerSnapshot& s, float seconds) {
        snapshot = s.name;
        for (auto& c : categories) {
            c.mixFrom = c.mix;
            c.mixTo = s.Volume(c.name);
        }
        echoFrom = echo;
        echoTo = s.echo;
        // A lowpass of 0 means off, so a fade uses 20000 as its open end. From off to 800 it goes
        // down from 20000; from 800 to off it climbs to 20000, and Update then sets the final 0.
        lowpassFrom = lowpass > 0 ? lowpass : (s.lowpass > 0 ? 20000.0f : 0.0f);
        lowpassTo = s.lowpass > 0 ? s.lowpass : (lowpass > 0 ? 20000.0f : 0.0f);
        lowpassFinal = s.lowpass;
        transitionElapsed = 0;
        transitionTime = std::max(seconds, 0.0f);
        if (transitionTime == 0.0f) {
            for (auto& c : categories) c.mix = c.mixTo;
            echo = echoTo;
            // Uses the snapshot's own value, as lowpassTo may be 20000 where the snapshot says
            // off.
            lowpass = s.lowpass;
        } else {
            return;  // Update moves the levels
        }
        backend->SetEffects(echo, lowpass);
        for (Voice& v : voices) Push(v);
    }
};

std::unique_ptr<Mixer> g_mixer;

// Sounds synthesised on a worker while the rest of start-up goes on (window, fonts, scene).
struct Synthesis {
    std::filesystem::path dataDir;
    SoundBank bank;  // the recipes below point into its map, whose nodes survive a move
    std::vector<const SoundRecipe*> recipes;
    int sampleRate = 0;
    // Declared after the bank and the recipe list, so it is destroyed before them and never
    // outlives the recipes it works on.
    std::unique_ptr<SynthesisJob> job;
    std::chrono::steady_clock::time_point began;
};
// Set by Prepare, then emptied by Start or Shutdown.
std::unique_ptr<Synthesis> g_synthesis;

// The folder in the options wins, then that of the current content, then the built-in default.
// Prepare and Start must arrive at the same folder, or the prepared sounds are dropped.
std::filesystem::path DataDirOf(const AudioOptions& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return Content::Current() ? Content::Current()->dataDir() : std::filesystem::path(TW_DEFAULT_DATA_DIR);
}

class FrameHookSystem final : public SceneSystem {
public:
    void EndFrame() override { Audio::Update(Time::unscaledDeltaTime); }
};

void RegisterHarnessCommand() {
    // Captures nothing and looks up g_mixer on each call, so the command follows a later Shutdown
    // or Start.
    Harness::AddCommand("audio", [](const nlohmann::ordered_json&, nlohmann::ordered_json& answer, std::string& error) {
        if (!g_mixer) {
            error = "audio is not started";
            return false;
        }
        Mixer& m = *g_mixer;
        answer["backend"] = m.backend->Describe();
        answer["snapshot"] = m.snapshot;
        answer["master"] = m.master;
        answer["muted"] = m.muted;
        nlohmann::ordered_json cats = nlohmann::ordered_json::object();
        for (const auto& c : m.categories)
            cats[c.name] = {{"volume", c.volume}, {"player", c.player}, {"mix", c.mix}, {"paused", c.paused}};
        answer["categories"] = cats;
        nlohmann::ordered_json playing = nlohmann::ordered_json::array();
        for (const auto& v : m.voices) playing.push_back(v.recipe->name);
        answer["playing"] = playing;
        nlohmann::ordered_json played = nlohmann::ordered_json::array();
        for (const SoundRecipe* r : m.playedSinceQuery) played.push_back(r->name);
        answer["played"] = played;
        // Each answer covers only what was played since the one before; clearing keeps the
        // reserved room.
        m.playedSinceQuery.clear();
        return true;
    });
}

}  // namespace

namespace Audio {

void Prepare(const AudioOptions& options) {
    auto syn = std::make_unique<Synthesis>();
    syn->dataDir = DataDirOf(options);
    syn->bank.Load(syn->dataDir);
    syn->sampleRate = syn->bank.mixer().sampleRate;
    // The loop must bind by reference: the address kept is that of the recipe inside the map, and
    // a copy would be gone after the step.
    for (const auto& [name, recipe] : syn->bank.recipes()) syn->recipes.push_back(&recipe);
    syn->began = std::chrono::steady_clock::now();
    syn->job = std::make_unique<SynthesisJob>(syn->recipes, syn->sampleRate);
    // With 8 cores this asks for 7 workers, and with one core still for 1.
    syn->job->Launch(std::max(1u, SynthesisJob::Cores() - 1));  // a core stays with the window and the scene
    g_synthesis = std::move(syn);
}

bool Start(const AudioOptions& options) {
    std::unique_ptr<Synthesis> syn = std::move(g_synthesis);  // taken before Shutdown drops it
    Shutdown();
    auto m = std::make_unique<Mixer>();
    std::filesystem::path dataDir = DataDirOf(options);
    if (syn && syn->dataDir != dataDir) syn.reset();  // prepared for another folder: start over
    if (syn) m->bank = std::move(syn->bank);
    else m->bank.Load(dataDir);
    // Refers into the bank, which stays where it is from here on: only the pointer to the mixer is
    // moved at the end.
    const MixerConfig& cfg = m->bank.mixer();

    std::string report;
    // A request for Null skips the device. Sdl insists on it and fails the start without it, while
    // any other choice falls back to the silent backend with a warning.
    if (options.backend != AudioOptions::Backend::Null) {
        m->backend = OpenSdlMixerBackend(cfg.sampleRate, cfg.channels, cfg.echoDelay, cfg.echoFeedback, &report);
        if (!m->backend) {
            if (options.backend == AudioOptions::Backend::Sdl) {
                Debug::LogError("Audio: " + report);
                // The half-built mixer is dropped and the old one was already shut down, so a
                // failed start leaves audio off.
                return false;
            }
            Debug::LogWarning("Audio: " + report + "; sounds are recorded, not heard");
        }
    }
    if (!m->backend) {
        auto null = std::make_unique<NullAudioBackend>(cfg.sampleRate, cfg.channels);
        m->recorder = null.get();
        m->backend = std::move(null);
    }

    // For prepared sounds the time runs from Prepare, so it includes whatever start-up work went
    // on in between.
    auto t0 = syn ? syn->began : std::chrono::steady_clock::now();
    std::vector<const SoundRecipe*> recipes;
    std::vector<std::vector<float>> rendered;
    // The backend may run at another rate than the configuration asked for; samples made ahead fit
    // only when the two rates agree.
    if (syn && syn->sampleRate == m->backend->sampleRate()) {
        recipes = std::move(syn->recipes);
        rendered = syn->job->Finish();  // this thread lends a hand with what is left
    } else {
        if (syn) syn->job.reset();  // made at another rate: not used, and stopped before its recipes go
        for (const auto& [name, recipe] : m->bank.recipes()) recipes.push_back(&recipe);
        rendered = SynthesizeAll(recipes, m->backend->sampleRate());
    }
    for (size_t i = 0; i < recipes.size(); ++i) {
        // Results are matched to recipes by position, so both lists must keep the same order. The
        // samples are moved out, not copied.
        PreparedSound s{recipes[i]->name, recipes[i]->category, std::move(rendered[i]), recipes[i]->loop};
        Sound& sound = m->prepared[recipes[i]->name];
        sound.backendSound = m->backend->Prepare(s);
        sound.recipe = recipes[i];
    }
    m->synthMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

    for (const auto& c : cfg.categories) {
        Category cat;
        cat.name = c;
        // A category without a configured volume keeps 1.
        if (auto it = cfg.categoryVolumes.find(c); it != cfg.categoryVolumes.end()) cat.volume = it->second;
        m->categories.push_back(cat);
    }
    // The last category of that name, or the first category when none has it.
    for (auto& [name, sound] : m->prepared)
        for (size_t i = 0; i < m->categories.size(); ++i)
            if (m->categories[i].name == sound.recipe->category) sound.category = i;
    // A voice lives only on a backend channel, so this many are ever held at once.
    m->voices.reserve(static_cast<size_t>(std::max(cfg.channels, 0)));
    m->playedSinceQuery.reserve(2 * kPlayedKept);
    // Has to come after the categories are filled in, since it sets the mix of each. With zero
    // seconds the levels apply at once.
    if (const MixerSnapshot* s = cfg.Snapshot(cfg.defaultSnapshot)) m->SetSnapshot(*s, 0.0f);
    Debug::Log(fmt::format("Audio: {} sounds synthesised in {:.1f} ms; {}", m->prepared.size(), m->synthMs,
                           m->backend->Describe()));
    // Published only when complete, so the functions below never meet a half-built mixer.
    g_mixer = std::move(m);
    RegisterHarnessCommand();
    return true;
}

void Shutdown() {
    g_mixer.reset();
    g_synthesis.reset();  // waits for a synthesis still running
}
bool IsStarted() { return g_mixer != nullptr; }

void Update(float unscaledSeconds) {
    if (g_mixer) g_mixer->Update(unscaledSeconds);
}

// One static object, so the returned reference stays good across Shutdown and a new Start.
SceneSystem& FrameHook() {
    static FrameHookSystem hook;
    return hook;
}

SoundHandle Play(std::string_view name, float volume) {
    return g_mixer ? g_mixer->Play(name, volume, false, {}, nullptr) : SoundHandle{};
}

// The empty handle is also the answer when the sound is already playing, so it does not by itself
// mean failure.
SoundHandle PlayIfNotPlaying(std::string_view name) {
    if (!g_mixer || IsPlaying(name)) return {};
    return Play(name);
}

SoundHandle PlayAt(std::string_view name, Vector3 position, float volume) {
    return g_mixer ? g_mixer->Play(name, volume, true, position, nullptr) : SoundHandle{};
}

SoundHandle PlayAttached(std::string_view name, GameObject* follow, float volume) {
    if (!g_mixer) return {};
    // Without an object to follow, the sound plays unplaced: full gain and centred pan.
    if (!follow) return g_mixer->Play(name, volume, false, {}, nullptr);
    return g_mixer->Play(name, volume, true, {}, follow);
}

void Stop(std::string_view name) {
    if (!g_mixer) return;
    for (size_t i = 0; i < g_mixer->voices.size();)
        if (g_mixer->voices[i].recipe->name == name) g_mixer->StopVoice(i);
        else ++i;
}

// Handles are given out one per voice, so the search ends at the first match; a handle whose voice
// has ended changes nothing.
void Stop(SoundHandle sound) {
    if (!g_mixer) return;
    for (size_t i = 0; i < g_mixer->voices.size(); ++i)
        if (g_mixer->voices[i].handle == sound.id) {
            g_mixer->StopVoice(i);
            return;
        }
}

void StopAll() {
    // Stops from the back, so no remaining voice has to move.
    if (!g_mixer) return;
    while (!g_mixer->voices.empty()) g_mixer->StopVoice(g_mixer->voices.size() - 1);
}

// The backend is asked too, because a voice that has ended stays in the list until the next
// Update.
bool IsPlaying(std::string_view name) {
    if (!g_mixer) return false;
    for (const auto& v : g_mixer->voices)
        if (v.recipe->name == name && g_mixer->backend->IsPlaying(v.backendVoice)) return true;
    return false;
}

bool IsPlaying(SoundHandle sound) {
    if (!g_mixer) return false;
    for (const auto& v : g_mixer->voices)
        if (v.handle == sound.id) return g_mixer->backend->IsPlaying(v.backendVoice);
    return false;
}

bool HasSound(std::string_view name) { return g_mixer && g_mixer->prepared.count(name); }

std::vector<std::string> SoundNames() {
    std::vector<std::string> out;
    if (g_mixer)
        for (const auto& [n, i] : g_mixer->prepared) out.push_back(n);
    return out;
}

void SetCategoryVolume(std::string_view category, float volume) {
    if (!g_mixer) return;
    int i = g_mixer->CategoryIndex(category, "SetCategoryVolume");
    if (i < 0) return;
    // Checked before the clamp, which would let NaN through. A volume that is not finite becomes
    // silence here, whereas the player's level falls back to 1.
    g_mixer->categories[i].volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    for (Voice& v : g_mixer->voices)
        if (static_cast<int>(v.category) == i) g_mixer->Push(v);
}

float GetCategoryVolume(std::string_view category) {
    if (!g_mixer) return 0.0f;
    int i = g_mixer->CategoryIndex(category, "GetCategoryVolume");
    return i < 0 ? 0.0f : g_mixer->categories[i].volume;
}

void SetCategoryPlayerVolume(std::string_view category, float volume) {
    if (!g_mixer) return;
    int i = g_mixer->CategoryIndex(category, "SetCategoryPlayerVolume");
    if (i < 0) return;
    g_mixer->categories[i].player = std::clamp(std::isfinite(volume) ? volume : 1.0f, 0.0f, 1.0f);
    for (Voice& v : g_mixer->voices)
        if (static_cast<int>(v.category) == i) g_mixer->Push(v);
}

float GetCategoryPlayerVolume(std::string_view category) {
    if (!g_mixer) return 1.0f;
    int i = g_mixer->CategoryIndex(category, "GetCategoryPlayerVolume");
    return i < 0 ? 1.0f : g_mixer->categories[i].player;
}

std::vector<std::string> CategoryNames() {
    std::vector<std::string> out;
    if (g_mixer)
        for (const auto& c : g_mixer->categories) out.push_back(c.name);
    return out;
}

static void SetCategoryPaused(std::string_view category, bool paused, const char* op) {
    if (!g_mixer) return;
    int i = g_mixer->CategoryIndex(category, op);
    if (i < 0) return;
    g_mixer->categories[i].paused = paused;
    // Only sounding voices need this; those started later read the flag in Play.
    for (Voice& v : g_mixer->voices)
        if (static_cast<int>(v.category) == i) g_mixer->SyncPause(v);
}

void PauseCategory(std::string_view category) { SetCategoryPaused(category, true, "PauseCategory"); }
void ResumeCategory(std::string_view category) { SetCategoryPaused(category, false, "ResumeCategory"); }

bool IsCategoryPaused(std::string_view category) {
    if (!g_mixer) return false;
    int i = g_mixer->CategoryIndex(category, "IsCategoryPaused");
    return i >= 0 && g_mixer->categories[i].paused;
}

void SetMasterVolume(float volume) {
    if (!g_mixer) return;
    g_mixer->master = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    for (Voice& v : g_mixer->voices) g_mixer->Push(v);
}
float GetMasterVolume() { return g_mixer ? g_mixer->master : 0.0f; }

void SetMuted(bool muted) {
    if (!g_mixer) return;
    g_mixer->muted = muted;
    for (Voice& v : g_mixer->voices) g_mixer->Push(v);
}
bool IsMuted() { return g_mixer && g_mixer->muted; }

bool TransitionToSnapshot(std::string_view name, float seconds) {
    if (!g_mixer) return false;
    const MixerSnapshot* s = g_mixer->bank.mixer().Snapshot(name);
    if (!s) {
        if (g_mixer->FirstWarning("snapshot:", name))
            Debug::LogWarning("Audio: no mixer snapshot named '" + std::string(name) + "' (content/audio/mixer.json)");
        return false;
    }
    // A duration that is not finite switches at once, like 0.
    g_mixer->SetSnapshot(*s, std::isfinite(seconds) ? seconds : 0.0f);
    return true;
}

std::string CurrentSnapshot() { return g_mixer ? g_mixer->snapshot : std::string(); }

// The level as it stands now, so during a transition it lies between the two snapshots.
float SnapshotVolume(std::string_view category) {
    if (!g_mixer) return 0.0f;
    int i = g_mixer->CategoryIndex(category, "SnapshotVolume");
    return i < 0 ? 0.0f : g_mixer->categories[i].mix;
}
float EchoSend() { return g_mixer ? g_mixer->echo : 0.0f; }
float Lowpass() { return g_mixer ? g_mixer->lowpass : 0.0f; }

void SetListenerPosition(Vector3 position) {
    if (!g_mixer) return;
    // The object has to be let go, or ListenerPosition would overwrite the given place with the
    // object's. Voices take up the new position at the next push.
    g_mixer->listener = nullptr;
    g_mixer->listenerPosition = position;
}
void SetListener(GameObject* listener) {
    if (g_mixer) g_mixer->listener = listener;
}

void SetApplicationPaused(bool paused) {
    if (!g_mixer) return;
    g_mixer->appPaused = paused;
    // Voices in a category paused on its own stay paused when the application resumes.
    for (Voice& v : g_mixer->voices) g_mixer->SyncPause(v);
}

// Worked out afresh, so it can be ahead of what the backend was last sent. The -1 tells a missing
// voice from a silent one, which gives 0.
float VoiceVolume(SoundHandle sound) {
    if (!g_mixer) return -1.0f;
    for (auto& v : g_mixer->voices)
        if (v.handle == sound.id) {
            float gain, pan;
            g_mixer->Spatial(v, gain, pan);
            return g_mixer->Level(v, gain);
        }
    return -1.0f;
}

// Null when sounds go to a real device, so callers must check it.
NullAudioBackend* Recorder() { return g_mixer ? g_mixer->recorder : nullptr; }
std::string BackendDescription() { return g_mixer ? g_mixer->backend->Describe() : std::string("not started"); }

const std::vector<ContentError>& Errors() {
    // Gives the reference something to point at while no mixer exists. A list taken from a running
    // mixer is gone after Shutdown.
    static const std::vector<ContentError> none;
    return g_mixer ? g_mixer->bank.errors() : none;
}

double SynthesisMilliseconds() { return g_mixer ? g_mixer->synthMs : 0.0; }

}  // namespace Audio
}  // namespace tw
