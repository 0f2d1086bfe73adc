/*
 * Breaks copies of shipped scenes and templates in seeded, repeatable ways, loads each through the
 * real Content loader and reports what goes wrong. Run builds a work folder of links, then RunCase
 * takes one document, mutates it, writes it over a link, loads a scene with it, judges the errors
 * and restores the link. What counts as a wrong value comes from KindProbe, which learns field
 * types from the components' own Fields declarations. Cases share the folder and two caches, so
 * each case must leave the folder as it found it.
 */
#include "tools/content_fuzzer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/register.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"
#include "platform/scene/field_json.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw::test {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Stands for a number JSON cannot hold; replaced in the text after dumping.
const char* const kHugeNumber = "__FUZZ_1E400__";

// ---- what kind of value each field of a component takes ---------------------------------------

enum class Kind { Bool, Int, Int64, Double, Float, String, Vec2, Vec3, Quat, Color, Rect, Raw, Enum, Ref, List, Record };

// What the mutators need to know about a field to choose a value for it. The comment on a member
// names the kind it belongs to; for other kinds it keeps its default and is not read.
struct FieldKind {
    Kind kind = Kind::Raw;
    // Both ends are inclusive: WrongFor offers hi + 1 and lo - 1 as bad values, EdgeFor offers hi
    // and lo themselves as good ones.
    int64_t lo = 0, hi = 0;          // Int
    bool enumHasMembers = true;      // Enum
    // A pointer because the type holds itself. Null when the probe could not learn the element's
    // kind, and for a list inside a list; WrongFor then offers no bad element.
    std::shared_ptr<FieldKind> element;  // List
};

// Records the kind of every field a Fields declaration names at its top level.
class KindProbe final : public FieldVisitor {
public:
    // In declaration order. The mutators pick by index, so the order is part of what makes a seed
    // repeatable.
    std::vector<std::pair<std::string, FieldKind>> fields;

    void Value(const char* n, bool&) override { Put(n, Kind::Bool); }
    void Value(const char* n, int64_t&) override { Put(n, Kind::Int64); }
    void Value(const char* n, double&) override { Put(n, Kind::Double); }
    void Value(const char* n, std::string&) override { Put(n, Kind::String); }
    void Value(const char* n, Vector2&) override { Put(n, Kind::Vec2); }
    void Value(const char* n, Vector3&) override { Put(n, Kind::Vec3); }
    void Value(const char* n, Quaternion&) override { Put(n, Kind::Quat); }
    void Value(const char* n, Color&) override { Put(n, Kind::Color); }
    void Value(const char* n, Rect&) override { Put(n, Kind::Rect); }
    void Value(const char* n, nlohmann::json&) override { Put(n, Kind::Raw); }
    // Keeps the declared range, which the plain Value overloads do not have, so that a value just
    // outside it can be built.
    void Integer(const char* n, int64_t&, int64_t lo, int64_t hi) override {
        FieldKind k;
        k.kind = Kind::Int;
        k.lo = lo;
        k.hi = hi;
        Put(n, k);
    }
    // The value travels as a double but is kept apart from Kind::Double, because its range is that
    // of a float: 1e39 is wrong here (the largest float is about 3.4e38) and fine for a double.
    void Single(const char* n, double&) override { Put(n, Kind::Float); }
    void Enum(const char* n, long long&, const EnumInfo& info) override {
        FieldKind k;
        k.kind = Kind::Enum;
        k.enumHasMembers = !info.members.empty();
        Put(n, k);
    }
    void Reference(const char* n, ObjectId&, const ComponentType*) override { Put(n, Kind::Ref); }
    // Opens a list one level deep to learn what its elements are. A list met while probing an
    // element is recorded without an element of its own, which bounds the recursion.
    void List(const char* n, ListAccess& list) override {
        FieldKind k;
        k.kind = Kind::List;
        if (depth_ == 0) {
            // The element's kind, from one made for the purpose (this is a throwaway component).
            list.Resize(std::max<size_t>(list.Size(), 1));
            // The list has at least one element by now, so index 0 exists. The inner probe
            // collects the element as if it were a field, and the first kind it records stands for
            // the whole element.
            KindProbe inner;
            inner.depth_ = depth_ + 1;
            list.VisitElement(inner, 0);
            if (!inner.fields.empty()) k.element = std::make_shared<FieldKind>(inner.fields.front().second);
        }
        Put(n, k);
    }
    // The record's own fields are not visited, so WrongFor can only replace the record as a whole
    // or give it an unknown key.
    void Record(const char* n, RecordAccess&) override { Put(n, Kind::Record); }

private:
    void Put(const char* n, Kind kind) {
        FieldKind k;
        k.kind = kind;
        Put(n, k);
    }
    // A null name is stored as an empty one, since a std::string cannot be built from null. The
    // mutators give up on a field with an empty name, as there is no key to write it under.
    void Put(const char* n, FieldKind k) { fields.emplace_back(n ? n : "", std::move(k)); }
    int depth_ = 0;
};

