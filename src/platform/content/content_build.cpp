// Building objects from content JSON: pass 1 makes objects and components, pass 2 reads the
// fields (so references can point anywhere in the file), then the finished tree wakes.
#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/physics/physics_limits.h"
#include "platform/scene/field_json.h"
#include "platform/scene/layers.h"

namespace tw {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// The keys BuildNode knows. A key handled there but not listed here would be reported as unknown;
// the message in BuildNode repeats the list.
const char* const kObjectKeys[] = {"name", "layer", "tag", "active", "position", "rotation",
                                   "scale", "components", "children", "template"};

bool Floats(const json& n, float* out, size_t minCount, size_t maxCount) {
    if (!n.is_array() || n.size() < minCount || n.size() > maxCount) return false;
    for (size_t i = 0; i < n.size(); ++i) {
        if (!n[i].is_number()) return false;
        out[i] = n[i].get<float>();
    }
    return true;
}

// The first of n numbers past the limit, or -1.
int PastLimit(const float* v, size_t n, float limit) {
    // Infinity and NaN count as past the limit: a NaN would slip through the > test, and a huge
    // JSON number can turn infinite as a float.
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]) || std::fabs(v[i]) > limit) return static_cast<int>(i);
    return -1;
}

std::string Limit(float limit) { return std::to_string(static_cast<long long>(limit)); }

// Levels from t down to its deepest descendant, t included. Templates are at most kMaxDepth
// deep, so the recursion is shallow.
int HeightOf(const Transform* t) {
    int below = 0;
    for (const Transform* c : t->children()) below = std::max(below, HeightOf(c));
    return below + 1;
}

std::string TemplateName(std::string_view s) { return std::string(!s.empty() && s[0] == '@' ? s.substr(1) : s); }

// A null t has depth 0, so an object placed under parent sits at DepthOf(parent) + 1.
int DepthOf(const Transform* t) {
    int depth = 0;
    for (; t; t = t->parent()) ++depth;
    return depth;
}

Component* ComponentByTypeName(GameObject* g, std::string_view typeName) {
    for (const auto& c : g->components())
        if (c->type().name == typeName) return c.get();
    return nullptr;
}
}  // namespace

