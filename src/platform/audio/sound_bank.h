#pragma once
// Sound content: recipes and the mixer settings under content/audio/.
//   content/audio/mixer.json   categories, snapshots, echo send, spatial settings
//   content/audio/*.json       sound banks: {"Coin": {recipe}, "Jump": {recipe}, ...}
// Recipe form (all optional but "voices"):
//   {"category": "SFX", "volume": 0.8, "loop": false, "length": 0.3, "gain": 1, "normalize": 0.8,
//    "tempo": 120, "maxInstances": 4, "minInterval": 0.5,
//    "voices": [{"wave": "square", "duty": 0.25, "frequency": 988 | "note": "B5", "start": 0,
//                "duration": 0.06, "gain": 0.4, "noise": "pink", "seed": 3,
//                "envelope": {"attack": 0.002, "decay": 0.05, "sustain": 0.5, "release": 0.05},
//                "sweep": {"to": 1976 | "toNote": "B6" | "ratio": 2, "time": 0.05, "curve": "exponential"},
//                "vibrato": {"rate": 6, "depth": 0.3}, "tremolo": {"rate": 4, "depth": 0.5},
//                "filter": {"type": "lowpass", "cutoff": 2000, "to": 400, "q": 0.7,
//                           "lfo": {"rate": 0.25, "depth": 1}},
//                "notes": [[beat, beats, "C5"], [2, 1, 523.3, 0.8]]}],
//    "filter": {...}, "echo": {"delay": 0.15, "feedback": 0.3, "mix": 0.25}}
// Note starts and lengths are in beats of "tempo" (default 120); a note's fourth value is its level.
// Mixer form:
//   {"categories": {"SFX": 1, "Music": 0.7}, "defaultSnapshot": "Default",
//    "snapshots": {"Default": {}, "Underwater": {"volumes": {"SFX": 0.5}, "echo": 0.3, "lowpass": 900}},
//    "echo": {"delay": 0.18, "feedback": 0.4}, "spatial": {"panWidth": 12, "minDistance": 6, "maxDistance": 30},
//    "sampleRate": 44100, "channels": 32}
// A category a snapshot leaves out stays at 1.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/synth.h"
#include "platform/content/content.h"

namespace tw {

struct MixerSnapshot {
    std::string name;
    std::map<std::string, float, std::less<>> volumes;  // per category; missing ones are 1
    float echo = 0.0f;     // echo send level of the whole mix
    float lowpass = 0.0f;  // Hz; 0 leaves the mix open
    float Volume(std::string_view category) const {
        auto it = volumes.find(category);
        return it == volumes.end() ? 1.0f : it->second;
    }
};

struct MixerConfig {
    std::vector<std::string> categories{"SFX", "VO", "KVOX_SFX", "Ambience", "Music", "UI"};
    std::map<std::string, float, std::less<>> categoryVolumes;  // starting volumes; missing ones are 1
    std::vector<MixerSnapshot> snapshots{MixerSnapshot{"Default", {}, 0.0f, 0.0f}};
    std::string defaultSnapshot = "Default";
    float echoDelay = 0.18f;
    float echoFeedback = 0.4f;
    float panWidth = 12.0f;     // world units from the listener to a hard left or right
    float minDistance = 6.0f;   // full level up to here
    float maxDistance = 30.0f;  // silent from here
    int sampleRate = 44100;
    int channels = 32;

    bool HasCategory(std::string_view c) const {
        for (const auto& n : categories)
            if (n == c) return true;
        return false;
    }
    const MixerSnapshot* Snapshot(std::string_view name) const {
        for (const auto& s : snapshots)
            if (s.name == name) return &s;
        return nullptr;
    }
};

class SoundBank {
public:
    // Reads mixer.json and every bank file. False when anything had an error; the sound
    // recipes that were fine are kept either way.
    bool Load(const std::filesystem::path& dataDir);

    // For tests and tools: one file's JSON, named `file` in messages.
    bool ParseMixer(const nlohmann::json& j, const std::string& file);
    bool ParseBank(const nlohmann::json& j, const std::string& file);

    const SoundRecipe* Find(std::string_view name) const {
        auto it = recipes_.find(name);
        return it == recipes_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, SoundRecipe, std::less<>>& recipes() const { return recipes_; }
    const MixerConfig& mixer() const { return mixer_; }
    const std::vector<ContentError>& errors() const { return errors_; }

private:
    std::map<std::string, SoundRecipe, std::less<>> recipes_;
    std::map<std::string, std::string, std::less<>> recipeFiles_;
    MixerConfig mixer_;
    std::vector<ContentError> errors_;
};

}  // namespace tw
