/*
 * Reads project.json, finds the template files and hands out templates by name, gathering problems
 * in one error list. LoadProject applies the settings to the layer, tag and time globals. Template
 * files are indexed when first needed, and a template is built on its first request and then kept.
 * LoadProject and LoadAllTemplates judge success by whether the error list grew, so a problem must
 * go through Error or Report to count.
 */
#include "platform/content/content.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/content/content_file.h"
#include "platform/physics/physics_limits.h"
#include "platform/scene/field_json.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"

namespace tw {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
Content* g_content = nullptr;

// Both bounds count elements, and out must have room for maxCount. On false it may already hold
// the numbers before the bad one.
bool ReadFloats(const json& n, float* out, size_t minCount, size_t maxCount) {
    if (!n.is_array() || n.size() < minCount || n.size() > maxCount) return false;
    for (size_t i = 0; i < n.size(); ++i) {
        if (!n[i].is_number()) return false;
        out[i] = n[i].get<float>();
    }
    return true;
}

std::string StripAt(std::string_view s) { return std::string(!s.empty() && s[0] == '@' ? s.substr(1) : s); }
}  // namespace

std::string ContentError::ToString() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    return s + ": " + message;
}

Content::Content(fs::path dataDir) : dataDir_(std::move(dataDir)), assets_("assets", Scene::Kind::Assets) {
    g_content = this;
}

Content::~Content() {
    // An older instance going away leaves a newer one current; when the current one goes,
    // Current() is null even if an older one lives.
    if (g_content == this) g_content = nullptr;
}

Content* Content::Current() { return g_content; }

std::string Content::Relative(const fs::path& p) const {
    std::error_code ec;
    fs::path rel = fs::relative(p, dataDir_, ec);
    // Falls back to the path as given when no relative one can be made. generic_string writes
    // forward slashes, so messages look the same on each platform.
    return (ec || rel.empty() ? p : rel).generic_string();
}

void Content::Error(std::string file, std::string path, std::string message) {
    ContentError e{std::move(file), std::move(path), std::move(message)};
    // Logged before the move below empties e.
    Debug::LogError(e.ToString());
    errors_.push_back(std::move(e));
}

void Content::Report(ContentError error, bool log) {
    // With log false the problem is still recorded, so a scene load in progress still fails.
    if (log) Debug::LogError(error.ToString());
    errors_.push_back(std::move(error));
}

bool Content::ReadJson(const fs::path& file, json& out) {
    std::string where, message;
    if (ContentFile::ReadJson(file, out, where, message)) return true;
    Error(Relative(file), where, message);
    return false;
}

// ---- project --------------------------------------------------------------------------------

bool Content::LoadProject() {
    fs::path file = contentDir() / "project.json";
    std::string rel = Relative(file);
    // Counting from here keeps errors of earlier calls from failing this one.
    size_t before = errors_.size();
    json j;
    if (!ReadJson(file, j)) return false;
    if (!j.is_object()) {
        Error(rel, "", "expected an object");
        return false;
    }
    ProjectSettings p;
    p.raw = j;
    auto names = [&](const char* key, std::vector<std::string>& out, size_t max, bool required = true) {
        auto it = j.find(key);
        if (it == j.end()) {
            if (required) Error(rel, std::string("/") + key, "missing");
            return;
        }
        if (!it->is_array()) { Error(rel, std::string("/") + key, "expected a list of names"); return; }
        if (it->size() > max)
            Error(rel, std::string("/") + key, "at most " + std::to_string(max) + " entries");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& n = (*it)[i];
            if (!n.is_string()) Error(rel, std::string("/") + key + "/" + std::to_string(i), "expected a name");
            else if (!n.get<std::string>().empty() &&
                     std::count(out.begin(), out.end(), n.get<std::string>()))
                Error(rel, std::string("/") + key + "/" + std::to_string(i), "'" + n.get<std::string>() + "' appears twice");
            // A bad entry becomes an empty name. Empty names may repeat, so it sets off no
            // duplicate error as well.
            out.push_back(n.is_string() ? n.get<std::string>() : "");
        }
    };
    names("layers", p.layers, Layers::kMaxLayers);
    names("tags", p.tags, 1024);
    names("sortingLayers", p.sortingLayers, 64, false);
    if (auto it = j.find("physics"); it != j.end()) {
        if (!it->is_object()) Error(rel, "/physics", "expected an object");
        else {
            p.physics = *it;
            if (auto g = it->find("gravity"); g != it->end()) {
                float f[2];
                // A number out of range is reported under its own index, so a bad y points at
                // /physics/gravity/1.
                if (!ReadFloats(*g, f, 2, 2)) Error(rel, "/physics/gravity", "expected [x, y]");
                else if (int i = !PhysicsLimits::Coordinate(f[0]) ? 0 : !PhysicsLimits::Coordinate(f[1]) ? 1 : -1; i >= 0)
                    Error(rel, "/physics/gravity/" + std::to_string(i),
                          "number out of range: " + (*g)[i].dump() + " (the physics engine takes at most " +
                              std::to_string(static_cast<long>(PhysicsLimits::kMaxCoordinate)) + " either way)");
                else p.gravity = {f[0], f[1]};
            }
        }
    }
    if (auto it = j.find("fixedDeltaTime"); it != j.end()) {
        if (!it->is_number() || it->get<float>() <= 0.0f || it->get<float>() > 0.25f)
            Error(rel, "/fixedDeltaTime", "expected a number of seconds in (0, 0.25]");
        else p.fixedDeltaTime = it->get<float>();
    }
    // Everything is gathered in p first, so a file with one error changes neither project_ nor the
    // globals.
    if (errors_.size() != before) return false;
    project_ = std::move(p);
    Layers::Define(project_.layers);
    Tags::Define(project_.tags);
    Time::fixedDeltaTime = project_.fixedDeltaTime;
    return true;
}

// ---- templates ------------------------------------------------------------------------------

void Content::Index() {
    if (indexed_) return;
    // Set before the scan, so a missing folder is not looked for again, and files added later are
    // not seen.
    indexed_ = true;
    fs::path dir = contentDir() / "templates";
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified. Sorting settles which of two files with the same stem wins:
    // a/Door.json is kept and b/Door.json is reported.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string name = f.stem().string();
        auto [it, added] = templateFiles_.emplace(name, f);
        if (!added) Error(Relative(f), "", "a template named '" + name + "' is also in " + Relative(it->second));
    }
}

std::vector<std::string> Content::TemplateNames() const {
    // The index is built on demand, so this const call may fill templateFiles_ and log duplicate
    // names.
    const_cast<Content*>(this)->Index();
    std::vector<std::string> out;
    for (const auto& [n, f] : templateFiles_) out.push_back(n);
    return out;
}

bool Content::HasTemplate(std::string_view name) const {
    const_cast<Content*>(this)->Index();
    return templateFiles_.find(StripAt(name)) != templateFiles_.end();
}

GameObject* Content::Template(std::string_view rawName) {
    std::string name = StripAt(rawName);
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    // A name that failed is not tried again, so its own errors are logged once.
    if (failedTemplates_.count(name)) return nullptr;
    Index();
    if (templateFiles_.find(name) == templateFiles_.end()) {
        failedTemplates_[name] = true;
        Error("content/templates", "", "no template named '" + name + "'");
        return nullptr;
    }
    return LoadTemplate(name);
}

bool Content::LoadAllTemplates() {
    // Taken before TemplateNames, so duplicate names found by the first indexing count as errors
    // too.
    size_t before = errors_.size();
    for (const auto& name : TemplateNames()) Template(name);
    return errors_.size() == before;
}

}  // namespace tw