// Handles one node and, by recursion, its children. A bad key is reported and the build goes on,
// so one run shows as many errors as possible; null comes back only for a node that is no object
// or sits too deep. Objects are made suspended and component fields are only queued in b.pending,
// so the caller must still run ReadFields and FinishConstruction.
GameObject* Content::BuildNode(Build& b, const json& node, const std::string& path, Transform* parent,
                               bool isTemplateRoot) {
    const std::string where = path.empty() ? "/" : path;
    if (!node.is_object()) {
        Error(b.file, where, "expected an object");
        return nullptr;
    }
    if (DepthOf(parent) >= kMaxDepth) {
        Error(b.file, where, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::none_of(std::begin(kObjectKeys), std::end(kObjectKeys), [&](const char* k) { return it.key() == k; }))
            Error(b.file, path + "/" + it.key(), "unknown key (an object has: name, layer, tag, active, position, "
                                                 "rotation, scale, components, children, template)");

    GameObject* g = nullptr;
    bool fromTemplate = false;
    if (auto t = node.find("template"); t != node.end()) {
        GameObject* tpl = nullptr;
        // The cycle check has to come before Template. While a template's nodes are being built it
        // is not yet in templates_, so a template containing itself would be loaded again without
        // end.
        if (!t->is_string()) {
            Error(b.file, path + "/template", "expected a template name");
        } else if (std::string cycle = CycleThrough(TemplateName(t->get<std::string>())); !cycle.empty()) {
            Error(b.file, path + "/template", "templates contain each other: " + cycle);
        } else {
            tpl = Template(t->get<std::string>());
            if (!tpl) Error(b.file, path + "/template", "no template named '" + t->get<std::string>() + "'");
        }
        // The copy's top lands one level below parent: under a parent at depth 62 a template 2
        // levels high reaches 64 and fits, one 3 high would reach 65.
        if (tpl && DepthOf(parent) + HeightOf(tpl->transform()) > kMaxDepth) {
            Error(b.file, path + "/template",
                  "'" + t->get<std::string>() + "' here nests objects deeper than " + std::to_string(kMaxDepth) + " levels");
            tpl = nullptr;
        }
        if (tpl) {
            g = b.scene->InstantiateSuspended(tpl, parent);
            fromTemplate = true;
        }
    }
    // Also reached when the template could not be used: a plain object stands in so that the rest
    // of the node is still checked.
    if (!g) {
        g = b.scene->CreateSuspended("GameObject");
        if (parent) g->transform()->SetParent(parent, false);
    }

    // From here the node's keys are laid over the object. On a template instance a missing key
    // leaves the template's value.
    if (auto n = node.find("name"); n != node.end()) {
        if (n->is_string() && !n->get<std::string>().empty()) g->SetName(n->get<std::string>());
        else Error(b.file, path + "/name", "expected a non-empty name");
    }
    if (auto n = node.find("layer"); n != node.end()) {
        int layer = n->is_string() ? Layers::NameToLayer(n->get<std::string>()) : -1;
        if (layer < 0) Error(b.file, path + "/layer", "unknown layer " + n->dump() + " (layers come from project.json)");
        else g->SetLayer(layer);
    }
    if (auto n = node.find("tag"); n != node.end()) {
        if (n->is_string() && Tags::Exists(n->get<std::string>())) g->SetTag(n->get<std::string>());
        else Error(b.file, path + "/tag", "unknown tag " + n->dump() + " (tags come from project.json)");
    }
    if (auto n = node.find("active"); n != node.end()) {
        if (n->is_boolean()) g->SetActive(n->get<bool>());
        else Error(b.file, path + "/active", "expected true or false");
    }
    float f[3] = {0, 0, 0};
    Transform* tr = g->transform();
    if (auto n = node.find("position"); n != node.end()) {
        // Two numbers set z to 0, also on a template instance whose own z differs.
        if (!Floats(*n, f, 2, 3)) Error(b.file, path + "/position", "expected [x, y, z]");
        else if (int i = PastLimit(f, n->size(), PhysicsLimits::kMaxCoordinate); i >= 0)
            Error(b.file, path + "/position/" + std::to_string(i),
                  "number out of range: " + (*n)[i].dump() + " (at most " + Limit(PhysicsLimits::kMaxCoordinate) +
                      " either way)");
        else tr->SetLocalPosition({f[0], f[1], n->size() > 2 ? f[2] : 0.0f});
    }
    if (auto n = node.find("rotation"); n != node.end()) {
        float r[3] = {0, 0, 0};
        // One to three angles, the unwritten ones 0: [90] gives (0, 0, 90), [10, 20] gives (10,
        // 20, 0).
        if (Floats(*n, r, 1, 3) && PastLimit(r, n->size(), 1.0e6f) >= 0) {
            Error(b.file, path + "/rotation", "angles out of range (at most a million degrees)");
        } else if (Floats(*n, r, 1, 3)) {
            // One number is a rotation about z, the usual case in 2D.
            tr->SetLocalEulerAngles(n->size() == 1 ? Vector3{0, 0, r[0]} : Vector3{r[0], r[1], r[2]});
        } else {
            Error(b.file, path + "/rotation", "expected Euler angles [x, y, z] in degrees");
        }
    }
    if (auto n = node.find("scale"); n != node.end()) {
        float s[3] = {1, 1, 1};
        // A single number scales all three axes, so checking it once is enough. With two numbers z
        // is 1: 2 gives (2, 2, 2), [2, 3] gives (2, 3, 1).
        size_t count = n->is_number() ? 1 : n->size();
        bool read = n->is_number() ? (s[0] = s[1] = s[2] = n->get<float>(), true) : Floats(*n, s, 2, 3);
        if (!read) Error(b.file, path + "/scale", "expected [x, y, z] or one number");
        else if (PastLimit(s, count, PhysicsLimits::kMaxScale) >= 0)
            Error(b.file, path + "/scale",
                  "number out of range: " + n->dump() + " (at most " + Limit(PhysicsLimits::kMaxScale) + " either way)");
        else tr->SetLocalScale({s[0], s[1], n->size() > 2 ? s[2] : (n->is_number() ? s[0] : 1.0f)});
    }
    if (isTemplateRoot) b.templateRoot = g;

    if (auto comps = node.find("components"); comps != node.end()) {
        if (!comps->is_array()) Error(b.file, path + "/components", "expected a list");
        else {
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& cn = (*comps)[i];
                std::string cpath = path + "/components/" + std::to_string(i);
                auto typeIt = cn.is_object() ? cn.find("type") : cn.end();
                if (!cn.is_object() || typeIt == cn.end() || !typeIt->is_string()) {
                    Error(b.file, cpath, "expected an object with a \"type\"");
                    continue;
                }
                std::string typeName = typeIt->get<std::string>();
                if (typeName == "Transform") {
                    Error(b.file, cpath + "/type", "position, rotation and scale belong on the object itself");
                    continue;
                }
                const ComponentType* type = ComponentRegistry::Get().Find(typeName);
                if (!type) {
                    Error(b.file, cpath + "/type", "unknown component type '" + typeName + "'");
                    continue;
                }
                // On a template instance, a listed type the template already has overrides its fields.
                Component* c = fromTemplate ? ComponentByTypeName(g, typeName) : nullptr;
                // On a plain object each entry adds a component, so a type may be listed twice. On
                // a template instance a second entry of a type finds the component of the first
                // and is read over it.
                if (!c) c = g->AddComponent(*type);
                if (!c) {
                    Error(b.file, cpath + "/type", "component type '" + typeName + "' cannot be created");
                    continue;
                }
                // Holds a pointer into the JSON, so the document must stay alive and unchanged
                // until ReadFields has run.
                b.pending.push_back({c, &cn, cpath});
            }
        }
    }
    // These come in addition to children that a template brought along. A child that could not be
    // built has already reported why, so the null is ignored.
    if (auto kids = node.find("children"); kids != node.end()) {
        if (!kids->is_array()) Error(b.file, path + "/children", "expected a list");
        else
            for (size_t i = 0; i < kids->size(); ++i)
                BuildNode(b, (*kids)[i], path + "/children/" + std::to_string(i), tr, false);
    }
    return g;
}

