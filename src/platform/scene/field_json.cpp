/*
 * Turns declared fields into JSON and back by acting as the visitor that each Fields method is run
 * with. The writer builds a tree through a pointer to the node being filled, moving it into each
 * nested list or record and back again. The reader does the same with a stack of levels, each
 * holding a node, its path and the names asked for so far. A bad value never stops the reading: it
 * adds an error with its path, the field keeps its value, and the visit goes on.
 */
#include "platform/scene/field_json.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene/component.h"

namespace tw {

using nlohmann::json;

// ---- EnumInfo -------------------------------------------------------------------------------

const std::string* EnumInfo::NameOf(long long value) const {
    // When two members share a value, the first one declared gives the name. The pointer refers
    // into this object's member list, so it is good only as long as that list is unchanged.
    for (const auto& [n, v] : members)
        if (v == value) return &n;
    return nullptr;
}

// The match is exact, including case. On failure the output is left alone, which lets the reader
// pass the field's own value straight in.
bool EnumInfo::ValueOf(std::string_view name, long long& out) const {
    for (const auto& [n, v] : members)
        if (n == name) { out = v; return true; }
    return false;
}

// Pairs the macro's stringified member list with its values by position: "SOR, EOR" with {0, 1}
// gives SOR = 0 and EOR = 1. Blanks around each name are trimmed, and pairing ends when either
// side runs out.
EnumInfo EnumInfo::Parse(const char* typeName, const char* names, std::vector<long long> values) {
    EnumInfo info;
    info.typeName = typeName;
    std::string_view rest(names);
    size_t i = 0;
    while (!rest.empty() && i < values.size()) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        info.members.emplace_back(std::string(item), values[i++]);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return info;
}

// "#FF8000" gives r = 255/255 = 1, g = 128/255, about 0.5, b = 0, and alpha 1 because no fourth
// pair is present. The output is written only once every digit has been accepted, so a bad text
// leaves the caller's colour as it was.
bool ParseHexColor(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#' || (t.size() != 7 && t.size() != 9)) return false;
    auto hex = [&](size_t i, float& ch) {
        unsigned v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = t[k];
            // Each digit moves the earlier one up four bits: "80" becomes 8, then 8 * 16 + 0 =
            // 128.
            v <<= 4;
            if (c >= '0' && c <= '9') v |= c - '0';
            else if (c >= 'a' && c <= 'f') v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') v |= c - 'A' + 10;
            else return false;
        }
        ch = v / 255.0f;
        return true;
    };
    Color c;
    if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
    c.a = 1.0f;
    if (t.size() == 9 && !hex(7, c.a)) return false;
    out = c;
    return true;
}

// ---- Writer ---------------------------------------------------------------------------------

void JsonFieldWriter::Put(const char* name, json value) {
    // Without a name the value replaces the whole current node; this is how a list element,
    // visited under an empty name, fills the slot made for it.
    if (name && *name) (*cur_)[name] = std::move(value);
    else *cur_ = std::move(value);
}

void JsonFieldWriter::Value(const char* name, Quaternion& v) {
    Vector3 e = v.eulerAngles();
    Put(name, json::array({e.x, e.y, e.z}));
}

// A value with no declared member is written as its plain number.
void JsonFieldWriter::Enum(const char* name, long long& v, const EnumInfo& info) {
    if (const std::string* n = info.NameOf(v)) Put(name, *n);
    else Put(name, v);
}

void JsonFieldWriter::Reference(const char* name, ObjectId& id, const ComponentType* type) {
    // In this style the handle is written without resolving it, so the result does not depend on
    // whether the object still exists. The readable style has to resolve it first, and writes null
    // when that fails.
    if (style_ == RefStyle::Ids) {
        Put(name, id.IsNull() ? json(nullptr) : json{{"$id", id.Packed()}});
        return;
    }
    Object* o = ObjectTable::Resolve(id);
    if (!o) { Put(name, nullptr); return; }
    if (auto* g = dynamic_cast<GameObject*>(o)) Put(name, g->name());
    else if (auto* c = dynamic_cast<Component*>(o)) Put(name, c->name() + ":" + c->type().name);
    else Put(name, nullptr);
}

