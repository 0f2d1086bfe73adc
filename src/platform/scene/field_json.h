#pragma once
// Fields to and from JSON. The content loader, the clone of live objects and the harness's
// inspector all go through these two visitors.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/fields.h"

namespace tw {

struct FieldError {
    std::string path;     // JSON pointer, e.g. /children/2/components/1/size
    std::string message;  // e.g. expected [x, y]
};

class JsonFieldWriter final : public FieldVisitor {
public:
    enum class RefStyle {
        Ids,       // {"$id": packed handle}: for cloning
        Readable,  // the object's name (with ":Type" for components), or null
    };
    explicit JsonFieldWriter(RefStyle style) : style_(style) {}
    const nlohmann::json& result() const { return root_; }

    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int64_t& v) override { Put(name, v); }
    void Value(const char* name, double& v) override { Put(name, v); }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, Vector2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
    void Value(const char* name, Vector3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override { Put(name, nlohmann::json::array({v.r, v.g, v.b, v.a})); }
    void Value(const char* name, Rect& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.width, v.height}));
    }
    void Value(const char* name, nlohmann::json& v) override { Put(name, v); }
    void Enum(const char* name, long long& v, const EnumInfo& info) override;
    void Reference(const char* name, ObjectId& id, const ComponentType* type) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& record) override;

private:
    void Put(const char* name, nlohmann::json value);
    RefStyle style_;
    nlohmann::json root_ = nlohmann::json::object();
    nlohmann::json* cur_ = &root_;
};

class JsonFieldReader final : public FieldVisitor {
public:
    // Resolves a reference value from content. Returns false with a message when it cannot.
    using RefResolver =
        std::function<bool(const nlohmann::json& value, const ComponentType* type, ObjectId& out, std::string& error)>;

    JsonFieldReader(const nlohmann::json& node, std::string path, RefResolver resolver, std::vector<FieldError>& errors);

    // Keys of the current object that no field claimed (checked by the loader for typos).
    std::vector<std::string> UnvisitedKeys(std::initializer_list<const char*> ignore = {}) const;

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int64_t& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Value(const char* name, Rect& v) override;
    void Value(const char* name, nlohmann::json& v) override;
    void Enum(const char* name, long long& v, const EnumInfo& info) override;
    void Reference(const char* name, ObjectId& id, const ComponentType* type) override;
    void List(const char* name, ListAccess& list) override;
    void Record(const char* name, RecordAccess& record) override;
    void Integer(const char* name, int64_t& v, int64_t min, int64_t max) override;
    void Single(const char* name, double& v) override;
    void Invalid(const char* name, std::string message) override;

    // Longer lists are refused: content has no use for them, and they cost memory and time.
    static constexpr size_t kMaxListEntries = 100000;

private:
    // The node for a field, or null when absent (absent fields keep their defaults).
    const nlohmann::json* Node(const char* name);
    std::string PathOf(const char* name) const;
    void Fail(const char* name, std::string message);
    bool Floats(const char* name, const nlohmann::json& n, float* out, size_t minCount, size_t maxCount,
                const char* shape);

    struct Level {
        const nlohmann::json* node;
        std::string path;
        std::vector<std::string> visited;
    };
    std::vector<Level> stack_;
    RefResolver resolver_;
    std::vector<FieldError>& errors_;
};

// Parses "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view text, Color& out);

}  // namespace tw
