/*
 * Turns JSON model descriptions into ModelAsset objects made of parts with vertices, triangles and
 * colours. Models::Get checks the cache, reads the file and calls Build, which runs two Loader
 * steps in a fixed order. Resolve first merges the chain of "extends" files, base first, into one
 * ModelPlan of still unparsed parts. Assemble then applies the age scales, sorts parents before
 * children, adds mirrored copies, makes each part's triangles through Geometry and stands the
 * result on the ground. Errors collect in one list with their file and JSON path, and many
 * mistakes just leave a default in place so that loading can go on.
 */
#include "platform/render/model.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

#include "platform/base/log.h"
#include "platform/content/content_file.h"
#include "platform/render/shape_builder.h"
#include "platform/scene/field_json.h"

namespace tw {

using nlohmann::json;
namespace fs = std::filesystem;

// Returns the index of the first part with this name, or -1. The copy of a mirrored part is found
// under its name plus ".L".
int ModelAsset::FindPart(std::string_view n) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == n) return static_cast<int>(i);
    return -1;
}

size_t ModelAsset::triangleCount() const {
    size_t n = 0;
    // Three indices make one triangle, so 36 indices count as 12.
    for (const auto& p : parts) n += p.triangles.size() / 3;
    return n;
}

namespace {

// A number a float holds: past that it would come out infinite.
bool IsFloat(const json& v) {
    // The test is made in double, before any narrowing: 1e39 is a valid JSON number but fails
    // here.
    return v.is_number() && std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}

// The place an error points at: a content file and a slash-separated path to a value inside its
// JSON.
struct Where {
    std::string file, path;
};

// One part as raw JSON, together with where its values came from. After merging, its keys may stem
// from several files, and an error should name the file that wrote the bad one.
struct PartPlan {
    json j = json::object();
    std::map<std::string, Where> source;  // where each key was last written
    Where where;                          // where the part was declared
    // A key set by an override has its own entry in source. Otherwise the path is built from the
    // declaration: "/parts/2" and "size" give "/parts/2/size".
    Where At(const std::string& key) const {
        auto it = source.find(key);
        return it != source.end() ? it->second : Where{where.file, where.path + "/" + key};
    }
};

// The merged state of a model and everything it extends. Resolve fills it from the deepest base
// outwards, so later files overwrite earlier ones; Assemble reads it without changing it.
struct ModelPlan {
    std::string file;
    // Colours stay unparsed until a part uses them, so a file that changes a palette entry also
    // recolours the parts it inherits.
    std::map<std::string, std::pair<json, Where>> palette;
    json ages = json::object();
    std::map<std::string, Where> ageSource;
    float scale = 1.0f;
    bool ground = true;
    // Empty when no file in the chain names an age; Assemble then falls back to adult.
    std::optional<ModelAge> age;
    std::vector<PartPlan> parts;
};

// Holds what the loading steps share: the caller's error list and the global palette, which is
// read at most once per Loader. The error list is kept by reference and must outlive the Loader.
class Loader {
public:
    explicit Loader(std::vector<ContentError>& errors) : errors_(errors) {}

    void Error(const Where& w, std::string message) {
        errors_.push_back({w.file, w.path.empty() ? "/" : w.path, std::move(message)});
    }

    // Without a current Content the models come from the default data directory set at build time.
    fs::path ModelsDir() const {
        Content* c = Content::Current();
        return c ? c->contentDir() / "models" : fs::path(TW_DEFAULT_DATA_DIR) / "content" / "models";
    }

    bool ReadFile(const std::string& name, json& out, std::string& rel) {
        rel = "content/models/" + name + ".json";
        std::string where, message;
        if (ContentFile::ReadJson(ModelsDir() / (name + ".json"), out, where, message)) return true;
        // An empty position with exactly this message means the file could not be read, so the
        // model name is added. A position that is not empty means the text was read but did not
        // parse.
        if (where.empty() && message == "cannot read the file") message += " (no model named '" + name + "')";
        if (!where.empty()) message = "not valid JSON: " + message;
        Error({rel, where}, message);
        return false;
    }