void JsonFieldWriter::List(const char* name, ListAccess& list) {
    json arr = json::array();
    json* saved = cur_;
    for (size_t i = 0; i < list.Size(); ++i) {
        json element;
        // The element's visit writes to the current node, so that must point at this fresh value.
        // A record or list inside the element saves and restores the pointer in the same way,
        // which makes nesting work to any depth.
        cur_ = &element;
        list.VisitElement(*this, i);
        arr.push_back(std::move(element));
    }
    // Restore before the Put below, or the finished array would be stored in its own last element
    // instead of the enclosing node.
    cur_ = saved;
    Put(name, std::move(arr));
}

void JsonFieldWriter::Record(const char* name, RecordAccess& record) {
    json obj = json::object();
    json* saved = cur_;
    cur_ = &obj;
    record.VisitFields(*this);
    cur_ = saved;
    Put(name, std::move(obj));
}

// ---- Reader ---------------------------------------------------------------------------------

JsonFieldReader::JsonFieldReader(const json& node, std::string path, RefResolver resolver,
                                 std::vector<FieldError>& errors)
    : resolver_(std::move(resolver)), errors_(errors) {
    // The level keeps a pointer to the node, and the errors are held by reference, so both must
    // outlive the reader.
    stack_.push_back({&node, std::move(path), {}});
}

// Looks only at the innermost open level, so it must be called after that level's fields have been
// visited and before the level is popped.
std::vector<std::string> JsonFieldReader::UnvisitedKeys(std::initializer_list<const char*> ignore) const {
    std::vector<std::string> out;
    const Level& top = stack_.back();
    if (!top.node->is_object()) return out;
    for (auto it = top.node->begin(); it != top.node->end(); ++it) {
        const std::string& k = it.key();
        if (std::find(top.visited.begin(), top.visited.end(), k) != top.visited.end()) continue;
        if (std::any_of(ignore.begin(), ignore.end(), [&](const char* i) { return k == i; })) continue;
        out.push_back(k);
    }
    return out;
}

const json* JsonFieldReader::Node(const char* name) {
    Level& top = stack_.back();
    if (!name || !*name) return top.node;
    // Noted before the lookup, so a field counts as known even if its value is later refused;
    // otherwise one mistake would also be reported as an unknown field.
    top.visited.emplace_back(name);
    if (!top.node->is_object()) return nullptr;
    auto it = top.node->find(name);
    return it == top.node->end() ? nullptr : &*it;
}

std::string JsonFieldReader::PathOf(const char* name) const {
    const std::string& base = stack_.back().path;
    if (!name || !*name) return base;
    // For example, base "/components/1" and name "size" give "/components/1/size".
    return base + "/" + name;
}

void JsonFieldReader::Fail(const char* name, std::string message) {
    errors_.push_back({PathOf(name), std::move(message)});
}

void JsonFieldReader::Value(const char* name, bool& v) {
    const json* n = Node(name);
    if (!n) return;
    if (n->is_boolean()) v = n->get<bool>();
    else Fail(name, "expected true or false");
}

namespace {
// 2^63: doubles at or past it are no int64.
constexpr double kInt64Edge = 9223372036854775808.0;

// The integer in a JSON number, or a message saying why there is none.
bool ReadInteger(const json& n, int64_t& out, std::string& why) {
    // Unsigned numbers must be tested first, because the library's integer test accepts them too
    // and reading a large one as signed would change its value.
    if (n.is_number_unsigned()) {
        if (n.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
            why = "number out of range: " + n.dump();
            return false;
        }
        out = static_cast<int64_t>(n.get<uint64_t>());
        return true;
    }
    if (n.is_number_integer()) {
        out = n.get<int64_t>();
        return true;
    }
    if (n.is_number_float()) {
        double d = n.get<double>();
        // A number written as 5.0 passes as 5, while 5.5 is refused.
        if (std::floor(d) != d) {
            why = "expected an integer";
            return false;
        }
        // Casting a double outside the int64 range is undefined, so it is checked first. The low
        // edge, -2^63, is a valid int64 and the high edge is not, hence the unequal comparisons.
        if (d < -kInt64Edge || d >= kInt64Edge) {
            why = "number out of range: " + n.dump();
            return false;
        }
        out = static_cast<int64_t>(d);
        return true;
    }
    why = "expected an integer";
    return false;
}

// A value such as 1e39 is a fine double but is beyond the largest float, about 3.4e38.
bool FitsFloat(const json& n) {
    return n.is_number() && std::fabs(n.get<double>()) <= static_cast<double>(std::numeric_limits<float>::max());
}
}  // namespace