// ---- the cases ---------------------------------------------------------------------------------

struct Case {
    // Says what was done and where; findings and verbose output show it after the name of the
    // target file.
    std::string mutation;
    // RunCase holds a broken case to a stricter rule: loading it, or refusing it without a place,
    // is a finding. Byte flips and edge values clear the flag, and then either outcome is
    // accepted.
    bool broken = true;  // certainly bad content: it must be refused with an error at a place
    std::map<std::string, std::string> extraFiles;  // data-relative path -> text
};

// Owns the work folder and the caches for one run. Run is the entry point and needs to be called
// once per object, since Prepare appends to the template and scene lists.
class Fuzzer {
public:
    explicit Fuzzer(const FuzzOptions& o) : options_(o) {}

    // Runs cases firstCase to firstCase + cases - 1. A case depends on the seed and its number,
    // not on the cases before it, so firstCase = 17 with cases = 1 replays case 17 of a longer
    // run.
    FuzzReport Run() {
        FuzzReport report;
        // Must come before the first registry lookup: KindsOf caches an empty list for a type it
        // does not find, and that type would then get no field mutations for the rest of the run.
        RegisterGameComponents();
        Prepare();
        // Thousands of expected errors: kept in memory, not printed.
        LogSystem::Configure({"", options_.verbose, LogLevel::Error});
        auto start = std::chrono::steady_clock::now();
        for (int i = options_.firstCase; i < options_.firstCase + options_.cases; ++i) {
            double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            // The time budget is checked between cases, so a case that has started is finished and
            // the run may end somewhat past the limit.
            if (spent > options_.seconds) break;
            try {
                RunCase(i, report);
            } catch (const std::exception& e) {
                // Reached when the harness or the loader lets an exception out; content that is
                // merely bad is expected to end up in the error list instead.
                report.findings.push_back({i, "(the case)", std::string("threw: ") + e.what()});
                break;  // the work folder may be damaged
            }
        }
        LogSystem::Configure({"", true, LogLevel::Log});
        // With an error code, a failed cleanup does not throw and the report is still returned.
        // remove_all deletes links without following them, so the shipped files stay.
        std::error_code ec;
        fs::remove_all(work_, ec);
        return report;
    }

private:
    // A data folder of links to the shipped one, so one file at a time can be replaced.
    void Prepare() {
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing it first clears what an earlier process with the same id may have left.
        work_ = fs::temp_directory_path() / ("tw-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(work_);
        const fs::path shipped = options_.shippedData;
        data_ = work_ / "data";
        fs::create_directories(data_ / "content");
        // A link stores the path as it is given, and a relative one would be resolved from the
        // link's own folder, so shippedData has to be an absolute path.
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "content") fs::create_symlink(e.path(), data_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(shipped / "content")) {
            std::string name = e.path().filename().string();
            // These two become real folders below. Were they links, replacing a file in them would
            // change the shipped folder.
            if (name == "templates" || name == "scenes") continue;
            fs::create_symlink(e.path(), data_ / "content" / name);
        }
        for (auto it = fs::recursive_directory_iterator(shipped / "content" / "templates");
             it != fs::recursive_directory_iterator(); ++it) {
            // Relative to the data root, such as content/templates/Foo.json, so the same string
            // finds the file in the shipped folder and in the work folder and can be compared with
            // the file an error names.
            fs::path rel = fs::relative(it->path(), shipped);
            if (it->is_directory()) {
                fs::create_directories(data_ / rel);
            } else if (it->path().extension() == ".json") {
                fs::create_symlink(it->path(), data_ / rel);
                templates_.push_back(rel.generic_string());
            }
        }
        // Left empty: the scenes are listed but not linked, and the one scene that appears here is
        // the one RunCase writes.
        fs::create_directories(data_ / "content" / "scenes");
        for (const auto& e : fs::directory_iterator(shipped / "content" / "scenes"))
            if (e.path().extension() == ".json") scenes_.push_back(fs::relative(e.path(), shipped).generic_string());
        // Directory order is unspecified and may differ between machines. Cases pick by index, so
        // without sorting the same seed could pick other files.
        std::sort(templates_.begin(), templates_.end());
        std::sort(scenes_.begin(), scenes_.end());
    }

