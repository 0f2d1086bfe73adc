#pragma once
// Colour over a parameter t in [0, 1]: colour keys and alpha keys, blended or stepped.
// Content form (all fields optional):
//   {"mode": "Blend",                       // or "Fixed"
//    "colorKeys": [{"time": 0, "color": "#FFCC00"}, {"time": 1, "color": [1, 1, 1]}],
//    "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]}
// The alpha of a colour key is ignored; alpha comes from the alpha keys only.
// No colour keys means white, no alpha keys means opaque. Keys need not be sorted.
#include <utility>
#include <vector>

#include "platform/base/color.h"
#include "platform/base/mathf.h"
#include "platform/scene/fields.h"

namespace tw {

enum class GradientMode { Blend, Fixed };
TW_ENUM(GradientMode, Blend, Fixed)

struct GradientColorKey {
    Color color = Color::white();
    float time = 0.0f;
    GradientColorKey() = default;
    GradientColorKey(Color c, float t) : color(c), time(t) {}
    void Fields(FieldVisitor& v) { v("time", time); v("color", color); }
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    GradientAlphaKey() = default;
    GradientAlphaKey(float a, float t) : alpha(a), time(t) {}
    void Fields(FieldVisitor& v) { v("time", time); v("alpha", alpha); }
};

class Gradient {
public:
    GradientMode mode = GradientMode::Blend;
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
             GradientMode m = GradientMode::Blend)
        : mode(m), colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}

    void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
        colorKeys = std::move(colors);
        alphaKeys = std::move(alphas);
    }

    // Two-key helper: from a to b (colour and alpha).
    static Gradient Between(Color a, Color b) {
        return Gradient({{a, 0.0f}, {b, 1.0f}}, {{a.a, 0.0f}, {b.a, 1.0f}});
    }

    Color Evaluate(float t) const {
        Color c = Color::white();
        if (!colorKeys.empty()) {
            c = Sample<GradientColorKey, Color>(colorKeys, t, [](const GradientColorKey& k) { return k.color; },
                                                [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
        }
        c.a = 1.0f;
        if (!alphaKeys.empty()) {
            c.a = Sample<GradientAlphaKey, float>(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; },
                                                  [](float a, float b, float f) { return Mathf::Lerp(a, b, f); });
        }
        return c;
    }

    void Fields(FieldVisitor& v) {
        v("mode", mode);
        v("colorKeys", colorKeys);
        v("alphaKeys", alphaKeys);
    }

private:
    // The keys just before and after t, found by a scan so unsorted content still works.
    template <class Key, class V, class Get, class Mix>
    V Sample(const std::vector<Key>& keys, float t, Get get, Mix mix) const {
        const Key* before = nullptr;
        const Key* after = nullptr;
        for (const Key& k : keys) {
            if (k.time <= t && (!before || k.time >= before->time)) before = &k;
            if (k.time >= t && (!after || k.time < after->time)) after = &k;
        }
        if (!before) return get(*after);  // t before the first key
        if (!after) return get(*before);  // t after the last key
        // Fixed: a key's value holds up to and including its own time.
        if (mode == GradientMode::Fixed) return get(*after);
        float span = after->time - before->time;
        if (span <= 0.0f) return get(*after);
        return mix(get(*before), get(*after), (t - before->time) / span);
    }
};

}  // namespace tw