// Turns a reference into an object id: the text before a colon finds an object, then the part
// after it or the field's type picks a component. "#Door/Handle:Lamp" is the Lamp on Handle under
// Door. On false, error is filled in and out is untouched.
bool Content::Resolve(Build& b, const json& value, const ComponentType* type, ObjectId& out, std::string& error) {
    if (!value.is_string()) {
        error = "expected a reference: \"#Path/In/File\", \"@Template\" or null";
        return false;
    }
    std::string text = value.get<std::string>();
    std::string typeName;
    if (auto colon = text.find(':'); colon != std::string::npos) {
        typeName = text.substr(colon + 1);
        text = text.substr(0, colon);
    }
    GameObject* target = nullptr;
    if (text.rfind('@', 0) == 0) {
        // Gives the shared template itself, not a copy, loading it if need be.
        target = Template(text.substr(1));
        if (!target) { error = "no template named '" + text.substr(1) + "'"; return false; }
    } else if (text.rfind('#', 0) == 0) {
        std::string_view p = std::string_view(text).substr(1);
        if (!p.empty() && p.front() == '/') p.remove_prefix(1);
        // Set for a template and for BuildObject: there a path starts below the root, and "#"
        // alone is the root.
        if (b.templateRoot) {
            target = p.empty() ? b.templateRoot : nullptr;
            if (!target)
                if (Transform* t = b.templateRoot->transform()->Find(p)) target = t->gameObject();
        } else {
            size_t slash = p.find('/');
            std::string_view first = p.substr(0, slash);
            // Root names may repeat: a root without the rest of the path is passed over and the
            // next of that name is tried.
            for (GameObject* r : b.sceneRoots) {
                if (r->name() != first) continue;
                if (slash == std::string_view::npos) target = r;
                else if (Transform* t = r->transform()->Find(p.substr(slash + 1))) target = t->gameObject();
                if (target) break;
            }
        }
        if (!target) { error = "nothing at '" + value.get<std::string>() + "' in this file"; return false; }
    } else {
        error = "a reference starts with '#' (inside this file) or '@' (a template): " + value.dump();
        return false;
    }

    if (!typeName.empty()) {
        Component* c = ComponentByTypeName(target, typeName);
        if (!c) { error = "'" + target->name() + "' has no " + typeName; return false; }
        if (type && !type->isA(c)) { error = typeName + " is not a " + type->name; return false; }
        out = c->GetInstanceId();
        return true;
    }
    if (!type) { out = target->GetInstanceId(); return true; }
    Component* c = target->GetComponent(*type);
    if (!c) { error = "'" + target->name() + "' has no " + type->name; return false; }
    out = c->GetInstanceId();
    return true;
}