void JsonFieldReader::Value(const char* name, int64_t& v) {
    const json* n = Node(name);
    if (!n) return;
    std::string why;
    int64_t read = 0;
    if (ReadInteger(*n, read, why)) v = read;
    else Fail(name, why);
}

// For a field held in 8 unsigned bits the limits are 0 and 255, so 300 is reported with that range
// instead of being cut to 44 when the caller narrows it.
void JsonFieldReader::Integer(const char* name, int64_t& v, int64_t min, int64_t max) {
    const json* n = Node(name);
    if (!n) return;
    std::string why;
    int64_t read = 0;
    if (!ReadInteger(*n, read, why)) {
        Fail(name, why);
    } else if (read < min || read > max) {
        Fail(name, "number out of range: " + n->dump() + " (expected " + std::to_string(min) + " to " +
                       std::to_string(max) + ")");
    } else {
        v = read;
    }
}

void JsonFieldReader::Value(const char* name, double& v) {
    const json* n = Node(name);
    if (!n) return;
    if (n->is_number()) v = n->get<double>();
    else Fail(name, "expected a number");
}

void JsonFieldReader::Single(const char* name, double& v) {
    const json* n = Node(name);
    if (!n) return;
    if (!n->is_number()) Fail(name, "expected a number");
    else if (!FitsFloat(*n)) Fail(name, "number out of range: " + n->dump());
    else v = n->get<double>();
}

void JsonFieldReader::Invalid(const char* name, std::string message) { Fail(name, std::move(message)); }

void JsonFieldReader::Value(const char* name, std::string& v) {
    const json* n = Node(name);
    if (!n) return;
    if (n->is_string()) v = n->get<std::string>();
    else Fail(name, "expected a text");
}

// Checks shape first, then range, and copies only when every element has passed, so the output is
// never half filled. A range error points at the element itself, such as "/size/1", while a shape
// error points at the field.
bool JsonFieldReader::Floats(const char* name, const json& n, float* out, size_t minCount, size_t maxCount,
                             const char* shape) {
    if (!n.is_array() || n.size() < minCount || n.size() > maxCount ||
        !std::all_of(n.begin(), n.end(), [](const json& e) { return e.is_number(); })) {
        Fail(name, std::string("expected ") + shape);
        return false;
    }
    for (size_t i = 0; i < n.size(); ++i)
        if (!FitsFloat(n[i])) {
            errors_.push_back({PathOf(name) + "/" + std::to_string(i), "number out of range: " + n[i].dump()});
            return false;
        }
    for (size_t i = 0; i < n.size(); ++i) out[i] = n[i].get<float>();
    return true;
}

void JsonFieldReader::Value(const char* name, Vector2& v) {
    const json* n = Node(name);
    float f[2] = {0, 0};
    if (n && Floats(name, *n, f, 2, 2, "[x, y]")) v = {f[0], f[1]};
}

void JsonFieldReader::Value(const char* name, Vector3& v) {
    const json* n = Node(name);
    float f[3] = {0, 0, 0};
    // Two numbers are accepted as well; z then comes from the zeroed array, not from the vector's
    // previous value.
    if (n && Floats(name, *n, f, 2, 3, "[x, y, z]")) v = {f[0], f[1], f[2]};
}

void JsonFieldReader::Value(const char* name, Quaternion& v) {
    const json* n = Node(name);
    float f[3] = {0, 0, 0};
    if (n && Floats(name, *n, f, 3, 3, "Euler angles [x, y, z]")) v = Quaternion::Euler(f[0], f[1], f[2]);
}

