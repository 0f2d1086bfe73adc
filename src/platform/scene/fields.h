#pragma once
// Serialised fields. A component (or a plain record) declares its fields once:
//   void Fields(FieldVisitor& v) override { Base::Fields(v); v("coinValue", coinValue); }
// The same declaration loads content, clones live objects and lets the harness read values.
#include <cstdint>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/color.h"
#include "platform/base/quaternion.h"
#include "platform/base/rect.h"
#include "platform/base/vector.h"
#include "platform/scene/ref.h"

namespace tw {

class Component;
class GameObject;
struct ComponentType;

// Member names of an enumeration, for content and the harness.
struct EnumInfo {
    std::string typeName;
    std::vector<std::pair<std::string, long long>> members;
    const std::string* NameOf(long long value) const;
    bool ValueOf(std::string_view name, long long& out) const;
    static EnumInfo Parse(const char* typeName, const char* names, std::vector<long long> values);
};
// Declares an enumeration's members to content. Use next to the enumeration, in its namespace:
//   enum class GameStates { SOR, EOR, PLAYING };
//   TW_ENUM(GameStates, SOR, EOR, PLAYING)
// For an enumeration declared inside a class, use TW_ENUM_IN_CLASS inside that class.
#define TW_ENUM_BODY_(E, ...)                                                              \
    {                                                                                      \
        static const ::tw::EnumInfo info = [] {                                            \
            using enum E;                                                                  \
            std::vector<long long> values;                                                 \
            for (E e : std::initializer_list<E>{__VA_ARGS__}) values.push_back(static_cast<long long>(e)); \
            return ::tw::EnumInfo::Parse(#E, #__VA_ARGS__, std::move(values));             \
        }();                                                                               \
        return info;                                                                       \
    }
#define TW_ENUM(E, ...) \
    [[maybe_unused]] inline const ::tw::EnumInfo& TwEnumInfo(E*) TW_ENUM_BODY_(E, __VA_ARGS__)
#define TW_ENUM_IN_CLASS(E, ...) \
    [[maybe_unused]] friend const ::tw::EnumInfo& TwEnumInfo(E*) TW_ENUM_BODY_(E, __VA_ARGS__)

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires(E* e) {
    { TwEnumInfo(e) } -> std::same_as<const EnumInfo&>;
};
template <ReflectedEnum E>
const EnumInfo& EnumInfoOf() {
    return TwEnumInfo(static_cast<E*>(nullptr));
}

class FieldVisitor;

// A list field, seen element by element.
struct ListAccess {
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    virtual void VisitElement(FieldVisitor& v, size_t i) = 0;  // calls v("", element)
};

// A nested plain record (a struct with a Fields member).
struct RecordAccess {
    virtual ~RecordAccess() = default;
    virtual void VisitFields(FieldVisitor& v) = 0;
};

template <class T>
concept FieldRecord = !std::is_base_of_v<Component, T> && requires(T& t, FieldVisitor& v) { t.Fields(v); };

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // An empty name means "the current value" (list elements).
    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int64_t& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Quaternion& v) = 0;  // as Euler degrees [x, y, z]
    virtual void Value(const char* name, Color& v) = 0;       // [r, g, b, a] or "#RRGGBB[AA]"
    virtual void Value(const char* name, Rect& v) = 0;        // [x, y, width, height]
    virtual void Value(const char* name, nlohmann::json& v) = 0;  // raw, e.g. call arguments
    virtual void Enum(const char* name, long long& v, const EnumInfo& info) = 0;
    // A reference to an object (type == nullptr) or to a component of the given type.
    virtual void Reference(const char* name, ObjectId& id, const ComponentType* type) = 0;
    virtual void List(const char* name, ListAccess& list) = 0;
    virtual void Record(const char* name, RecordAccess& record) = 0;
    // An integer held in a narrower type: readers refuse values outside [min, max].
    virtual void Integer(const char* name, int64_t& v, int64_t min, int64_t max) { Value(name, v); }
    // A number held as a float: readers refuse values beyond its range.
    virtual void Single(const char* name, double& v) { Value(name, v); }
    // A value the declaring class cannot take (checked after reading it): readers report it at
    // the field's place; others ignore it.
    virtual void Invalid(const char* name, std::string message) {}

    template <class T>
    void operator()(const char* name, T& value);
};

namespace detail {
template <class T>
struct VectorAccess final : ListAccess {
    std::vector<T>& v;
    explicit VectorAccess(std::vector<T>& vec) : v(vec) {}
    size_t Size() const override { return v.size(); }
    void Resize(size_t n) override { v.resize(n); }
    void VisitElement(FieldVisitor& fv, size_t i) override;
};
template <class T>
struct RecordOf final : RecordAccess {
    T& r;
    explicit RecordOf(T& rec) : r(rec) {}
    void VisitFields(FieldVisitor& v) override { r.Fields(v); }
};
// vector<bool> has no element references.
struct BoolVectorAccess final : ListAccess {
    std::vector<bool>& v;
    explicit BoolVectorAccess(std::vector<bool>& vec) : v(vec) {}
    size_t Size() const override { return v.size(); }
    void Resize(size_t n) override { v.resize(n); }
    void VisitElement(FieldVisitor& fv, size_t i) override {
        bool b = v[i];
        fv.Value("", b);
        v[i] = b;
    }
};
template <class T>
const ComponentType* RefComponentType();
}  // namespace detail

template <class T>
void FieldVisitor::operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        Value(name, value);
    } else if constexpr (std::is_enum_v<T>) {
        long long v = static_cast<long long>(value);
        Enum(name, v, EnumInfoOf<T>());
        value = static_cast<T>(v);
    } else if constexpr (std::is_integral_v<T>) {
        int64_t v = static_cast<int64_t>(value);
        if constexpr (std::is_same_v<T, int64_t>) {
            Value(name, v);
        } else {
            constexpr int64_t lo = std::is_signed_v<T> ? static_cast<int64_t>(std::numeric_limits<T>::min()) : 0;
            constexpr int64_t hi = sizeof(T) < sizeof(int64_t) ? static_cast<int64_t>(std::numeric_limits<T>::max())
                                                               : std::numeric_limits<int64_t>::max();
            Integer(name, v, lo, hi);
        }
        value = static_cast<T>(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        double v = static_cast<double>(value);
        if constexpr (sizeof(T) < sizeof(double)) Single(name, v);
        else Value(name, v);
        value = static_cast<T>(v);
    } else if constexpr (IsRef<T>::value) {
        Reference(name, value.raw_id(), detail::RefComponentType<typename IsRef<T>::Element>());
    } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
        detail::BoolVectorAccess access(value);
        List(name, access);
    } else if constexpr (IsVector<T>::value) {
        detail::VectorAccess<typename T::value_type> access(value);
        List(name, access);
    } else if constexpr (FieldRecord<T>) {
        detail::RecordOf<T> access(value);
        Record(name, access);
    } else {
        Value(name, value);
    }
}

template <class T>
void detail::VectorAccess<T>::VisitElement(FieldVisitor& fv, size_t i) {
    fv("", v[i]);
}

}  // namespace tw