    // Parses a shipped document on first use and caches it. The reference stays valid as the map
    // grows, but it is the cached copy: callers copy it before mutating, or later cases would
    // start from a damaged document.
    const json& Shipped(const std::string& rel) {
        auto it = parsed_.find(rel);
        if (it != parsed_.end()) return it->second;
        std::ifstream in(options_.shippedData / rel);
        // The last two arguments let a parse error throw and make the parser skip comments in the
        // file.
        json j = json::parse(in, nullptr, true, true);
        return parsed_.emplace(rel, std::move(j)).first->second;
    }

    // Asks a live component for its fields: creates one in a scratch scene, runs its Fields
    // through a KindProbe and destroys the object. An unknown type gives an empty list, which is
    // cached too, and the mutators then try something else.
    const std::vector<std::pair<std::string, FieldKind>>& KindsOf(const std::string& typeName) {
        auto it = kinds_.find(typeName);
        if (it != kinds_.end()) return it->second;
        KindProbe probe;
        if (const ComponentType* type = ComponentRegistry::Get().Find(typeName)) {
            Scene scratch("probe", Scene::Kind::Assets);
            GameObject* g = scratch.CreateSuspended("Probe");
            if (Component* c = g->AddComponent(*type)) c->Fields(probe);
            scratch.DestroyImmediate(g);
        }
        // Behaviour's own switch and the like are fields too; all are fair game.
        return kinds_.emplace(typeName, std::move(probe.fields)).first->second;
    }

    // ---- finding places in a document ----

    struct Place {
        // Points into the document being mutated. Inserting into or replacing a parent can leave
        // it dangling, so a mutation picks its place first, changes that one and uses no other
        // place afterwards.
        json* node;
        // Slash-separated from the document's root: the second component of a scene's first object
        // is /0/components/1. A template's root object has the empty path.
        std::string path;
    };
    // Collects a node and its descendants, parents first. Entries that are not objects are
    // skipped, so the mutators can set keys on what they get.
    static void Objects(json& node, const std::string& path, std::vector<Place>& out) {
        if (!node.is_object()) return;
        out.push_back({&node, path});
        if (auto c = node.find("children"); c != node.end() && c->is_array())
            for (size_t i = 0; i < c->size(); ++i) Objects((*c)[i], path + "/children/" + std::to_string(i), out);
    }
    // A scene is a list of root objects with paths /0, /1 and so on; a template is a single root
    // object.
    static std::vector<Place> ObjectsOf(json& doc, bool isScene) {
        std::vector<Place> out;
        if (isScene && doc.is_array())
            for (size_t i = 0; i < doc.size(); ++i) Objects(doc[i], "/" + std::to_string(i), out);
        else
            Objects(doc, "", out);
        return out;
    }
    // Takes only components with a text for a type, because the callers look up the field kinds by
    // that name.
    static std::vector<Place> ComponentsOf(std::vector<Place>& objects) {
        std::vector<Place> out;
        for (Place& o : objects)
            if (auto c = o.node->find("components"); c != o.node->end() && c->is_array())
                for (size_t i = 0; i < c->size(); ++i)
                    if ((*c)[i].is_object() && (*c)[i].contains("type") && (*c)[i]["type"].is_string())
                        out.push_back({&(*c)[i], o.path + "/components/" + std::to_string(i)});
        return out;
    }

    // ---- values a field of a kind never takes ----