// An error in one component's fields does not stop the next, so a single load reports them for the
// whole file.
void Content::ReadFields(Build& b) {
    std::vector<FieldError> fieldErrors;
    auto resolver = [this, &b](const json& v, const ComponentType* type, ObjectId& out, std::string& error) {
        return Resolve(b, v, type, out, error);
    };
    // A field may load another template, which appends to nothing here: pending is stable.
    for (size_t i = 0; i < b.pending.size(); ++i) {
        auto& p = b.pending[i];
        fieldErrors.clear();
        JsonFieldReader reader(*p.node, p.path, resolver, fieldErrors);
        p.component->Fields(reader);
        // Must follow Fields, since the keys it asked for are the ones counted as visited. "type"
        // is excepted because BuildNode has used it.
        for (const auto& key : reader.UnvisitedKeys({"type"}))
            fieldErrors.push_back({p.path + "/" + key, "unknown field of " + p.component->type().name});
        for (auto& e : fieldErrors) Error(b.file, e.path, e.message);
    }
}

std::string Content::CycleThrough(const std::string& name) const {
    // With loading_ holding A, B, C, the name B gives "B -> C -> B"; A is outside the loop and
    // left out.
    auto first = std::find(loading_.begin(), loading_.end(), name);
    if (first == loading_.end()) return {};
    std::string cycle;
    for (auto it = first; it != loading_.end(); ++it) cycle += *it + " -> ";
    return cycle + name;
}

GameObject* Content::LoadTemplate(const std::string& name) {
    const fs::path& file = templateFiles_.at(name);
    json j;
    if (!ReadJson(file, j)) {
        failedTemplates_[name] = true;
        return nullptr;
    }
    Build b;
    b.file = Relative(file);
    b.scene = &assets_;
    // Until its fields are read, a copy of this template would come out half made: the whole
    // load counts as building it.
    loading_.push_back(name);
    // Removes the name on each way out, the early return included; a name left behind would make
    // later uses look like a cycle.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    GameObject* root = BuildNode(b, j, "", nullptr, true);
    if (!root) {
        failedTemplates_[name] = true;
        return nullptr;
    }
    // The file name wins. Only a written name can clash, since a root without one is called
    // "GameObject" or after the template it copies.
    if (j.contains("name") && root->name() != name)
        Error(b.file, "/name", "the root is named '" + root->name() + "' but the file makes it '" + name + "'");
    root->SetName(name);
    templates_[name] = Ref<GameObject>(root);  // before its fields, so cycles find it
    // Errors in fields do not undo the load: the template stays in templates_ and is returned, and
    // the errors are found in errors_.
    ReadFields(b);
    assets_.FinishConstruction(root);
    return root;
}

bool Content::LoadScene(Scene& scene, std::string_view name) {
    fs::path file = contentDir() / "scenes" / (std::string(name) + ".json");
    size_t before = errors_.size();
    json j;
    if (!ReadJson(file, j)) return false;
    Build b;
    b.file = Relative(file);
    b.scene = &scene;
    if (!j.is_array()) {
        Error(b.file, "", "expected a list of objects");
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i)
        if (GameObject* g = BuildNode(b, j[i], "/" + std::to_string(i), nullptr, false)) b.sceneRoots.push_back(g);
    ReadFields(b);
    if (errors_.size() != before) {
        // The roots are still suspended here, so a scene with errors is removed before its objects
        // wake.
        for (GameObject* g : b.sceneRoots) scene.DestroyImmediate(g);
        return false;
    }
    for (GameObject* g : b.sceneRoots) scene.FinishConstruction(g);
    // Compared again, because a component may call Report while waking. The objects then stay in
    // the scene although the result is false.
    return errors_.size() == before;
}

// Passes true for the root, so "#..." paths start at this object even though it is not a template.
// Errors in its keys or fields show only in errors(); null means that no object could be made at
// all.
GameObject* Content::BuildObject(Scene& scene, const json& node, std::string_view sourceName, Transform* parent) {
    Build b;
    b.file = std::string(sourceName);
    b.scene = &scene;
    GameObject* root = BuildNode(b, node, "", parent, true);
    if (!root) return nullptr;
    ReadFields(b);
    scene.FinishConstruction(root);
    return root;
}

}  // namespace tw
