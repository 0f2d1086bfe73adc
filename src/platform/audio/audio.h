#pragma once
// The game's sound: named sounds synthesised at start from content/audio/ (see sound_bank.h),
// played in categories ("SFX", "VO", "KVOX_SFX", "Ambience", "Music", "UI") with per-category
// volume and pause, a master volume and mute, and mixer snapshots that move the category
// levels (and an echo send and low-pass) over a transition time.
//   Audio::Start({dataDir});                  // once, at start-up
//   scene.AddSystem(&Audio::FrameHook());     // steps the mixer after each frame, in real time
//   Audio::Play("Coin"); Audio::Stop("Underwater_Loop"); Audio::IsPlaying("SFX_Running_Lp");
//   Audio::SetCategoryVolume("SFX", 0.4f); Audio::PauseCategory("SFX");
//   Audio::TransitionToSnapshot("Underwater", 0.5f);
// Before Start (or after Shutdown) every call does nothing. A name without a recipe logs one
// warning per name and plays nothing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"
#include "platform/content/content.h"

namespace tw {

class GameObject;
class NullAudioBackend;
class SceneSystem;

struct AudioOptions {
    std::filesystem::path dataDir;  // the folder holding content/; empty: the current Content's
    enum class Backend {
        Auto,  // SDL_mixer (on the dummy driver where there is no device), else the null backend
        Sdl,   // SDL_mixer only: Start fails when it cannot open
        Null,  // the recording null backend (tests, tools)
    } backend = Backend::Auto;
};

struct SoundHandle {
    uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const SoundHandle&) const = default;
};

namespace Audio {

// Reads the recipes, opens the backend and synthesises every sound. False only when no
// backend opened; recipe errors are logged (Errors()) and those sounds are left out.
bool Start(const AudioOptions& options = {});
// Optional, before Start: reads the recipes and synthesises them on a worker thread, so that
// opening the window and loading the scene go on meanwhile; Start then takes the sounds.
void Prepare(const AudioOptions& options = {});
void Shutdown();
bool IsStarted();

// Advances snapshot transitions, follows attached sounds and drops finished ones.
void Update(float unscaledSeconds);
// A scene system whose EndFrame calls Update with the frame's unscaled time.
SceneSystem& FrameHook();

SoundHandle Play(std::string_view name, float volume = 1.0f);
SoundHandle PlayIfNotPlaying(std::string_view name);
// Panned and attenuated by its x relative to the listener.
SoundHandle PlayAt(std::string_view name, Vector3 position, float volume = 1.0f);
// Follows the object; a loop stops when the object is destroyed or deactivated.
SoundHandle PlayAttached(std::string_view name, GameObject* follow, float volume = 1.0f);
void Stop(std::string_view name);
void Stop(SoundHandle sound);
void StopAll();
bool IsPlaying(std::string_view name);
bool IsPlaying(SoundHandle sound);
bool HasSound(std::string_view name);
std::vector<std::string> SoundNames();

void SetCategoryVolume(std::string_view category, float volume);
float GetCategoryVolume(std::string_view category);
// The player's own level for a category (the settings screen's sliders), multiplied with the
// game's volume above, so the game's own changes (a muffled dive) never undo the player's choice.
// 1 until set; a value outside 0..1 is clamped, a NaN reads as 1.
void SetCategoryPlayerVolume(std::string_view category, float volume);
float GetCategoryPlayerVolume(std::string_view category);
std::vector<std::string> CategoryNames();  // sorted by name; empty before Start
void PauseCategory(std::string_view category);
void ResumeCategory(std::string_view category);
bool IsCategoryPaused(std::string_view category);

void SetMasterVolume(float volume);
float GetMasterVolume();
void SetMuted(bool muted);
bool IsMuted();

// False (and one warning) for an unknown snapshot name.
bool TransitionToSnapshot(std::string_view name, float seconds);
std::string CurrentSnapshot();
float SnapshotVolume(std::string_view category);  // the level the snapshots give it now
float EchoSend();
float Lowpass();

void SetListenerPosition(Vector3 position);
void SetListener(GameObject* listener);  // its position is read every step

// The app's pause: everything pauses; on resume paused categories stay paused.
void SetApplicationPaused(bool paused);

// The level a voice of this sound plays at now (all volumes multiplied), or -1 if not playing.
float VoiceVolume(SoundHandle sound);
NullAudioBackend* Recorder();  // the null backend when it is in use, else null
std::string BackendDescription();
const std::vector<ContentError>& Errors();
double SynthesisMilliseconds();  // what Start spent rendering the bank

}  // namespace Audio
}  // namespace tw
