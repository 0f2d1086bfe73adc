/*
 * Turns JSON files into checked, shared clips and controllers, and works out clip lengths, clip
 * times and stepped values. A lookup first syncs with the current data folder, then answers from
 * its map, and only on a first request reads and parses the file. Parsing resolves names to
 * indices and pointers, and reports problems through Error, which logs them and appends them to
 * errors_. The parsers judge success by whether errors_ grew since they began, so one pass can
 * report several problems, and nothing may empty that list while a parse is running.
 */
#include "platform/anim/anim_library.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/anim/json_file.h"
#include "platform/base/log.h"
#include "platform/scene/field_json.h"

namespace tw {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The single-layer shorthand and the layered form, as read from the file.
struct ControllerFile {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    std::vector<AnimationClip> clips;
    void Fields(FieldVisitor& v) {
        v("parameters", parameters);
        v("layers", layers);
        v("defaultState", defaultState);
        v("states", states);
        v("anyStateTransitions", anyStateTransitions);
        v("clips", clips);
    }
};

// Only emptiness is refused here; duplicates are looked for where the names are listed.
bool ValidName(const std::string& s) { return !s.empty(); }

}  // namespace

// Needs the keys in time order, since it stops at the first key later than t. With keys 0 at 0 s
// and 1 at 0.2 s, t = 0.1 gives 0 and t = 0.2 gives 1. Before the first key the first value holds,
// and a track without keys gives 0.
float ClipTrack::StepValue(float t) const {
    const auto& k = curve.keys;
    if (k.empty()) return 0.0f;
    float v = k.front().value;
    for (const auto& key : k) {
        if (key.time <= t) v = key.value;
        else break;
    }
    return v;
}

// A length of 0 or more wins over the contents. Otherwise the latest key or event decides: a last
// key at 0.5 s and an event at 0.6 s give 0.6, and a clip with neither gives 0.
float AnimationClip::Length() const {
    if (length >= 0.0f) return length;
    float l = 0.0f;
    for (const auto& t : tracks)
        if (!t.curve.keys.empty()) l = std::max(l, t.curve.lastTime());
    for (const auto& e : events) l = std::max(l, e.time);
    return l;
}

// For a looping clip of 0.5 s, a state time of 1.25 gives 0.25, and exactly 0.5 wraps to 0;
// without looping both give 0.5. The zero-length exit comes first because fmod by zero yields NaN.
float AnimationClip::ClipTime(float stateTime) const {
    float len = Length();
    if (len <= 0.0f) return 0.0f;
    if (loop) {
        float r = std::fmod(stateTime, len);
        // fmod keeps the sign of the state time, so -0.1 in a 0.5 s clip comes out as -0.1 and is
        // shifted to 0.4.
        return r < 0.0f ? r + len : r;
    }
    return std::clamp(stateTime, 0.0f, len);
}

AnimationLibrary& AnimationLibrary::Get() {
    static AnimationLibrary lib;
    return lib;
}

// An empty path drops the explicit folder, and DataDir falls back to the current content's folder
// or the built-in one.
void AnimationLibrary::SetDataDir(fs::path dir) {
    explicitDir_ = std::move(dir);
    SyncDir();
}

const fs::path& AnimationLibrary::DataDir() const {
    // A reference, not a copy: every controller lookup checks the folder.
    if (!explicitDir_.empty()) return explicitDir_;
    // Asked afresh on each call, so a change of current content is noticed at the next SyncDir
    // without anyone telling the library.
    if (Content* c = Content::Current()) return c->dataDir();
    static const fs::path builtIn = TW_DEFAULT_DATA_DIR;
    return builtIn;
}

// Clip, Controller and LoadAll call this before they touch the maps, so entries from one folder
// are not handed out for another. Pointers callers already hold stay valid, since the assets are
// shared.
void AnimationLibrary::SyncDir() {
    const fs::path& dir = DataDir();
    if (dir != loadedDir_) {
        Clear();
        loadedDir_ = dir;
    }
}

void AnimationLibrary::Clear() {
    controllers_.clear();
    clips_.clear();
    errors_.clear();
}

void AnimationLibrary::Reset() {
    Clear();
    explicitDir_.clear();
    // With the remembered folder emptied too, the next lookup sees a different folder and records
    // it again.
    loadedDir_.clear();
}

void AnimationLibrary::Error(std::string file, std::string path, std::string message) {
    ContentError e{std::move(file), std::move(path), std::move(message)};
    // Logged before the move below, which leaves e without its strings.
    Debug::LogError(e.ToString());
    errors_.push_back(std::move(e));
}