    json Huge(size_t n, const json& element) {
        json a = json::array();
        for (size_t i = 0; i < n; ++i) a.push_back(element);
        return a;
    }
    // The innermost empty list is wrapped once per level, so Deep(600) is 601 lists inside one
    // another.
    json Deep(int levels) {
        json v = json::array();
        for (int i = 0; i < levels; ++i) v = json::array({v});
        return v;
    }
    // nullopt when the kind takes anything.
    std::optional<json> WrongFor(const FieldKind& k, std::mt19937_64& rng, std::string& what) {
        // Takes one draw from the generator whatever it picks. The number of options decides which
        // one a draw selects, so adding or removing an option changes what existing seeds produce.
        auto pick = [&](std::vector<std::pair<const char*, json>> options) -> std::optional<json> {
            auto& o = options[rng() % options.size()];
            what = o.first;
            return o.second;
        };
        switch (k.kind) {
            case Kind::Bool: return pick({{"a number for a bool", 3}, {"a text for a bool", "yes"}});
            case Kind::Int: {
                std::vector<std::pair<const char*, json>> o = {{"a text for an integer", "x"},
                                                               {"a fraction for an integer", 1.5},
                                                               {"1e20 for an integer", 1e20},
                                                               {"1e400 for an integer", kHugeNumber}};
                // The bound keeps hi + 1 from overflowing and leaves the option out for very large
                // ranges. A field of 0 to 255 gets 256 here and -1 from the next line.
                if (k.hi < (int64_t{1} << 53)) o.push_back({"one past the integer's largest", k.hi + 1});
                if (k.lo > -(int64_t{1} << 53)) o.push_back({"one below the integer's smallest", k.lo - 1});
                return pick(o);
            }
            case Kind::Int64:
                // Numbers that parse but do not fit: 2^64-1 needs an unsigned type, as the largest
                // int64 is 2^63-1.
                return pick({{"1e20 for an int64", 1e20},
                             {"2^64-1 for an int64", std::numeric_limits<uint64_t>::max()},
                             {"1e400 for an int64", kHugeNumber},
                             {"a text for an int64", "x"}});
            case Kind::Double: return pick({{"1e400 for a double", kHugeNumber}, {"a text for a number", "x"}, {"a list for a number", json::array({1})}});
            case Kind::Float:
                return pick({{"1e39 for a float", 1e39}, {"-1e39 for a float", -1e39}, {"1e400 for a float", kHugeNumber},
                             {"a text for a float", "x"}});
            case Kind::String: return pick({{"a number for a text", 5}, {"a list for a text", json::array()}, {"an object for a text", json::object()}});
            case Kind::Vec2:
                return pick({{"one number for [x, y]", json::array({1})}, {"a text in [x, y]", json::array({1, "a"})},
                             {"1e39 in [x, y]", json::array({1e39, 0})}, {"200000 numbers for [x, y]", Huge(200000, 0)},
                             {"a text for [x, y]", "x"}});
            case Kind::Vec3:
                return pick({{"one number for [x, y, z]", json::array({1})}, {"1e39 in [x, y, z]", json::array({0, 1e39, 0})},
                             {"200000 numbers for [x, y, z]", Huge(200000, 0)}, {"a text for [x, y, z]", "x"}});
            case Kind::Quat: return pick({{"two numbers for Euler angles", json::array({1, 2})}, {"a text for angles", "x"}});
            case Kind::Color:
                return pick({{"a number for a colour", 5}, {"a bad hex colour", "#GG0000"}, {"one number for a colour", json::array({1})},
                             {"a colour name", "red"}});
            case Kind::Rect: return pick({{"three numbers for a rect", json::array({1, 2, 3})}, {"a text for a rect", "x"}});
            case Kind::Raw: return std::nullopt;
            case Kind::Enum: {
                std::vector<std::pair<const char*, json>> o = {{"an unknown member", "NoSuchMember_zz"}, {"a bool for an enum", true}};
                // With no listed members there is nothing to call a number unknown against, so it
                // would not be certainly wrong.
                if (k.enumHasMembers) o.push_back({"an unknown value", 12345678});
                return pick(o);
            }
            case Kind::Ref:
                return pick({{"a missing child", "#No/Such/Child_zz"},
                             {"a missing template", "@NoSuchTemplate_zz"},
                             {"a reference without # or @", "NoPrefix_zz"},
                             {"a missing component type", "#:NoSuchType_zz"},
                             {"a number for a reference", 5}});
            case Kind::List: {
                // One entry more than the reader's own limit, taken from its constant so that the
                // case follows if the limit moves.
                std::vector<std::pair<const char*, json>> o = {{"a number for a list", 5},
                                                               {"100001 entries", Huge(JsonFieldReader::kMaxListEntries + 1, 0)}};
                if (k.element) {
                    std::string inner;
                    // Puts a single value that is wrong for the element into an otherwise proper
                    // list. The recursion ends there, because the probe gives a nested list no
                    // element kind.
                    if (auto bad = WrongFor(*k.element, rng, inner)) {
                        o.push_back({"a bad element", json::array({*bad})});
                        if (what.empty()) what = inner;
                    }
                }
                return pick(o);
            }
            case Kind::Record:
                return pick({{"a number for a record", 5}, {"a list for a record", json::array({1})},
                             {"an unknown field in a record", json{{"noSuchField_zz", 1}}}});
        }
        return std::nullopt;
    }

