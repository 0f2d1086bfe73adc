#pragma once
// Animator controllers and clips from content, loaded by name on first use and shared:
//   content/animators/NAME.json   controllers
//   content/animations/NAME.json  clips
// Problems are logged once with their file and JSON path; a broken asset reads as missing.
// Misses are remembered too, so a lookup never touches the disk twice; Clear() reads the files
// afresh, Reset() also forgets the folder (tests start each from a fresh library).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animator_controller.h"
#include "platform/content/content.h"

namespace tw {

class AnimationLibrary {
public:
    static AnimationLibrary& Get();

    // The data folder (holding content/). Defaults to the current Content's, else the built-in one.
    // Another folder than the last one forgets what came from that one, its errors included.
    void SetDataDir(std::filesystem::path dir);
    const std::filesystem::path& DataDir() const;

    std::shared_ptr<const AnimatorController> Controller(std::string_view name);
    std::shared_ptr<const AnimationClip> Clip(std::string_view name);
    bool HasController(std::string_view name) const;

    // Builds from JSON already read; `file` names it in messages. Null when it has errors.
    std::shared_ptr<const AnimatorController> ParseController(const nlohmann::json& j, std::string name,
                                                              std::string file);
    std::shared_ptr<const AnimationClip> ParseClip(const nlohmann::json& j, std::string name, std::string file,
                                                   std::string jsonPath = "");

    // Loads every controller and clip file: the content check. True when all are clean.
    bool LoadAll();
    std::vector<std::string> ControllerNames() const;

    const std::vector<ContentError>& errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }
    // Forgets everything loaded and missed and its errors: the next lookups read the files again.
    void Clear();
    // As made: also forgets the folder set with SetDataDir, so it follows the current content.
    void Reset();

private:
    void SyncDir();
    void Error(std::string file, std::string path, std::string message);
    bool ReadFile(const std::filesystem::path& file, const std::string& rel, nlohmann::json& out);

    std::filesystem::path explicitDir_;
    std::filesystem::path loadedDir_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips_;
    std::vector<ContentError> errors_;
};

}  // namespace tw
