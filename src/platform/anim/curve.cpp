/*
 * Holds keyframe curves: reads and writes their keys, edits them, and evaluates them by cubic
 * Hermite interpolation between neighbours. The lookup is a binary search, so the keys must be
 * ordered by time; the constructor, the field visit and AddKey all keep that order, and code that
 * changes the key list directly has to call Sort. Outside the keys the curve holds its first or
 * last value.
 */
#include "platform/anim/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tw {

namespace {
// Keys in content may be compact arrays; this list access reads and writes either form.
struct KeyListAccess final : ListAccess {
    std::vector<Keyframe>& keys;
    explicit KeyListAccess(std::vector<Keyframe>& k) : keys(k) {}
    size_t Size() const override { return keys.size(); }
    void Resize(size_t n) override { keys.resize(n); }
    void VisitElement(FieldVisitor& v, size_t i) override {
        Keyframe& k = keys[i];
        // Offer the compact form; a reader replaces it with what the file holds.
        nlohmann::json raw = nlohmann::json::array({k.time, k.value, k.inTangent, k.outTangent});
        // After this call raw is either the offered array or whatever the content holds, so its
        // shape has to be tested before use.
        v.Value("", raw);
        if (raw.is_array() && raw.size() >= 2 && raw.size() <= 4 &&
            std::all_of(raw.begin(), raw.end(), [](const nlohmann::json& e) { return e.is_number(); })) {
            // Checked as doubles first, because converting a value beyond the float range is
            // undefined. A bad key is reported and the old one stays.
            if (!std::all_of(raw.begin(), raw.end(), [](const nlohmann::json& e) {
                    return std::fabs(e.get<double>()) <= std::numeric_limits<float>::max();
                })) {
                v.Invalid("", "number out of range in the key " + raw.dump());
                return;
            }
            // Missing tangents are flat: [1, 5] becomes time 1, value 5 and both tangents 0.
            k = Keyframe(raw[0].get<float>(), raw[1].get<float>(), raw.size() > 2 ? raw[2].get<float>() : 0.0f,
                         raw.size() > 3 ? raw[3].get<float>() : 0.0f);
            return;
        }
        if (raw.is_array()) {
            // Not a key: let the visitor report the place (it expects the object form).
            detail::RecordOf<Keyframe> bad(k);
            v.Record("", bad);
            return;
        }
        detail::RecordOf<Keyframe> rec(k);
        v.Record("", rec);
    }
};
}  // namespace

void Keyframe::Fields(FieldVisitor& v) {
    v("time", time);
    v("value", value);
    v("inTangent", inTangent);
    v("outTangent", outTangent);
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> k) : keys(std::move(k)) { Sort(); }

// Stable, so keys at the same time keep their given order, which decides the value before and
// after a jump.
void AnimationCurve::Sort() {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // Together with the next test this ensures a key on each side of t, so the search below can
    // neither give the first key nor run off the end.
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // First key strictly after t; the segment is [hi - 1, hi].
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // Tangents are value per unit of time; the basis runs from 0 to 1 over the segment, so they
    // are scaled by its duration.
    float m0 = k0.outTangent * dt;
    float m1 = k1.inTangent * dt;
    // An infinite tangent is a step: hold the left value across the segment.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // From value 0 at time 0 to 10 at time 2 with flat tangents, t 0.5 gives s 0.25 and h01
    // 0.15625, so the result is 1.5625.
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

// Inserts in time order and returns the key's index; later keys move up by one. A key at exactly
// the same time is replaced instead.
int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time,
                               [](const Keyframe& k, float x) { return k.time < x; });
    if (it != keys.end() && it->time == key.time) {
        *it = key;
    } else {
        it = keys.insert(it, key);
    }
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    // An index out of range is ignored.
    if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // One key avoids dividing by zero; the end value wins.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    // With the slope on both inner tangents the cubic becomes a straight line: 0 to 10 over 2
    // seconds has slope 5 and gives 2.5 at 0.5. The outer tangents are never used, as Evaluate
    // clamps there.
    return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
    return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

void VisitKeys(FieldVisitor& v, const char* name, std::vector<Keyframe>& keys) {
    KeyListAccess access(keys);
    v.List(name, access);
    // Content may list keys in any order, so they are sorted after the visit, before Evaluate can
    // search them.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::Fields(FieldVisitor& v) { VisitKeys(v, "keys", keys); }

}  // namespace tw