    // Merges a file (and what it extends) into a plan.
    bool Resolve(const json& j, const std::string& file, ModelPlan& plan, int depth) {
        // A false return gives up the whole model. That happens for a value that is not an object,
        // a chain of "extends" that goes too deep, or a base that cannot be loaded; other mistakes
        // are recorded and the key is passed over.
        if (!j.is_object()) {
            Error({file, ""}, "expected an object");
            return false;
        }
        // "comment" is accepted so that authors can leave notes, and nothing below reads it.
        static const char* const kKeys[] = {"extends", "age", "scale", "palette", "ages", "parts",
                                            "override", "remove", "ground", "comment"};
        for (auto it = j.begin(); it != j.end(); ++it)
            if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }))
                Error({file, "/" + it.key()}, "unknown key (a model has: extends, age, scale, palette, ages, parts, "
                                              "override, remove, ground)");
        if (auto e = j.find("extends"); e != j.end()) {
            if (!e->is_string()) {
                Error({file, "/extends"}, "expected the name of another model");
            } else if (depth > 8) {
                // A circle is recognised by depth, not by comparing names. The requested model has
                // depth 0, and a file at depth 9 may not extend another one.
                Error({file, "/extends"}, "models extend each other in a circle");
                return false;
            } else {
                json base;
                std::string rel;
                if (!ReadFile(e->get<std::string>(), base, rel)) {
                    Error({file, "/extends"}, "no model named '" + e->get<std::string>() + "'");
                    return false;
                }
                // The base is merged before this file's own keys are looked at, which is what lets
                // them win.
                if (!Resolve(base, rel, plan, depth + 1)) return false;
            }
        }
        plan.file = file;
        if (auto a = j.find("age"); a != j.end()) {
            // A bad value is reported and the age from the base stays in force. The scale and
            // ground keys below work the same way.
            if (auto age = ParseAge(*a)) plan.age = age;
            else Error({file, "/age"}, "expected cub, teen or adult");
        }
        if (auto s = j.find("scale"); s != j.end()) {
            // This replaces the scale of the base and does not multiply with it: a base of 2
            // extended with 0.5 gives 0.5.
            if (IsFloat(*s) && s->get<float>() > 0) plan.scale = s->get<float>();
            else Error({file, "/scale"}, "expected a number above 0");
        }
        if (auto g = j.find("ground"); g != j.end()) {
            if (g->is_boolean()) plan.ground = g->get<bool>();
            else Error({file, "/ground"}, "expected true or false");
        }
        if (auto p = j.find("palette"); p != j.end()) {
            if (!p->is_object()) Error({file, "/palette"}, "expected an object of colour names");
            else
                for (auto it = p->begin(); it != p->end(); ++it)
                    plan.palette[it.key()] = {it.value(), {file, "/palette/" + it.key()}};
        }
        if (auto a = j.find("ages"); a != j.end()) {
            if (!a->is_object()) Error({file, "/ages"}, "expected an object with cub, teen or adult");
            else
                for (auto it = a->begin(); it != a->end(); ++it) {
                    // An age entry is replaced whole. If the base gives "cub" a scale and groups
                    // and this file gives it a scale, the base's groups are gone.
                    plan.ages[it.key()] = it.value();
                    plan.ageSource[it.key()] = {file, "/ages/" + it.key()};
                }
        }
        // Removal comes before this file's own parts are added, so it acts on inherited parts, and
        // a file can remove a part and then declare a new one under the same name.
        if (auto r = j.find("remove"); r != j.end()) {
            if (!r->is_array()) Error({file, "/remove"}, "expected a list of part names");
            else
                for (size_t i = 0; i < r->size(); ++i) {
                    const json& n = (*r)[i];
                    Where w{file, "/remove/" + std::to_string(i)};
                    if (!n.is_string()) { Error(w, "expected a part name"); continue; }
                    if (!RemovePart(plan, n.get<std::string>())) Error(w, "no part named '" + n.get<std::string>() + "'");
                }
        }
        if (auto ps = j.find("parts"); ps != j.end()) {
            // Tracks names within this one file. A repeated name here is an error, while a name
            // that matches an inherited part is a replacement.
            std::vector<std::string> namesHere;
            if (!ps->is_array()) Error({file, "/parts"}, "expected a list of parts");
            else
                for (size_t i = 0; i < ps->size(); ++i) {
                    const json& pj = (*ps)[i];
                    Where w{file, "/parts/" + std::to_string(i)};
                    if (!pj.is_object()) { Error(w, "expected an object"); continue; }
                    PartPlan part;
                    part.j = pj;
                    part.where = w;
                    std::string name = pj.contains("name") && pj["name"].is_string() ? pj["name"].get<std::string>() : "";
                    if (!name.empty()) {
                        if (std::find(namesHere.begin(), namesHere.end(), name) != namesHere.end()) {
                            Error({file, w.path + "/name"}, "two parts are named '" + name + "'");
                            continue;
                        }
                        namesHere.push_back(name);
                    }
                    auto same = std::find_if(plan.parts.begin(), plan.parts.end(), [&](const PartPlan& p) {
                        return !name.empty() && p.j.value("name", "") == name;
                    });
                    // The replacement takes over the old part's position in the list but none of
                    // its fields. A part without a name is appended here and rejected later by
                    // Assemble.
                    if (same != plan.parts.end()) *same = std::move(part);  // a part of the same name replaces it
                    else plan.parts.push_back(std::move(part));
                }
        }
        // Overrides run last, so they can reach inherited parts as well as those just added above.
        if (auto o = j.find("override"); o != j.end()) {
            if (!o->is_object()) Error({file, "/override"}, "expected an object of part names");
            else
                for (auto it = o->begin(); it != o->end(); ++it) {
                    Where w{file, "/override/" + it.key()};
                    auto part = std::find_if(plan.parts.begin(), plan.parts.end(),
                                             [&](const PartPlan& p) { return p.j.value("name", "") == it.key(); });
                    if (part == plan.parts.end()) { Error(w, "no part named '" + it.key() + "'"); continue; }
                    if (!it.value().is_object()) { Error(w, "expected an object of part fields"); continue; }
                    for (auto f = it.value().begin(); f != it.value().end(); ++f) {
                        // Fields are overwritten one by one and the rest of the part is kept.
                        // Recording the source makes a later error on this value point to a path
                        // such as "/override/head/size".
                        part->j[f.key()] = f.value();
                        part->source[f.key()] = {file, w.path + "/" + f.key()};
                    }
                }
        }
        return true;
    }

    static std::optional<ModelAge> ParseAge(const json& a) {
        if (!a.is_string()) return std::nullopt;
        std::string s = a.get<std::string>();
        if (s == "cub") return ModelAge::Cub;
        if (s == "teen") return ModelAge::Teen;
        if (s == "adult") return ModelAge::Adult;
        return std::nullopt;
    }

    // Removes a part along with everything parented below it, since children could not be placed
    // without it. With "head" parented to "neck", removing "neck" takes both. Returns false when
    // nothing was erased.
    static bool RemovePart(ModelPlan& plan, const std::string& name) {
        std::vector<std::string> doomed{name};
        bool found = false;
        // The list grows while it is walked, so each child found is searched for children of its
        // own. It is read by index because push_back may move the elements.
        for (size_t k = 0; k < doomed.size(); ++k) {
            for (auto& p : plan.parts)
                if (p.j.value("parent", "") == doomed[k] && p.j.contains("name") && p.j["name"].is_string())
                    doomed.push_back(p.j["name"].get<std::string>());
        }
        auto before = plan.parts.size();
        plan.parts.erase(std::remove_if(plan.parts.begin(), plan.parts.end(),
                                        [&](const PartPlan& p) {
                                            return std::find(doomed.begin(), doomed.end(), p.j.value("name", "")) !=
                                                   doomed.end();
                                        }),
                         plan.parts.end());
        found = plan.parts.size() != before;
        return found;
    }

    // ---- values -------------------------------------------------------------------------

    bool Vec(const PartPlan& p, const char* key, Vector3& out, bool allowNumber = false) {
        // A missing key is fine and leaves out at the caller's default. A bad value is reported
        // and also leaves it alone; callers here ignore the result and carry on with that default.
        auto it = p.j.find(key);
        if (it == p.j.end()) return true;
        if (allowNumber && IsFloat(*it)) {
            float f = it->get<float>();
            out = {f, f, f};
            return true;
        }
        if (it->is_array() && (it->size() == 3 || it->size() == 2) &&
            std::all_of(it->begin(), it->end(), [](const json& e) { return IsFloat(e); })) {
            // Two numbers keep the caller's z: a size of [2, 3] over the default of (1, 1, 1)
            // becomes (2, 3, 1), while a position of [2, 3] gets z = 0.
            out = {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : out.z};
            return true;
        }
        Error(p.At(key), allowNumber ? "expected [x, y, z] or one number" : "expected [x, y, z]");
        return false;
    }

    // Both ends of the range are allowed. A missing key returns true with out unchanged; a value
    // outside the range is reported, not clamped, and out keeps its default.
    bool Num(const PartPlan& p, const char* key, float& out, float lo, float hi) {
        auto it = p.j.find(key);
        if (it == p.j.end()) return true;
        if (it->is_number() && it->get<float>() >= lo && it->get<float>() <= hi) {
            out = it->get<float>();
            return true;
        }
        Error(p.At(key), "expected a number from " + fmt::format("{:g}", lo) + " to " + fmt::format("{:g}", hi));
        return false;
    }

    // Accepts a hex string, a palette name or an array. Names are looked up in the model's own
    // palette first, so it can shadow a global colour.
    bool ColorOf(const json& v, const Where& w, const ModelPlan& plan, Color& out, int depth = 0) {
        if (v.is_string()) {
            std::string s = v.get<std::string>();
            if (!s.empty() && s[0] == '#') {
                if (ParseHexColor(s, out)) return true;
                Error(w, "expected a colour \"#RRGGBB\" or a palette name");
                return false;
            }
            // A palette entry may name another one: with "fur" set to "tan" and "tan" set to a hex
            // value, "fur" resolves in two steps. The depth limit ends an entry that points to
            // itself after four steps; the global palette is tried next. An error inside an entry
            // is reported at the entry's own place.
            if (auto it = plan.palette.find(s); it != plan.palette.end() && depth < 4)
                return ColorOf(it->second.first, it->second.second, plan, out, depth + 1);
            if (auto g = GlobalPalette().find(s); g != GlobalPalette().end()) {
                out = g->second;
                return true;
            }
            Error(w, "no colour named '" + s + "' in the palette");
            return false;
        }
        if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
            std::all_of(v.begin(), v.end(), [](const json& e) { return IsFloat(e); })) {
            // Three numbers give an opaque colour with alpha 1. The values are not clamped here.
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f};
            return true;
        }
        Error(w, "expected a colour \"#RRGGBB\", [r, g, b] or a palette name");
        return false;
    }

    // Shared colours by name ("savannah.grass"), from content/models/_palette.json.
    std::map<std::string, Color>& GlobalPalette() {
        if (!globalLoaded_) {
            // Set before reading, so that a broken palette file is reported once per Loader and
            // not for each colour looked up. A file that does not exist is no error.
            globalLoaded_ = true;
            std::error_code ec;
            if (fs::exists(ModelsDir() / "_palette.json", ec)) {
                json j;
                std::string where, message;
                if (!ContentFile::ReadJson(ModelsDir() / "_palette.json", j, where, message))
                    Error({"content/models/_palette.json", where}, message);
                if (j.is_object())
                    for (auto env = j.begin(); env != j.end(); ++env) {
                        if (!env.value().is_object()) continue;
                        for (auto c = env.value().begin(); c != env.value().end(); ++c) {
                            Color col;
                            // Entries are flattened to "group.name", so "grass" inside "savannah"
                            // is found as "savannah.grass". Palette names are not followed here,
                            // just hex strings.
                            if (c.value().is_string() && ParseHexColor(c.value().get<std::string>(), col))
                                global_[env.key() + "." + c.key()] = col;
                            else
                                Error({"content/models/_palette.json", "/" + env.key() + "/" + c.key()},
                                      "expected a colour \"#RRGGBB\"");
                        }
                    }
            }
        }
        return global_;
    }

    // ---- geometry -----------------------------------------------------------------------

    static float SignedPow(float v, float e) { return std::copysign(std::pow(std::fabs(v), e), v); }

    // Appends a pole at the bottom, rings - 1 rings of seg vertices and a pole at the top. With
    // seg 10 and rings 5 that is 42 vertices and 80 triangles. It needs at least 2 rings, or there
    // is nothing to join the poles to.
    static void Ellipsoid(Vector3 size, int seg, int rings, float round, ModelPart& out) {
        Vector3 r = size * 0.5f;
        int base = static_cast<int>(out.vertices.size());
        out.vertices.push_back({0, -r.y, 0});
        for (int i = 1; i < rings; ++i) {
            float lat = -Mathf::PI / 2 + Mathf::PI * i / rings;
            for (int k = 0; k < seg; ++k) {
                float lon = 2 * Mathf::PI * k / seg;
                float cl = std::cos(lat), sl = std::sin(lat);
                // A round of 1 gives a true ellipsoid; smaller values swell it towards a box and
                // larger ones pinch it. SignedPow raises the absolute value and restores the sign,
                // because a negative base with a fractional exponent would give NaN.
                out.vertices.push_back({r.x * SignedPow(cl, round) * SignedPow(std::cos(lon), round),
                                        r.y * SignedPow(sl, round),
                                        r.z * SignedPow(cl, round) * SignedPow(std::sin(lon), round)});
            }
        }
        int top = static_cast<int>(out.vertices.size());
        out.vertices.push_back({0, r.y, 0});
        // Maps ring i, counted from 1, and step k to a vertex index. The modulo joins the last
        // step back to the first, so no seam vertices are needed.
        auto ring = [&](int i, int k) { return base + 1 + (i - 1) * seg + (k % seg); };
        for (int k = 0; k < seg; ++k) out.triangles.insert(out.triangles.end(), {base, ring(1, k), ring(1, k + 1)});
        for (int i = 1; i + 1 < rings; ++i)
            for (int k = 0; k < seg; ++k) {
                out.triangles.insert(out.triangles.end(), {ring(i, k), ring(i + 1, k), ring(i + 1, k + 1)});
                out.triangles.insert(out.triangles.end(), {ring(i, k), ring(i + 1, k + 1), ring(i, k + 1)});
            }
        for (int k = 0; k < seg; ++k)
            out.triangles.insert(out.triangles.end(), {ring(rings - 1, k), top, ring(rings - 1, k + 1)});
    }

    static void Box(Vector3 size, ModelPart& out) {
        Vector3 h = size * 0.5f;
        int b = static_cast<int>(out.vertices.size());
        // The bits of i choose the sides: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is
        // therefore (+x, -y, +z). The face table below relies on this numbering.
        for (int i = 0; i < 8; ++i) out.vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        // Each face goes round its four corners and is split along the diagonal from the first to
        // the third. The winding does not matter here, as FaceOutwards settles it afterwards.
        for (const auto& f : faces)
            out.triangles.insert(out.triangles.end(), {b + f[0], b + f[1], b + f[2], b + f[0], b + f[2], b + f[3]});
    }

    // Builds cylinders, tapered shapes and cones around the y axis. top is the ratio of the upper
    // radius to the lower one: 1 is straight, 0 is a cone and values above 1 flare out.
    static void Cylinder(Vector3 size, float top, int seg, int rings, ModelPart& out) {
        float rx = size.x * 0.5f, rz = size.z * 0.5f, h = size.y * 0.5f;
        rings = std::max(1, rings);
        int b = static_cast<int>(out.vertices.size());
        // The two cap centres come first, bottom at b and top at b + 1, which is why at() starts
        // at b + 2.
        out.vertices.push_back({0, -h, 0});
        out.vertices.push_back({0, h, 0});
        // Rings of vertices from the bottom up; a cone's top ring shrinks to its tip.
        for (int r = 0; r <= rings; ++r) {
            // f runs from 0 at the bottom to 1 at the top, and the radius follows it in a straight
            // line. With top 0.5 and two rings, the middle ring has f = 0.5 and scale 0.75.
            float f = static_cast<float>(r) / rings, scale = 1.0f + (top - 1.0f) * f, y = -h + size.y * f;
            for (int k = 0; k < seg; ++k) {
                float a = 2 * Mathf::PI * k / seg;
                out.vertices.push_back({std::cos(a) * rx * scale, y, std::sin(a) * rz * scale});
            }
        }
        auto at = [&](int r, int k) { return b + 2 + r * seg + (k % seg); };
        for (int k = 0; k < seg; ++k) {
            for (int r = 0; r < rings; ++r) {
                // At a cone's tip the top ring shrinks to one point, so half of each quad would
                // have no area. One triangle is made instead, and the top cap below is left out.
                bool tip = r + 1 == rings && top <= 1e-4f;
                if (tip) out.triangles.insert(out.triangles.end(), {at(r, k), at(r + 1, k), at(r, k + 1)});
                else
                    out.triangles.insert(out.triangles.end(), {at(r, k), at(r + 1, k), at(r + 1, k + 1), at(r, k),
                                                               at(r + 1, k + 1), at(r, k + 1)});
            }
            out.triangles.insert(out.triangles.end(), {b, at(0, k), at(0, k + 1)});
            if (top > 1e-4f) out.triangles.insert(out.triangles.end(), {b + 1, at(rings, k + 1), at(rings, k)});
        }
    }

    static void Extrude(const std::vector<Vector2>& outline, Vector3 size, ModelPart& out) {
        std::vector<Vector2> pts;
        // The outline is in units of the size: the point (0.5, 0.5) with a size of (2, 4, 1) lands
        // on (1, 2).
        for (const Vector2& p : outline) pts.push_back({p.x * size.x, p.y * size.y});
        // When the outline is refused the part gets no vertices, but it still counts as placed and
        // can carry children.
        if (!ShapeBuilder::MakeCounterClockwise(pts)) return;
        float h = size.z * 0.5f;
        int b = static_cast<int>(out.vertices.size());
        int n = static_cast<int>(pts.size());
        // The two copies of the outline lie n apart, so point i at -h has its partner at +h under
        // index i + n. The caps and side walls below depend on that.
        for (const Vector2& p : pts) out.vertices.push_back({p.x, p.y, -h});
        for (const Vector2& p : pts) out.vertices.push_back({p.x, p.y, h});
        std::vector<int> cap;
        ShapeBuilder::Triangulate(pts, cap);
        // Front cap faces -z: seen from -z, counter-clockwise in xy looks clockwise.
        for (size_t k = 0; k + 2 < cap.size(); k += 3) {
            out.triangles.insert(out.triangles.end(), {b + cap[k], b + cap[k + 1], b + cap[k + 2]});
            // The same triangle with two indices swapped, so that the two caps are wound in
            // opposite directions.
            out.triangles.insert(out.triangles.end(), {b + n + cap[k], b + n + cap[k + 2], b + n + cap[k + 1]});
        }
        for (int i = 0; i < n; ++i) {
            // Wraps round so the last point connects to the first and closes the wall.
            int j = (i + 1) % n;
            out.triangles.insert(out.triangles.end(), {b + i, b + n + i, b + n + j, b + i, b + n + j, b + j});
        }
    }

    // For convex shapes: turn every triangle to face away from the shape's centre.
    static void FaceOutwards(ModelPart& p, size_t firstTri) {
        // The centre is the mean of the part's vertices, and a triangle whose normal points
        // towards it gets two indices swapped. On a box of size 2, a triangle on the side x = 1
        // with normal (-4, 0, 0) gives a dot product of -4 and is flipped. For a hollow or concave
        // shape this test could turn faces the wrong way.
        Vector3 c{0, 0, 0};
        for (const Vector3& v : p.vertices) c += v;
        if (!p.vertices.empty()) c = c / static_cast<float>(p.vertices.size());
        for (size_t t = firstTri; t + 2 < p.triangles.size(); t += 3) {
            Vector3 a = p.vertices[p.triangles[t]], b = p.vertices[p.triangles[t + 1]], d = p.vertices[p.triangles[t + 2]];
            Vector3 n = Vector3::Cross(b - a, d - a);
            if (Vector3::Dot(n, (a + b + d) / 3.0f - c) < 0) std::swap(p.triangles[t + 1], p.triangles[t + 2]);
        }
    }

    // Fills a part's triangles, colours and drawing flags from its JSON. False means the part
    // cannot be made, and Assemble then drops it with its children; smaller mistakes are reported
    // and a default is used.
    bool Geometry(const PartPlan& ps, const ModelPlan& plan, ModelPart& part) {
        std::string shape = ps.j.value("shape", "");
        auto shapeIt = ps.j.find("shape");
        if (shapeIt == ps.j.end() || !shapeIt->is_string()) {
            // A part without a shape is allowed in the group "node": it stays empty and serves as
            // a joint for its children. The fields read further down do not apply to it.
            if (shapeIt == ps.j.end() && ps.j.value("group", "") == "node") return true;
            Error(ps.At("shape"), shapeIt == ps.j.end() ? "missing \"shape\" (box, ellipsoid, cylinder, cone, extrude)"
                                                        : "expected a shape name");
            return false;
        }
        Vector3 size{1, 1, 1};
        Vec(ps, "size", size, true);
        // These defaults also stand in for values out of range. Zero rings means not given, and
        // each shape then picks its own number.
        float segF = 10, ringsF = 0, round = 1, top = 1;
        Num(ps, "segments", segF, 3, 64);
        Num(ps, "rings", ringsF, 0, 32);
        Num(ps, "roundness", round, 0.1f, 3);
        Num(ps, "top", top, 0, 4);
        // Fractions are cut off, so 6.9 segments become 6.
        int seg = static_cast<int>(segF);
        if (shape == "ellipsoid") {
            // Without a usable ring count, half the segments are taken but no fewer than 3: 10
            // segments give 5 rings, 4 segments give 3. A count of 1 also falls back to this, as
            // an ellipsoid needs 2.
            int rings = ringsF >= 2 ? static_cast<int>(ringsF) : std::max(3, seg / 2);
            Ellipsoid(size, seg, rings, round, part);
            FaceOutwards(part, 0);
        } else if (shape == "box") {
            Box(size, part);
            FaceOutwards(part, 0);
        } else if (shape == "cylinder" || shape == "cone") {
            // One ring is enough for the form. More rings give Stripes smaller triangles to colour
            // along the height.
            int rings = ringsF >= 1 ? static_cast<int>(ringsF) : 1;
            Cylinder(size, shape == "cone" ? 0.0f : top, seg, rings, part);
            FaceOutwards(part, 0);
        } else if (shape == "extrude") {
            auto o = ps.j.find("outline");
            std::vector<Vector2> outline;
            bool ok = o != ps.j.end() && o->is_array() && o->size() >= 3;
            if (ok)
                for (const json& p : *o) {
                    // One bad point rejects the whole outline, since skipping it would change the
                    // shape unnoticed.
                    if (!p.is_array() || p.size() != 2 || !IsFloat(p[0]) || !IsFloat(p[1])) { ok = false; break; }
                    outline.push_back({p[0].get<float>(), p[1].get<float>()});
                }
            if (!ok) {
                Error(ps.At("outline"), "expected at least three points [[x, y], ...]");
                return false;
            }
            Extrude(outline, size, part);
        } else {
            Error(ps.At("shape"), "unknown shape '" + shape + "' (one of: box, ellipsoid, cylinder, cone, extrude)");
            return false;
        }
        Vector3 offset{0, 0, 0};
        Vec(ps, "offset", offset);
        Vector3 shapeRot{0, 0, 0};
        Vec(ps, "shapeRotation", shapeRot);
        // The shape is turned first and moved second, directly in its vertices. Unlike the part's
        // own rotation and position, this does not carry over to its children.
        Quaternion q = Quaternion::Euler(shapeRot);
        for (Vector3& v : part.vertices) v = q * v + offset;

        Color color = Color::white();
        if (auto c = ps.j.find("color"); c != ps.j.end()) ColorOf(*c, ps.At("color"), plan, color);
        // There is one colour per triangle, so this has to wait until the triangles exist. It also
        // has to come before Stripes, which overwrites some of the entries.
        part.triangleColors.assign(part.triangles.size() / 3, color);
        if (auto st = ps.j.find("stripes"); st != ps.j.end()) Stripes(ps, *st, plan, size, offset, part);
        float bias = 0;
        if (Num(ps, "bias", bias, -10, 10)) part.depthBias = bias;
        if (auto u = ps.j.find("unlit"); u != ps.j.end()) {
            if (u->is_boolean()) part.unlit = u->get<bool>();
            else Error(ps.At("unlit"), "expected true or false");
        }
        return true;
    }

    // Paints bands by recolouring whole triangles and adds no geometry, so the bands are only as
    // fine as the mesh. It needs the final vertices and a filled triangleColors.
    void Stripes(const PartPlan& ps, const json& st, const ModelPlan& plan, Vector3 size, Vector3 offset, ModelPart& part) {
        Where w = ps.At("stripes");
        if (!st.is_object()) {
            Error(w, "expected {\"color\": ..., \"axis\": \"x\", \"count\": 5, \"width\": 0.35}");
            return;
        }
        Color c = Color::black();
        if (auto it = st.find("color"); it != st.end()) ColorOf(*it, {w.file, w.path + "/color"}, plan, c);
        std::string axis = st.value("axis", "x");
        if (axis != "x" && axis != "y" && axis != "z") {
            Error({w.file, w.path + "/axis"}, "expected x, y or z");
            return;
        }
        int count = st.value("count", 5);
        float width = st.value("width", 0.35f), from = st.value("from", -1.0f), to = st.value("to", 1.0f);
        float tilt = st.value("tilt", 0.0f);
        if (count < 1 || width <= 0 || width > 1) {
            Error(w, "count must be at least 1 and width from 0 to 1");
            return;
        }
        int ax = axis == "x" ? 0 : axis == "y" ? 1 : 2;
        // Bands run over the part's own extent along the axis (after any shape rotation).
        auto coord = [&](Vector3 v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; };
        // The largest distance from the shape's offset along the stripe axis and along a second
        // axis. They start just above zero so that a flat shape does not cause a division by zero.
        float half = 1e-5f, halfOther = 1e-5f;
        for (const Vector3& v : part.vertices) {
            half = std::max(half, std::fabs(coord(v - offset, ax)));
            halfOther = std::max(halfOther, std::fabs(coord(v - offset, ax == 1 ? 0 : 1)));
        }
        for (size_t t = 0; t * 3 + 2 < part.triangles.size(); ++t) {
            // The middle of the triangle's span, so both halves of a quad fall in the same band.
            Vector3 lo = part.vertices[part.triangles[t * 3]], hi = lo;
            for (int k = 1; k < 3; ++k) {
                Vector3 v = part.vertices[part.triangles[t * 3 + k]];
                lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
                hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
            }
            Vector3 m = (lo + hi) * 0.5f - offset;
            // Scales the position to -1..1 across the part, the same units that from and to are
            // given in.
            float along = coord(m, ax) / half;
            // Tilted bands lean across the other axis.
            along += tilt * coord(m, ax == 1 ? 0 : 1) / halfOther;
            // Triangles outside the range keep the base colour. The tilt has been added by now, so
            // it can push a triangle past either end.
            if (along < from || along > to) continue;
            // Converts the position to a band number, whose fraction is the place within the band.
            // With 5 bands from -1 to 1 and width 0.35, a position of -0.9 gives u = 0.25 and is
            // painted; 0 gives u = 2.5, fraction 0.5, and is not.
            float u = (along - from) / std::max(to - from, 1e-5f) * count;
            float frac = u - std::floor(u);
            if (frac < width) part.triangleColors[t] = c;
        }
    }

    // Turns the merged plan into the finished model. The steps depend on each other: age scales,
    // parent order and mirrored copies have to be settled before parts are placed, and overall
    // scale and grounding need all parts in place. The result may have no parts, which Build
    // treats as a failure.
    std::shared_ptr<ModelAsset> Assemble(const ModelPlan& plan, ModelAge requested) {
        auto model = std::make_shared<ModelAsset>();
        model->file = plan.file;
        // An age asked for by the caller wins over the one in the file.
        ModelAge age = requested != ModelAge::Default ? requested : plan.age.value_or(ModelAge::Adult);
        model->age = age;

        // Age: an overall scale and per-group scales.
        const char* ageName = age == ModelAge::Cub ? "cub" : age == ModelAge::Teen ? "teen" : "adult";
        float ageScale = age == ModelAge::Cub ? 0.62f : age == ModelAge::Teen ? 0.82f : 1.0f;
        std::map<std::string, Vector3> groups;
        if (age == ModelAge::Cub) groups = {{"head", {1.38f, 1.38f, 1.38f}}, {"leg", {1.1f, 0.72f, 1.1f}},
                                            {"body", {0.92f, 0.95f, 0.95f}}, {"tail", {0.7f, 0.7f, 0.7f}}};
        if (age == ModelAge::Teen) groups = {{"head", {1.14f, 1.14f, 1.14f}}, {"leg", {1.0f, 0.9f, 1.0f}}};
        // The file adjusts the built-in numbers entry by entry. A cub with groups {"head": 1.4}
        // gets a head scale of 1.4 on all axes, while its legs keep (1.1, 0.72, 1.1).
        if (auto a = plan.ages.find(ageName); a != plan.ages.end()) {
            Where w = plan.ageSource.at(ageName);
            if (!a->is_object()) {
                Error(w, "expected {\"scale\": 0.6, \"groups\": {\"head\": 1.4}}");
            } else {
                if (auto s = a->find("scale"); s != a->end()) {
                    if (IsFloat(*s) && s->get<float>() > 0) ageScale = s->get<float>();
                    else Error({w.file, w.path + "/scale"}, "expected a number above 0");
                }
                if (auto g = a->find("groups"); g != a->end()) {
                    if (!g->is_object()) Error({w.file, w.path + "/groups"}, "expected an object of group scales");
                    else
                        for (auto it = g->begin(); it != g->end(); ++it) {
                            const json& v = it.value();
                            // Zero and negative numbers are let through on purpose: the placing
                            // loop below takes them as hiding the group at this age.
                            if (IsFloat(v)) groups[it.key()] = Vector3::one() * v.get<float>();
                            else if (v.is_array() && v.size() == 3 && std::all_of(v.begin(), v.end(), [](const json& e) { return IsFloat(e); }))
                                groups[it.key()] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
                            else Error({w.file, w.path + "/groups/" + it.key()}, "expected a number or [x, y, z]");
                        }
                }
            }
        }

        // Parts in order, parents first; mirrored parts bring a copy of their subtree.
        struct Pending {
            // One part to be placed. A mirrored copy shares its plan with the original but has its
            // own name and possibly another parent.
            const PartPlan* plan;
            std::string name, parentName;
            bool mirrored;
        };
        std::vector<Pending> order;
        std::map<std::string, const PartPlan*> byName;
        for (const PartPlan& p : plan.parts) {
            auto n = p.j.find("name");
            if (n == p.j.end() || !n->is_string() || n->get<std::string>().empty()) {
                Error(p.At("name"), "every part needs a name");
                continue;
            }
            // Resolve checks names as parts are declared, but an override can still set "name", so
            // they are checked again. The first part with the name is kept.
            if (byName.count(n->get<std::string>())) {
                Error(p.At("name"), "two parts are named '" + n->get<std::string>() + "'");
                continue;
            }
            byName[n->get<std::string>()] = &p;
        }
        // Maps a name to its index in model->parts. Parts that were dropped are missing from it,
        // which is how their children find out.
        std::map<std::string, int> placed;
        // Each placed part's own place and its scale as written and at this age, for followers.
        struct Shaped {
            std::string parent;
            Vector3 position;
            Quaternion rotation;
            Vector3 authoredScale, scale;
        };
        std::map<std::string, Shaped> shaped;
        std::vector<const PartPlan*> todo;
        for (const PartPlan& p : plan.parts)
            if (p.j.contains("name") && p.j["name"].is_string() && byName[p.j["name"].get<std::string>()] == &p) todo.push_back(&p);
        // Resolve parents (they may be listed after their children).
        std::vector<std::pair<const PartPlan*, bool>> sorted;
        std::map<std::string, bool> done;
        // Adds a part to sorted after its parent, going up the chain first, so a parent ends up
        // ahead of its children whatever the order in the file. The outcome is remembered in done,
        // including failure, so children of a broken part fail too.
        std::function<bool(const PartPlan*, int)> visit = [&](const PartPlan* p, int depth) -> bool {
            std::string name = p->j["name"].get<std::string>();
            if (done.count(name)) return done[name];
            // Parts in a circle have no entry in done yet while they are being visited, so this
            // limit is what ends the recursion.
            if (depth > 64) return false;
            std::string parent = p->j.value("parent", "");
            if (auto pj = p->j.find("parent"); pj != p->j.end() && !pj->is_string()) {
                Error(p->At("parent"), "expected the name of another part");
                return done[name] = false;
            }
            if (!parent.empty()) {
                auto it = byName.find(parent);
                if (it == byName.end()) {
                    Error(p->At("parent"), "no part named '" + parent + "'");
                    return done[name] = false;
                }
                if (parent == name || !visit(it->second, depth + 1)) {
                    if (parent == name || depth > 60) Error(p->At("parent"), "parts are parented in a circle");
                    return done[name] = false;
                }
            }
            sorted.push_back({p, true});
            return done[name] = true;
        };
        for (const PartPlan* p : todo) visit(p, 0);

        // A part is mirrored when it or an ancestor says so: its copy hangs off the mirrored
        // copy of the parent (or the same parent at the top of the mirrored branch).
        std::map<std::string, bool> mirrors;
        for (auto& [p, ok] : sorted) {
            bool m = false;
            if (auto mj = p->j.find("mirror"); mj != p->j.end()) {
                if (mj->is_boolean()) m = mj->get<bool>();
                else Error(p->At("mirror"), "expected true or false");
            }
            mirrors[p->j["name"].get<std::string>()] = m;
        }
        // Walks up from a part to its root. It may be used just for parts in sorted, whose parents
        // are known to exist and to lead to a root.
        auto inMirroredBranch = [&](const PartPlan* p) {
            for (const PartPlan* q = p; q;) {
                std::string n = q->j["name"].get<std::string>();
                if (mirrors[n]) return true;
                std::string parent = q->j.value("parent", "");
                q = parent.empty() ? nullptr : byName[parent];
            }
            return false;
        };
        // All originals go ahead of the copies, so a copy at the top of a mirrored branch finds
        // its unmirrored parent already placed.
        for (auto& [p, ok] : sorted) order.push_back({p, p->j["name"].get<std::string>(), p->j.value("parent", ""), false});
        for (auto& [p, ok] : sorted) {
            if (!inMirroredBranch(p)) continue;
            std::string name = p->j["name"].get<std::string>();
            std::string parent = p->j.value("parent", "");
            bool parentMirrored = !parent.empty() && inMirroredBranch(byName[parent]);
            // With "leg" mirrored on "body" and "paw" on "leg", this adds "leg.L" on "body" and
            // "paw.L" on "leg.L".
            order.push_back({p, name + ".L", parentMirrored ? parent + ".L" : parent, true});
        }

        for (const Pending& pd : order) {
            const PartPlan& ps = *pd.plan;
            ModelPart part;
            part.name = pd.name;
            if (!pd.parentName.empty()) {
                auto it = placed.find(pd.parentName);
                if (it == placed.end()) continue;  // the parent was dropped (hidden or broken)
                part.parent = it->second;
            }
            Vector3 pos{0, 0, 0}, rot{0, 0, 0}, scale{1, 1, 1};
            Vec(ps, "position", pos);
            Vec(ps, "rotation", rot);
            Vec(ps, "scale", scale, true);
            std::string group = ps.j.value("group", "");
            if (auto g = groups.find(group); g != groups.end()) {
                // Skipping the part keeps it out of placed, so its children disappear with it.
                if (g->second.x <= 0 || g->second.y <= 0 || g->second.z <= 0) continue;  // hidden at this age
                // The group factor multiplies the part's own scale axis by axis. Children also
                // inherit it through the parent's transform.
                scale = Vector3::Scale(scale, g->second);
            }
            part.rotation = Quaternion::Euler(rot);
            if (auto f = ps.j.find("follow"); f != ps.j.end()) {
                // Rests on a sibling that its age reshapes (a head on a shortened neck): it moves
                // with the point of the sibling it rests on, keeping its own shape.
                auto it = f->is_string() ? shaped.find(f->get<std::string>()) : shaped.end();
                if (it == shaped.end() || it->second.parent != ps.j.value("parent", "")) {
                    Error(ps.At("follow"), "expected the name of a part listed before it, on the same parent");
                } else {
                    const Shaped& o = it->second;
                    // Expresses the position in the sibling's own unscaled space, then puts it
                    // back using the sibling's scale at this age. With an unrotated neck at (0, 1,
                    // 0) scaled from 1 to 0.72 in y, a head at (0, 2, 0) gives q = (0, 1, 0) and
                    // moves to (0, 1.72, 0).
                    Vector3 q = Quaternion::Inverse(o.rotation) * (pos - o.position);
                    q = {q.x / o.authoredScale.x, q.y / o.authoredScale.y, q.z / o.authoredScale.z};
                    pos = o.position + o.rotation * Vector3::Scale(q, o.scale);
                }
            }
            if (auto l = ps.j.find("loose"); l != ps.j.end()) {
                if (l->is_boolean()) part.loose = l->get<bool>();
                else Error(ps.At("loose"), "expected true or false");
            }
            part.position = pos;
            part.scale = scale;
            if (!pd.mirrored) {
                // The scale is read again because the variable above already includes the age
                // factor. Copies are not recorded: they follow the unmirrored sibling and are
                // reflected afterwards.
                Vector3 authoredScale{1, 1, 1};
                Vec(ps, "scale", authoredScale, true);
                shaped[pd.name] = {ps.j.value("parent", ""), pos, part.rotation, authoredScale, scale};
            }
            if (!Geometry(ps, plan, part)) continue;
            if (pd.mirrored) {
                // Reflect across the parent's xy plane at the top of the branch; below it the
                // reflection carries through (R M R for each node, R on the geometry).
                part.position.z = -part.position.z;
                // Negating x and y of the quaternion is the rotation seen in a mirror across the
                // xy plane. The scale needs no change, as scaling along the axes is the same on
                // both sides.
                part.rotation = {-part.rotation.x, -part.rotation.y, part.rotation.z, part.rotation.w};
                for (Vector3& v : part.vertices) v.z = -v.z;
                // Reflection turns triangles inside out, so two indices are swapped to restore
                // their facing. The order of the triangles stays the same, and with it the match
                // to triangleColors.
                for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) std::swap(part.triangles[t + 1], part.triangles[t + 2]);
            }
            // The index is taken before the push, when the size equals the slot the part will get.
            placed[part.name] = static_cast<int>(model->parts.size());
            model->parts.push_back(std::move(part));
        }
        if (model->parts.empty()) return model;

        // Overall scale on the top parts, then stand the model on y = 0.
        float s = plan.scale * ageScale;
        for (ModelPart& p : model->parts)
            if (p.parent < 0) {
                p.position = p.position * s;
                p.scale = p.scale * s;
            }
        std::vector<Matrix4x4> world(model->parts.size());
        auto computeBounds = [&]() {
            bool first = true;
            Bounds b;
            for (size_t i = 0; i < model->parts.size(); ++i) {
                const ModelPart& p = model->parts[i];
                Matrix4x4 local = Matrix4x4::TRS(p.position, p.rotation, p.scale);
                // A parent has a lower index than its children, so its world matrix is ready when
                // a child needs it.
                world[i] = p.parent < 0 ? local : world[p.parent] * local;
                for (const Vector3& v : p.vertices) {
                    Vector3 wv = world[i].MultiplyPoint3x4(v);
                    // The box starts at the first vertex; starting from an empty one would pull
                    // the origin in.
                    if (first) { b = Bounds(wv, {0, 0, 0}); first = false; }
                    else b.Encapsulate(wv);
                }
            }
            return b;
        };
        model->bounds = computeBounds();
        model->grounded = plan.ground;
        if (plan.ground) {
            // Lifts or lowers the model until its lowest point is at zero: a minimum of -0.3 gives
            // dy = 0.3. Shifting the box's centre by the same amount saves computing the bounds
            // again.
            float dy = -model->bounds.min().y;
            for (ModelPart& p : model->parts)
                if (p.parent < 0) p.position.y += dy;
            model->bounds.center.y += dy;
        }
        return model;
    }