bool AnimationLibrary::ReadFile(const fs::path& file, const std::string& rel, json& out) {
    std::string where, message;
    if (ReadJsonFile(file, out, where, message)) return true;
    Error(rel, where, message);
    return false;
}

// Asks the disk, not the map, so it is also true for a controller whose file has errors. The
// error_code overload makes a failed check read as false instead of throwing.
bool AnimationLibrary::HasController(std::string_view name) const {
    std::error_code ec;
    return fs::is_regular_file(DataDir() / "content" / "animators" / (std::string(name) + ".json"), ec);
}

// Lists files without loading them. A folder that can't be opened sets ec, which ends the loop at
// once and gives an empty list.
std::vector<std::string> AnimationLibrary::ControllerNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(DataDir() / "content" / "animators", ec);
         !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") out.push_back(it->path().stem().string());
    // Directory iteration has no specified order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

// The map is keyed by the requested name, which is the file's stem, even when the JSON gives the
// clip another name. The null entry stored first is replaced only after the parse, so each early
// return leaves a remembered miss behind.
std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(std::string_view name) {
    SyncDir();
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    clips_[std::string(name)] = nullptr;  // a failed load stays null: one message per clip
    fs::path file = DataDir() / "content" / "animations" / (std::string(name) + ".json");
    std::string rel = RelativeContentName(file, DataDir());
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Error(rel, "", "no animation clip named '" + std::string(name) + "'");
        return nullptr;
    }
    json j;
    if (!ReadFile(file, rel, j)) return nullptr;
    auto clip = ParseClip(j, std::string(name), rel);
    clips_[std::string(name)] = clip;
    return clip;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(std::string_view name) {
    SyncDir();
    if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
    // Works as in Clip: the null entry stands for a miss until parsing ends, and a failed parse
    // stores null again.
    controllers_[std::string(name)] = nullptr;
    fs::path file = DataDir() / "content" / "animators" / (std::string(name) + ".json");
    std::string rel = RelativeContentName(file, DataDir());
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        Error(rel, "", "no animator controller named '" + std::string(name) + "'");
        return nullptr;
    }
    json j;
    if (!ReadFile(file, rel, j)) return nullptr;
    auto c = ParseController(j, std::string(name), rel);
    controllers_[std::string(name)] = c;
    return c;
}