    // Values a field of the kind takes, at the edges of what it takes: content that loads, and
    // must then run without crashing or hanging.
    std::optional<json> EdgeFor(const FieldKind& k, std::mt19937_64& rng, std::string& what) {
        auto pick = [&](std::vector<std::pair<const char*, json>> options) -> std::optional<json> {
            auto& o = options[rng() % options.size()];
            what = o.first;
            return o.second;
        };
        switch (k.kind) {
            case Kind::Int:
                // The last two are offered whatever the field's range is. Being refused is no
                // finding for an edge case, so they need not fit.
                return pick({{"the integer's largest", k.hi}, {"the integer's smallest", k.lo}, {"-1", -1}, {"0", 0}});
            case Kind::Int64: return pick({{"int64's largest", std::numeric_limits<int64_t>::max()}, {"-1", -1}});
            case Kind::Float:
            case Kind::Double:
                // 3e38 is just inside a float's range, and 1e-38 is below the smallest normal
                // float, about 1.18e-38, so it becomes a denormal.
                return pick({{"3e38", 3e38}, {"-3e38", -3e38}, {"0", 0}, {"1e-38", 1e-38}, {"-1", -1}});
            case Kind::String: return pick({{"an empty text", ""}, {"a text of 100000 letters", std::string(100000, 'a')}});
            case Kind::Vec2: return pick({{"[3e38, -3e38]", json::array({3e38, -3e38})}, {"[0, 0]", json::array({0, 0})}});
            case Kind::Vec3: return pick({{"[3e38, 0, -3e38]", json::array({3e38, 0, -3e38})}, {"zero", json::array({0, 0, 0})}});
            case Kind::Color: return pick({{"a colour past 1", json::array({1e30, -1e30, 0, 1e30})}});
            case Kind::Rect: return pick({{"a rect of 3e38", json::array({-3e38, -3e38, 3e38, 3e38})}, {"an empty rect", json::array({0, 0, 0, 0})}});
            case Kind::Ref: return pick({{"no reference", nullptr}});
            case Kind::List: return pick({{"an empty list", json::array()}});
            // Kinds with no edge worth trying, such as a bool or an enum. The caller gives up on
            // this pick and RunCase tries another.
            default: return std::nullopt;
        }
    }

    // Sets one value at the edge of what is accepted, on an object's own key one time in four and
    // otherwise on a component field. False means the pick did not apply; the generator has moved
    // on, so the next try picks differently.
    bool MutateToEdge(json& doc, bool isScene, std::mt19937_64& rng, Case& c) {
        std::vector<Place> objects = ObjectsOf(doc, isScene);
        if (objects.empty()) return false;
        if (rng() % 4 == 0) {
            Place& o = objects[rng() % objects.size()];
            static const std::vector<std::pair<const char*, std::pair<const char*, json>>> keys = {
                {"position", {"a position at the edge", json::array({999999, -999999, 999999})}},
                {"scale", {"a scale of 0", 0}},
                {"scale", {"a scale of -10000", -10000}},
                {"rotation", {"a rotation of a million degrees", json::array({0, 0, 999999})}},
            };
            const auto& [key, v] = keys[rng() % keys.size()];
            (*o.node)[key] = v.second;
            c.mutation = std::string(v.first) + " at " + o.path + "/" + key;
            return true;
        }
        std::vector<Place> comps = ComponentsOf(objects);
        if (comps.empty()) return false;
        Place& cp = comps[rng() % comps.size()];
        auto kinds = KindsOf((*cp.node)["type"].get<std::string>());
        if (kinds.empty()) return false;
        const auto& [name, kind] = kinds[rng() % kinds.size()];
        if (name.empty()) return false;
        std::string what;
        auto edge = EdgeFor(kind, rng, what);
        if (!edge) return false;
        (*cp.node)[name] = *edge;
        c.mutation = what + " at " + cp.path + "/" + name;
        return true;
    }

    // ---- mutations ----