private:
    std::vector<ContentError>& errors_;
    std::map<std::string, Color> global_;
    bool globalLoaded_ = false;
};

// The content directory is part of the key, so models of the same name from different directories
// stay apart. Default is an age of its own here, even when it resolves to adult.
struct CacheKey {
    std::string dir, name;
    ModelAge age;
    bool operator<(const CacheKey& o) const { return std::tie(dir, name, age) < std::tie(o.dir, o.name, o.age); }
};
std::map<CacheKey, std::shared_ptr<const ModelAsset>>& Cache() {
    static std::map<CacheKey, std::shared_ptr<const ModelAsset>> c;
    return c;
}

// Starts at from because the caller's list may already hold older errors that should not be logged
// again.
void Report(const std::vector<ContentError>& errors, size_t from) {
    for (size_t i = from; i < errors.size(); ++i) Debug::LogError(errors[i].ToString());
}

}  // namespace

namespace Models {

// Builds from JSON already in memory, without caching or logging. A model can come back together
// with errors in the list; null means there is nothing to draw.
std::shared_ptr<const ModelAsset> Build(const json& j, const std::string& file, ModelAge age,
                                        std::vector<ContentError>& errors) {
    Loader loader(errors);
    ModelPlan plan;
    if (!loader.Resolve(j, file, plan, 0)) return nullptr;
    plan.file = file;
    auto model = loader.Assemble(plan, age);
    if (model->parts.empty()) {
        loader.Error({file, "/parts"}, "the model has no parts to draw");
        return nullptr;
    }
    return model;
}

// A failed load is cached as null, so the file is not read again until ClearCache. errorsOut
// receives errors on the call that loads the model; a cached answer adds nothing to it.
std::shared_ptr<const ModelAsset> Get(std::string_view name, ModelAge age, std::vector<ContentError>* errorsOut) {
    Content* c = Content::Current();
    CacheKey key{c ? c->contentDir().string() : std::string(), std::string(name), age};
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    std::vector<ContentError> local;
    std::vector<ContentError>& errors = errorsOut ? *errorsOut : local;
    size_t before = errors.size();
    Loader loader(errors);
    json j;
    std::string rel;
    std::shared_ptr<const ModelAsset> model;
    if (loader.ReadFile(std::string(name), j, rel)) {
        auto built = Build(j, rel, age, errors);
        if (built) {
            // Build returns a const model, so a copy is made to fill in the name.
            auto named = std::make_shared<ModelAsset>(*built);
            named->name = std::string(name);
            named->file = rel;
            model = named;
        }
    }
    Report(errors, before);
    Cache()[key] = model;
    return model;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    Content* c = Content::Current();
    fs::path dir = c ? c->contentDir() / "models" : fs::path(TW_DEFAULT_DATA_DIR) / "content" / "models";
    // Named as they are loaded: the path under models/ without ".json", with forward slashes
    // ("hazards/crystal"). Files and folders starting with '_' are not models (the palette).
    std::error_code ec;
    // Uses the calls that report through an error code, so a missing folder gives an empty list
    // instead of an exception.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        std::string leaf = p.filename().string();
        std::error_code kind;
        if (leaf.empty() || leaf[0] == '_' || leaf[0] == '.') {
            // Skipping the entry alone would still list the files inside such a folder.
            if (it->is_directory(kind)) it.disable_recursion_pending();
            continue;
        }
        if (p.extension() != ".json" || !it->is_regular_file(kind)) continue;
        fs::path rel = p.lexically_relative(dir);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    // Directory order is unspecified, so sorting gives callers a stable list.
    std::sort(out.begin(), out.end());
    return out;
}

// Models already handed out stay valid, because their holders share ownership. The next Get reads
// the files again and returns a new object.
void ClearCache() { Cache().clear(); }

}  // namespace Models
}  // namespace tw