void JsonFieldReader::Value(const char* name, Color& v) {
    const json* n = Node(name);
    if (!n) return;
    if (n->is_string()) {
        if (!ParseHexColor(n->get<std::string>(), v)) Fail(name, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return;
    }
    // Alpha starts at 1, so a three-number colour is opaque.
    float f[4] = {0, 0, 0, 1};
    if (Floats(name, *n, f, 3, 4, "a colour [r, g, b, a] or \"#RRGGBB\"")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Value(const char* name, Rect& v) {
    const json* n = Node(name);
    float f[4] = {0, 0, 0, 0};
    if (n && Floats(name, *n, f, 4, 4, "[x, y, width, height]")) v = {f[0], f[1], f[2], f[3]};
}

void JsonFieldReader::Value(const char* name, json& v) {
    // Takes the node as it is, null included, so there is nothing to refuse.
    if (const json* n = Node(name)) v = *n;
}

void JsonFieldReader::Enum(const char* name, long long& v, const EnumInfo& info) {
    const json* n = Node(name);
    if (!n) return;
    if (n->is_string()) {
        // The value is written only on a match; otherwise all valid names are collected for the
        // message.
        if (info.ValueOf(n->get<std::string>(), v)) return;
        std::string names;
        for (const auto& m : info.members) names += (names.empty() ? "" : ", ") + m.first;
        Fail(name, "unknown " + info.typeName + " '" + n->get<std::string>() + "' (one of: " + names + ")");
    } else if (n->is_number_integer()) {
        int64_t raw = 0;
        std::string why;
        // A number must belong to a declared member, unless the enumeration has no members listed,
        // in which case it is taken as it is.
        if (!ReadInteger(*n, raw, why)) Fail(name, why);
        else if (info.NameOf(raw) || info.members.empty()) v = raw;
        else Fail(name, "no " + info.typeName + " has the value " + std::to_string(raw));
    } else {
        Fail(name, "expected a member name of " + info.typeName);
    }
}

void JsonFieldReader::Reference(const char* name, ObjectId& id, const ComponentType* type) {
    const json* n = Node(name);
    if (!n) return;
    // An explicit null clears the reference, unlike an absent field, which leaves it alone.
    if (n->is_null()) { id = {}; return; }
    std::string error;
    ObjectId out;
    // The resolver fills a local handle, so a failed attempt cannot disturb the field. An empty
    // resolver counts as a failure, and a failure without a message gets a general one.
    if (resolver_ && resolver_(*n, type, out, error)) id = out;
    else Fail(name, error.empty() ? "cannot resolve reference " + n->dump() : error);
}

void JsonFieldReader::List(const char* name, ListAccess& list) {
    const json* n = Node(name);
    if (!n) return;
    if (!n->is_array()) { Fail(name, "expected a list"); return; }
    // Checked before the resize, so an oversized list allocates nothing for its elements.
    if (n->size() > kMaxListEntries) {
        Fail(name, "a list of " + std::to_string(n->size()) + " entries (at most " + std::to_string(kMaxListEntries) +
                       ")");
        return;
    }
    // The list takes the JSON's length exactly, so an empty array empties it. Elements already
    // there stay until visited, and one whose value is refused keeps what it had.
    list.Resize(n->size());
    // Taken before any push, since the path is built from the top of the stack and that is about
    // to become the element's level.
    std::string base = PathOf(name);
    for (size_t i = 0; i < n->size(); ++i) {
        stack_.push_back({&(*n)[i], base + "/" + std::to_string(i), {}});
        list.VisitElement(*this, i);
        stack_.pop_back();
    }
}

void JsonFieldReader::Record(const char* name, RecordAccess& record) {
    const json* n = Node(name);
    if (!n) return;
    if (!n->is_object()) { Fail(name, "expected an object"); return; }
    stack_.push_back({n, PathOf(name), {}});
    record.VisitFields(*this);
    // Runs while the record's level is still on top, because the unclaimed keys and the path both
    // come from it. An unknown key is an error here, but the fields that were recognised keep what
    // they read.
    for (const auto& key : UnvisitedKeys()) errors_.push_back({stack_.back().path + "/" + key, "unknown field"});
    stack_.pop_back();
}

}  // namespace tw