    // One structured break of the document, or false when this one does not apply to it.
    bool Mutate(json& doc, bool isScene, const std::string& templateName, std::mt19937_64& rng, Case& c) {
        // Collects places afresh on each call, because RunCase hands in a new copy of the document
        // for each try.
        std::vector<Place> objects = ObjectsOf(doc, isScene);
        if (objects.empty()) return false;
        Place& o = objects[rng() % objects.size()];
        auto at = [&](const std::string& path) { return path; };
        // The number of labels is the weight: of 12 draws, four go to component fields, two to
        // template loops and one to each other kind of break. A return of false leaves the choice
        // to the next try.
        switch (rng() % 12) {
            case 0: case 1: case 2: case 3: {  // a field of a component, given what its kind never takes
                std::vector<Place> comps = ComponentsOf(objects);
                if (comps.empty()) return false;
                Place& cp = comps[rng() % comps.size()];
                auto kinds = KindsOf((*cp.node)["type"].get<std::string>());
                if (kinds.empty()) return false;
                const auto& [name, kind] = kinds[rng() % kinds.size()];
                if (name.empty()) return false;
                std::string what;
                auto bad = WrongFor(kind, rng, what);
                if (!bad) return false;
                (*cp.node)[name] = *bad;
                c.mutation = what + " at " + cp.path + "/" + name;
                return true;
            }
            case 4: {  // an object's own keys
                // Each pair must be wrong for any object, whatever its other keys, because the
                // case counts as certainly broken. The key is added if missing and overwritten if
                // present.
                static const std::vector<std::pair<const char*, std::pair<const char*, json>>> keys = {
                    {"position", {"1e30 in a position", json::array({1e30, 0, 0})}},
                    {"position", {"1e400 in a position", json::array({0, kHugeNumber})}},
                    {"position", {"a text for a position", "x"}},
                    {"scale", {"1e30 for a scale", 1e30}},
                    {"rotation", {"a text for a rotation", "x"}},
                    {"layer", {"an unknown layer", "NoSuchLayer_zz"}},
                    {"tag", {"an unknown tag", "NoSuchTag_zz"}},
                    {"active", {"a number for active", 3}},
                    {"name", {"an empty name", ""}},
                    {"template", {"a missing template", "NoSuchTemplate_zz"}},
                    {"template", {"a number for a template", 5}},
                    {"components", {"a number for components", 5}},
                    {"children", {"a number in children", json::array({5})}},
                    {"colour_zz", {"an unknown key", 1}},
                };
                const auto& [key, v] = keys[rng() % keys.size()];
                (*o.node)[key] = v.second;
                c.mutation = std::string(v.first) + " at " + at(o.path) + "/" + key;
                return true;
            }
            case 5: {  // components that cannot be
                // Indexing a missing key inserts a null, which the next line turns into a list; a
                // value of another type is replaced as well.
                json& comps = (*o.node)["components"];
                if (!comps.is_array()) comps = json::array();
                static const std::vector<std::pair<const char*, json>> bad = {
                    {"an unknown component type", json{{"type", "NoSuchComponent_zz"}}},
                    {"a component without a type", json{{"speed", 1}}},
                    {"a Transform component", json{{"type", "Transform"}}},
                };
                const auto& b = bad[rng() % bad.size()];
                comps.push_back(b.second);
                c.mutation = std::string(b.first) + " at " + at(o.path) + "/components";
                return true;
            }
            case 6: {  // an unknown field of a component
                std::vector<Place> comps = ComponentsOf(objects);
                if (comps.empty()) return false;
                Place& cp = comps[rng() % comps.size()];
                (*cp.node)["noSuchField_zz"] = 1;
                c.mutation = "an unknown field at " + cp.path;
                return true;
            }
            case 7: {  // nesting past the limit
                // The chosen object ends up at the bottom of a chain of new parents longer than
                // the loader's limit, so the limit is passed however shallow the object was.
                json inner = *o.node;
                for (int i = 0; i < Content::kMaxDepth + 6; ++i) inner = json{{"name", "Deep"}, {"children", json::array({inner})}};
                *o.node = inner;
                c.mutation = "objects nested 70 deeper at " + at(o.path);
                return true;
            }
            case 8: {  // JSON nested past any use, in a field
                std::vector<Place> comps = ComponentsOf(objects);
                if (comps.empty()) return false;
                Place& cp = comps[rng() % comps.size()];
                (*cp.node)["deep_zz"] = Deep(600);
                c.mutation = "JSON nested 600 deep at " + cp.path;
                return true;
            }
            case 9: case 10: {  // templates that contain each other
                // A scene has no template name and cannot be part of a loop, so the break does not
                // apply to it.
                if (templateName.empty()) return false;
                json& kids = (*o.node)["children"];
                if (!kids.is_array()) kids = json::array();
                if (rng() % 2) {
                    kids.push_back(json{{"template", templateName}});
                    c.mutation = "the template contains itself at " + at(o.path);
                } else {
                    // A loop through two files: the target contains the partner, whose child Mid
                    // contains the target again. The partner exists only for this case, so it goes
                    // to extraFiles for RunCase to write and remove.
                    std::string partner = "FuzzLoop_zz";
                    kids.push_back(json{{"template", "@" + partner}});
                    c.extraFiles["content/templates/" + partner + ".json"] =
                        json{{"children", json::array({json{{"name", "Mid"}, {"children", json::array({json{{"template", templateName}}})}}})}}
                            .dump();
                    c.mutation = "the template contains " + partner + " which contains it, at " + at(o.path);
                }
                return true;
            }
            default: {  // a huge list of children, each broken
                // Replaces the children the object had. The 5000 bad positions test that a flood
                // of errors is still handled within the time limit.
                json& kids = (*o.node)["children"];
                kids = Huge(5000, json{{"name", "Many"}, {"position", json::array({0, 1e39})}});
                c.mutation = "5000 children with positions out of range at " + at(o.path);
                return true;
            }
        }
    }