// Serves both clip files and clips inside a controller. jsonPath is the prefix for messages: empty
// for a file, "/clips/2" for a controller's third clip, whose first track is then reported at
// "/clips/2/tracks/0". Checking goes on after an error, and null is returned at the end.
std::shared_ptr<const AnimationClip> AnimationLibrary::ParseClip(const json& j, std::string name, std::string file,
                                                                  std::string jsonPath) {
    size_t before = errors_.size();
    if (!j.is_object()) {
        Error(file, jsonPath, "expected an animation clip object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    std::vector<FieldError> fieldErrors;
    JsonFieldReader reader(j, jsonPath, nullptr, fieldErrors);
    clip->Fields(reader);
    // A key that no field asked for is an error, so a misspelt key fails the clip instead of being
    // ignored.
    for (const auto& key : reader.UnvisitedKeys()) fieldErrors.push_back({jsonPath + "/" + key, "unknown field"});
    for (const auto& e : fieldErrors) Error(file, e.path, e.message);
    // The caller's name is only a fallback; a name in the JSON wins.
    if (clip->name.empty()) clip->name = name;
    clip->where = file + (jsonPath.empty() ? "" : ": " + jsonPath);

    for (size_t i = 0; i < clip->tracks.size(); ++i) {
        ClipTrack& t = clip->tracks[i];
        std::string at = jsonPath + "/tracks/" + std::to_string(i);
        t.where = file + ": " + at;
        if (t.field.empty()) Error(file, at + "/field", "a track needs a field");
        if (t.component.empty()) Error(file, at + "/component", "a track needs a component type");
        else if (t.component != "Transform" && t.component != "GameObject" &&
                 !ComponentRegistry::Get().Find(t.component))
            Error(file, at + "/component", "unknown component type '" + t.component + "'");
        // "active" is the one field a GameObject track may drive, so "localPosition.x" on such a
        // track is refused here.
        if (t.component == "GameObject" && t.field != "active")
            Error(file, at + "/field", "a GameObject track animates \"active\" only");
        if (t.curve.keys.empty()) Error(file, at + "/keys", "a track needs at least one key");
        for (size_t k = 0; k < t.curve.keys.size(); ++k) {
            const Keyframe& key = t.curve.keys[k];
            if (!std::isfinite(key.time) || key.time < 0.0f)
                Error(file, at + "/keys/" + std::to_string(k), "key times are seconds from 0");
        }
        // The channel is built once at load, so the field's text need not be parsed each time the
        // track is applied.
        t.channel = FieldChannel(t.field);
    }
    for (size_t i = 0; i < clip->events.size(); ++i) {
        AnimationEvent& e = clip->events[i];
        std::string at = jsonPath + "/events/" + std::to_string(i);
        e.where = file + ": " + at;
        if (e.method.empty()) Error(file, at + "/method", "an event needs a method");
        if (!e.args.is_array()) Error(file, at + "/args", "event args must be a list");
        if (!std::isfinite(e.time) || e.time < 0.0f) Error(file, at + "/time", "event times are seconds from 0");
        // Checked only against a length given in the file, as a derived length already covers
        // every event. With a length of 0.5, an event at 0.6 is refused; the small margin lets
        // through an event at the very end that differs by rounding.
        if (clip->length >= 0.0f && e.time > clip->length + 1e-6f)
            Error(file, at + "/time",
                  fmt::format("{:g} s is after the end of the clip ({:g} s)", e.time, clip->length));
    }
    // Sorted after the checks, because the paths in messages use each event's place in the file.
    // The stable sort keeps events with equal times in file order.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Compares with the count at entry, not with zero: the list may hold errors from other assets.
    if (errors_.size() != before) return nullptr;
    return clip;
}

// Goes in dependency order: raw fields, layers, parameters, inline clips, then states and
// transitions, which refer to the earlier ones by name. On success the names are resolved to
// parameter and state indices and clip pointers.
std::shared_ptr<const AnimatorController> AnimationLibrary::ParseController(const json& j, std::string name,
                                                                            std::string file) {
    size_t before = errors_.size();
    if (!j.is_object()) {
        Error(file, "", "expected an animator controller object");
        return nullptr;
    }
    ControllerFile cf;
    std::vector<FieldError> fieldErrors;
    JsonFieldReader reader(j, "", nullptr, fieldErrors);
    cf.Fields(reader);
    for (const auto& key : reader.UnvisitedKeys()) fieldErrors.push_back({"/" + key, "unknown field"});
    for (const auto& e : fieldErrors) Error(file, e.path, e.message);
    // Stops here on a field error, since the checks below would otherwise judge values that were
    // not read properly and add misleading messages.
    if (errors_.size() != before) return nullptr;

    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    c->file = file;

    // Layers, remembering where each came from.
    std::vector<std::string> layerPaths;
    // Any of the three top-level keys marks the shorthand, so a lone "defaultState" beside
    // "layers" is refused as a mix too.
    bool shorthand = !cf.states.empty() || !cf.defaultState.empty() || !cf.anyStateTransitions.empty();
    if (shorthand && !cf.layers.empty()) {
        Error(file, "/layers", "use either \"layers\" or top-level \"states\", not both");
        return nullptr;
    }
    if (shorthand) {
        AnimatorLayer l;
        l.defaultState = cf.defaultState;
        l.states = std::move(cf.states);
        l.anyStateTransitions = std::move(cf.anyStateTransitions);
        c->layers.push_back(std::move(l));
        // The empty prefix keeps messages true to the file: a shorthand state is reported at
        // "/states/0", one in the second layer at "/layers/1/states/0".
        layerPaths.push_back("");
    } else {
        c->layers = std::move(cf.layers);
        for (size_t i = 0; i < c->layers.size(); ++i) layerPaths.push_back("/layers/" + std::to_string(i));
    }
    if (c->layers.empty()) Error(file, "", "a controller needs states (or layers with states)");

    // Parameters.
    for (size_t i = 0; i < cf.parameters.size(); ++i) {
        AnimatorParameter& p = cf.parameters[i];
        std::string at = "/parameters/" + std::to_string(i);
        if (!ValidName(p.name)) Error(file, at + "/name", "a parameter needs a name");
        // Compares with earlier entries only, so of a pair the later one is reported. Empty names
        // are skipped, having been reported above.
        for (size_t k = 0; k < i; ++k)
            if (cf.parameters[k].name == p.name && !p.name.empty())
                Error(file, at + "/name", "the parameter '" + p.name + "' appears twice");
        // Every kind of parameter starts as a float: no default gives 0, true gives 1, and numbers
        // are converted.
        const json& d = p.defaultValue;
        if (d.is_null()) {
            p.initial = 0.0f;
        } else if (p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger) {
            if (d.is_boolean()) p.initial = d.get<bool>() ? 1.0f : 0.0f;
            else Error(file, at + "/default", "expected true or false");
        } else if (p.type == AnimatorParameterType::Int) {
            // A float holds each whole number up to 16777216 exactly; 16777217 would round to its
            // neighbour, so it is refused.
            if (d.is_number_integer() && std::fabs(d.get<double>()) <= 16777216.0) p.initial = static_cast<float>(d.get<double>());
            else Error(file, at + "/default", "expected an integer (at most 16777216 either way)");
        } else {
            // The range is tested as a double before narrowing: 1e39 is a number but too large for
            // a float, and gets its own message.
            if (d.is_number() && std::fabs(d.get<double>()) <= std::numeric_limits<float>::max()) p.initial = d.get<float>();
            else Error(file, at + "/default", d.is_number() ? "number out of range" : "expected a number");
        }
    }
    // Must come before the conditions and speed parameters are checked, as they are looked up in
    // c->parameters. cf.parameters is spent after this.
    c->parameters = std::move(cf.parameters);

    // Inline clips.
    std::vector<std::string> brokenClips;
    for (size_t i = 0; i < cf.clips.size(); ++i) {
        std::string at = "/clips/" + std::to_string(i);
        // The clip is parsed again from its own JSON node so that it gets the full ParseClip
        // checks. The key is known to exist, because cf.clips was filled from it.
        const json& node = j["clips"][i];
        if (cf.clips[i].name.empty()) {
            Error(file, at + "/name", "an inline clip needs a name");
            continue;
        }
        for (size_t k = 0; k < i; ++k)
            if (cf.clips[k].name == cf.clips[i].name)
                Error(file, at + "/name", "the clip '" + cf.clips[i].name + "' appears twice");
        // Names of failed clips are kept so that a state using one is told the clip has errors,
        // not that it doesn't exist.
        if (auto clip = ParseClip(node, cf.clips[i].name, file, at)) c->clips.push_back(clip);
        else brokenClips.push_back(cf.clips[i].name);
    }
    // Looks only at the inline clips that parsed. The states ask here first, so an inline clip
    // hides a file of the same name.
    auto findClip = [&](const std::string& clipName) -> std::shared_ptr<const AnimationClip> {
        for (const auto& clip : c->clips)
            if (clip->name == clipName) return clip;
        return nullptr;
    };

    // Resolves each condition's parameter to an index and checks that its mode suits the
    // parameter's type. It captures c, so c->parameters must be filled before the first call.
    auto checkConditions = [&](AnimatorTransition& t, const std::string& at) {
        for (size_t k = 0; k < t.conditions.size(); ++k) {
            AnimatorCondition& cond = t.conditions[k];
            std::string cat = at + "/conditions/" + std::to_string(k);
            cond.param = c->FindParameter(cond.parameter);
            if (cond.param < 0) {
                Error(file, cat + "/parameter", "no parameter named '" + cond.parameter + "'");
                // The index is negative here and must not reach the parameters lookup below.
                continue;
            }
            AnimatorParameterType type = c->parameters[cond.param].type;
            bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
            bool switchy = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
            switch (cond.mode) {
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less:
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEquals:
                    if (!numeric) Error(file, cat + "/mode", "'" + cond.parameter + "' is not a float or int parameter");
                    break;
                // True and False accept a trigger as well as a bool, while the Trigger mode below
                // accepts a trigger only.
                case AnimatorConditionMode::True:
                case AnimatorConditionMode::False:
                    if (!switchy) Error(file, cat + "/mode", "'" + cond.parameter + "' is not a bool or trigger parameter");
                    break;
                case AnimatorConditionMode::Trigger:
                    if (type != AnimatorParameterType::Trigger)
                        Error(file, cat + "/mode", "'" + cond.parameter + "' is not a trigger parameter");
                    break;
            }
        }
        // With neither conditions nor an exit time, nothing would say when the transition is to be
        // taken.
        if (t.conditions.empty() && !t.hasExitTime())
            Error(file, at, "a transition needs conditions or an exit time");
    };

    for (size_t l = 0; l < c->layers.size(); ++l) {
        AnimatorLayer& layer = c->layers[l];
        const std::string& lp = layerPaths[l];
        if (layer.states.empty()) {
            Error(file, lp + "/states", "a layer needs at least one state");
            // Skips the default state as well: index 0 would point into an empty list.
            continue;
        }
        for (size_t s = 0; s < layer.states.size(); ++s) {
            AnimatorState& st = layer.states[s];
            std::string sp = lp + "/states/" + std::to_string(s);
            if (!ValidName(st.name)) Error(file, sp + "/name", "a state needs a name");
            for (size_t k = 0; k < s; ++k)
                if (layer.states[k].name == st.name && !st.name.empty())
                    Error(file, sp + "/name", "the state '" + st.name + "' appears twice in this layer");
            // A state may go without a clip; its motion is then left unset and no error is raised.
            if (!st.clip.empty()) {
                st.motion = findClip(st.clip);
                // Tested before the files, so a broken inline clip isn't silently replaced by a
                // file with the same name.
                if (!st.motion && std::count(brokenClips.begin(), brokenClips.end(), st.clip)) {
                    Error(file, sp + "/clip", "the clip '" + st.clip + "' has errors");
                } else if (!st.motion) {
                    // The file is looked for before Clip is called, so a missing one is reported
                    // once, at the state that names it. If the file exists but is broken, Clip
                    // reports the details on its first load and this state adds its own message.
                    fs::path clipFile = DataDir() / "content" / "animations" / (st.clip + ".json");
                    std::error_code ec;
                    if (!fs::is_regular_file(clipFile, ec))
                        Error(file, sp + "/clip",
                              "no clip named '" + st.clip + "' (in \"clips\" or content/animations/)");
                    else if (!(st.motion = Clip(st.clip)))
                        Error(file, sp + "/clip", "the clip '" + st.clip + "' has errors (see its file)");
                }
            }
            // The speed parameter must be a float, and its index is looked up only when a name is
            // given.
            if (!st.speedParameter.empty()) {
                st.speedParam = c->FindParameter(st.speedParameter);
                if (st.speedParam < 0)
                    Error(file, sp + "/speedParameter", "no parameter named '" + st.speedParameter + "'");
                else if (c->parameters[st.speedParam].type != AnimatorParameterType::Float)
                    Error(file, sp + "/speedParameter", "'" + st.speedParameter + "' is not a float parameter");
            }
            if (!std::isfinite(st.speed)) Error(file, sp + "/speed", "expected a finite number");
        }
        // Target names are searched in this layer alone, so a transition can't lead to another
        // layer, even when a state there has the same name.
        auto resolve = [&](AnimatorTransition& t, const std::string& at) {
            t.target = layer.FindState(t.to);
            if (t.target < 0) Error(file, at + "/to", "no state named '" + t.to + "' in this layer");
            checkConditions(t, at);
        };
        for (size_t s = 0; s < layer.states.size(); ++s)
            for (size_t k = 0; k < layer.states[s].transitions.size(); ++k)
                resolve(layer.states[s].transitions[k],
                        lp + "/states/" + std::to_string(s) + "/transitions/" + std::to_string(k));
        for (size_t k = 0; k < layer.anyStateTransitions.size(); ++k)
            resolve(layer.anyStateTransitions[k], lp + "/anyStateTransitions/" + std::to_string(k));
        // Without a named default, the first state in the file is used, so the order of the states
        // matters then.
        if (layer.defaultState.empty()) {
            layer.defaultIndex = 0;
        } else {
            layer.defaultIndex = layer.FindState(layer.defaultState);
            if (layer.defaultIndex < 0) {
                Error(file, lp + "/defaultState", "no state named '" + layer.defaultState + "' in this layer");
                // Keeps the index in range for the rest of the pass; the error just added still
                // makes the result null.
                layer.defaultIndex = 0;
            }
        }
    }
    if (errors_.size() != before) return nullptr;
    return c;
}

bool AnimationLibrary::LoadAll() {
    // Must come before the count is taken: a change of folder empties errors_, and doing that
    // inside the first lookup would spoil the comparison at the end.
    SyncDir();
    size_t before = errors_.size();
    // Clips go first, so their problems are logged under their own files before a controller
    // refers to them, and the controllers then find them in the map.
    for (const char* folder : {"animations", "animators"}) {
        std::error_code ec;
        std::vector<std::string> names;
        for (auto it = fs::directory_iterator(DataDir() / "content" / folder, ec);
             !ec && it != fs::directory_iterator(); it.increment(ec))
            if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
        std::sort(names.begin(), names.end());
        for (const auto& n : names) {
            if (std::string_view(folder) == "animations") Clip(n);
            else Controller(n);
        }
    }
    return errors_.size() == before;
}

}  // namespace tw
