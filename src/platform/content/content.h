#pragma once
// Content: the project file, templates and scenes, all JSON under <data>/content/.
//   project.json           layers, tags, physics settings, fixed step
//   templates/**/NAME.json one object each, named by its file ("@NAME" in other files)
//   scenes/NAME.json       a list of objects
// Every problem is reported with its file and JSON path; nothing stops at the first one.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/vector.h"
#include "platform/scene/scene.h"

namespace tw {

struct ContentError {
    std::string file;     // relative to the data folder
    std::string path;     // JSON pointer inside the file, may be empty
    std::string message;
    std::string ToString() const;
};

struct ProjectSettings {
    std::vector<std::string> layers;
    std::vector<std::string> tags;
    std::vector<std::string> sortingLayers;  // optional: draw-order groups, back to front
    Vector2 gravity{0.0f, -9.81f};
    float fixedDeltaTime = 0.02f;
    nlohmann::json physics = nlohmann::json::object();  // the rest of the physics section
    nlohmann::json raw = nlohmann::json::object();
};

class Content {
public:
    // Objects nest at most this deep (a scene's roots are at depth 1), templates included.
    static constexpr int kMaxDepth = 64;

    explicit Content(std::filesystem::path dataDir);
    ~Content();
    Content(const Content&) = delete;
    Content& operator=(const Content&) = delete;

    static Content* Current();  // the newest one

    const std::filesystem::path& dataDir() const { return dataDir_; }
    std::filesystem::path contentDir() const { return dataDir_ / "content"; }

    // Reads project.json and applies its layers, tags and time step. Required.
    bool LoadProject();
    const ProjectSettings& project() const { return project_; }

    // A template by name, loaded on first use. Null (and one logged error) when there is none.
    GameObject* Template(std::string_view name);
    std::vector<std::string> TemplateNames() const;
    bool HasTemplate(std::string_view name) const;
    // Loads every template: the content check.
    bool LoadAllTemplates();

    // Builds content/scenes/NAME.json in the scene and wakes it. Required: false on any error,
    // also one reported while its objects wake.
    bool LoadScene(Scene& scene, std::string_view name);
    // Builds one object from JSON (as in a scene file) under parent; for tests and tools.
    GameObject* BuildObject(Scene& scene, const nlohmann::json& node, std::string_view sourceName,
                            Transform* parent = nullptr);

    // A problem in required content that a component finds as it wakes (the character
    // catalogue, the level table): the scene being loaded then fails, and start-up stops.
    void Report(ContentError error, bool log = true);

    const std::vector<ContentError>& errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

private:
    // One file being built: what was created, and the fields still to read.
    struct Build {
        std::string file;
        Scene* scene = nullptr;
        GameObject* templateRoot = nullptr;   // "#..." is relative to this in a template
        std::vector<GameObject*> sceneRoots;  // ...and to these in a scene
        struct Pending {
            Component* component;
            const nlohmann::json* node;
            std::string path;
        };
        std::vector<Pending> pending;
    };
    GameObject* LoadTemplate(const std::string& name);
    // "A -> B -> A" when taking a copy of `name` now closes a loop of templates, else empty.
    std::string CycleThrough(const std::string& name) const;
    GameObject* BuildNode(Build& b, const nlohmann::json& node, const std::string& path, Transform* parent,
                          bool isTemplateRoot);
    void ReadFields(Build& b);
    bool Resolve(Build& b, const nlohmann::json& value, const ComponentType* type, ObjectId& out,
                 std::string& error);
    void Index();
    bool ReadJson(const std::filesystem::path& file, nlohmann::json& out);
    std::string Relative(const std::filesystem::path& p) const;
    void Error(std::string file, std::string path, std::string message);

    std::filesystem::path dataDir_;
    ProjectSettings project_;
    Scene assets_;
    std::map<std::string, std::filesystem::path, std::less<>> templateFiles_;
    std::map<std::string, Ref<GameObject>, std::less<>> templates_;
    std::map<std::string, bool, std::less<>> failedTemplates_;
    std::vector<ContentError> errors_;
    std::vector<std::string> loading_;  // templates being built, outermost first
    bool indexed_ = false;
};

}  // namespace tw