    std::string FlipBytes(std::string text, std::mt19937_64& rng, Case& c) {
        // One to eight writes at random offsets. Two may hit the same byte and one may write the
        // value already there, so the count in the label is an upper bound.
        int flips = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < flips && !text.empty(); ++i) {
            size_t at = rng() % text.size();
            text[at] = static_cast<char>(rng() % 256);
        }
        c.mutation = std::to_string(flips) + " bytes flipped";
        c.broken = false;  // may still be valid content
        return text;
    }

    // Carries one case from choice to verdict: pick a target, mutate it, write it, load and run
    // it, restore the folder, then judge. Judging comes last, so findings never leave the folder
    // changed.
    void RunCase(int number, FuzzReport& report) {
        // A generator of its own per case, seeded from the run's seed and the case number, is what
        // makes a single case replayable. The draws below are taken in a fixed order; a new draw
        // in between changes the later ones.
        std::mt19937_64 rng(options_.seed * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(number));
        // Three cases in five use a template, and all do when there are no scenes. At least one
        // shipped template is needed, since the pick divides by the size of the list.
        bool onTemplate = rng() % 5 < 3 || scenes_.empty();
        const std::string target = onTemplate ? templates_[rng() % templates_.size()] : scenes_[rng() % scenes_.size()];
        // Templates are placed by file name without folder or extension:
        // content/templates/a/Foo.json is Foo. Empty for a scene.
        const std::string templateName = onTemplate ? fs::path(target).stem().string() : std::string();
        Case c;
        std::string text;
        json doc = Shipped(target);
        // Of six styles one flips bytes, one sets edge values and four break the structure, so
        // about two thirds of the cases are certainly broken: some 200 of 300.
        int style = static_cast<int>(rng() % 6);
        if (style == 0) {
            text = FlipBytes(doc.dump(1), rng, c);
        } else if (style == 1) {
            bool done = false;
            for (int tries = 0; tries < 8 && !done; ++tries) {
                // A fresh copy for each try, so nothing a failed try did to the document is
                // carried into the next.
                doc = Shipped(target);
                done = MutateToEdge(doc, !onTemplate, rng, c);
            }
            // A case for which no try applied is dropped before anything is written, and is not
            // counted in the report.
            if (!done) return;
            c.broken = false;
            text = doc.dump(1);
        } else {
            bool done = false;
            for (int tries = 0; tries < 8 && !done; ++tries) {
                doc = Shipped(target);
                done = Mutate(doc, !onTemplate, templateName, rng, c);
            }
            if (!done) return;
            // Invalid UTF-8 in a text is replaced instead of making dump throw.
            text = doc.dump(1, ' ', false, json::error_handler_t::replace);
            // The marker was dumped as a text, so its quotes are replaced with it, which leaves a
            // bare number too large for a double. The loop ends because the replacement does not
            // contain the marker.
            for (size_t p; (p = text.find(std::string("\"") + kHugeNumber + "\"")) != std::string::npos;)
                text.replace(p, std::string(kHugeNumber).size() + 2, "1e400");
        }
        c.mutation = (onTemplate ? "template " : "scene ") + target + ": " + c.mutation;

        // Write the case: a template replaces the shipped one under its name (a scene places
        // it); a scene is written as the case's own scene.
        const std::string sceneRel = "content/scenes/fuzz_case.json";
        std::vector<std::string> touched;
        auto write = [&](const std::string& rel, const std::string& t) {
            // The path may be a link to the shipped file, and opening it for writing would
            // overwrite that file through the link. Removing it first makes the stream create a
            // new one; a path that does not exist is no error.
            fs::remove(data_ / rel);
            std::ofstream(data_ / rel, std::ios::binary) << t;
            touched.push_back(rel);
        };
        if (onTemplate) {
            write(target, text);
            // A template is not loaded by itself, so the scene consists of one object that places
            // it.
            write(sceneRel, json::array({json{{"template", templateName}}}).dump());
        } else {
            write(sceneRel, text);
        }
        for (const auto& [rel, t] : c.extraFiles) write(rel, t);

        auto t0 = std::chrono::steady_clock::now();
        std::vector<ContentError> errors;
        bool loaded = false;
        {
            // Time is shared by the whole process; resetting it keeps a case from depending on the
            // frames of earlier ones.
            Time::Reset();
            Content content(data_);
            if (content.LoadProject()) {
                Scene scene("fuzz");
                // Declared after the scene it refers to, so it is destroyed before it.
                PhysicsWorld physics(scene, content.project());
                loaded = content.LoadScene(scene, "fuzz_case");
                // Content that loads must also survive running: 30 frames of 1/60 s are half a
                // second of game time.
                if (loaded)
                    for (int f = 0; f < 30; ++f) scene.Frame(1.0f / 60.0f);
            }
            // Copied out while the Content still exists, and also when the project or the scene
            // failed to load, which is when the errors matter most.
            errors = content.errors();
        }
        // Taken after the block, so tearing down the scene and the content counts towards the time
        // too.
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

        // Put the shipped files back.
        for (const std::string& rel : touched) fs::remove(data_ / rel);
        if (onTemplate) fs::create_symlink(options_.shippedData / target, data_ / target);

        ++report.cases;
        report.slowestSeconds = std::max(report.slowestSeconds, seconds);
        auto find = [&](std::string problem) { report.findings.push_back({number, c.mutation, std::move(problem)}); };
        // Measured once the case is over, so a hang here means a case that came back too late.
        if (seconds > options_.hangSeconds) {
            ++report.hangs;
            find("took " + std::to_string(seconds) + " s");
        }
        // Applies to edge and flipped cases as well: whatever was wrong, an error has to say which
        // file it is about.
        for (const ContentError& e : errors)
            if (e.file.empty()) find("an error without a file: " + e.ToString());
        std::string mutated = onTemplate ? target : sceneRel;
        if (c.broken) {
            ++report.broken;
            bool placed = false;
            // One error with a touched file and a path inside it is enough. Any touched file
            // counts, because a loop through two templates may be reported in either of them.
            for (const ContentError& e : errors)
                for (const std::string& rel : touched)
                    placed |= e.file == rel && !e.path.empty();
            // Loading is checked first, so a case gives at most one of these two findings. Only a
            // case refused at a place adds to refused.
            if (loaded) find("loaded without an error");
            else if (!placed) find("refused, but no error names a place in " + mutated);
            else ++report.refused;
        }
        if (options_.verbose) {
            std::printf("case %d (%.3f s): %s -> %s\n", number, seconds, c.mutation.c_str(),
                        errors.empty() ? "no error" : errors.front().ToString().substr(0, 160).c_str());
            // Flushed per case, so that after a crash the last line shows the last case that
            // finished.
            std::fflush(stdout);
        }
    }

    // The options as passed in; a copy, so the caller's object need not outlive the run.
    FuzzOptions options_;
    // work_ is the folder created and deleted by the run; data_ inside it is the data root given
    // to Content.
    fs::path work_, data_;
    // Paths relative to the data root, sorted once in Prepare and not changed afterwards.
    std::vector<std::string> templates_, scenes_;
    std::map<std::string, json> parsed_;
    std::map<std::string, std::vector<std::pair<std::string, FieldKind>>> kinds_;
};

}  // namespace

// Lists the first 40 findings to keep the output readable; the count in the first line covers them
// all.
std::string FuzzReport::Summary() const {
    std::ostringstream s;
    s << cases << " cases, " << broken << " certainly broken, " << refused << " refused at a place, " << hangs
      << " hangs, slowest " << slowestSeconds << " s, " << findings.size() << " findings";
    for (size_t i = 0; i < findings.size() && i < 40; ++i)
        s << "\n  case " << findings[i].caseNumber << ": " << findings[i].mutation << ": " << findings[i].problem;
    return s.str();
}

// A new Fuzzer for each call, so the folder, lists and caches of one run are not carried into
// another.
FuzzReport RunContentFuzzer(const FuzzOptions& options) { return Fuzzer(options).Run(); }

}  // namespace tw::test
