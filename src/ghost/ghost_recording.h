#pragma once
// One recorded run, as the ghost replays it: where the animal was at every fixed step, the steps
// where the touch went down and up, the animal's model, the distance reached, and the fingerprint
// of the course it ran on. Stored as one compact text: positions as zigzag varint deltas in
// 1/1024 units, base64. Integer deltas add up exactly, so a replay never drifts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/vector.h"

namespace tw {

struct GhostRecording {
    static constexpr int kQuantum = 1024;  // steps per world unit
    static constexpr int kVersion = 1;

    uint32_t course = 0;  // the course fingerprint it was run on
    std::string model;    // the animal's model
    int distance = 0;     // the run's score
    std::vector<int32_t> xs, ys;     // per fixed step, in 1/kQuantum units
    std::vector<int32_t> toggles;    // steps where the touch went down, up, down, ...

    size_t steps() const { return xs.size(); }
    Vector2 At(size_t step) const {
        return {static_cast<float>(xs[step]) / kQuantum, static_cast<float>(ys[step]) / kQuantum};
    }
    static int32_t Quantize(float v);

    std::string Encode() const;
    // Null with `error` set when the text is not a recording of this version.
    static std::optional<GhostRecording> Decode(std::string_view text, std::string& error);
};

}  // namespace tw
