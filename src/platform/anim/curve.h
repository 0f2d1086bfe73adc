#pragma once
// A curve of keys with tangents, evaluated as cubic Hermite segments; clamped outside the keys.
// Content form: {"keys": [[time, value, inTangent, outTangent], ...]}. A key may also be
// [time, value] (flat tangents) or {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0}.
#include <vector>

#include "platform/scene/fields.h"

namespace tw {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v, float in = 0.0f, float out = 0.0f)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    constexpr bool operator==(const Keyframe&) const = default;
    void Fields(FieldVisitor& v);
};

// Visits a list of keys under `name`, accepting both key forms (for records holding keys directly).
void VisitKeys(FieldVisitor& v, const char* name, std::vector<Keyframe>& keys);

class AnimationCurve {
public:
    std::vector<Keyframe> keys;  // kept sorted by time

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> k);

    // Empty curve: 0. One key: its value. Otherwise Hermite between the keys around t.
    float Evaluate(float t) const;

    // Inserts keeping the order; returns the index. A key at an existing time replaces it.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value}); }
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys.size()); }
    float firstTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float lastTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    bool operator==(const AnimationCurve&) const = default;

    // Straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow in, slow out.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    void Fields(FieldVisitor& v);

private:
    void Sort();
};

}  // namespace tw
