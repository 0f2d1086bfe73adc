#pragma once
// A coin path: a Bezier curve that lays pooled platform coins along itself, evenly in curve
// samples from end to end, every time it becomes active. The coins it laid go back to the pool
// when it is deactivated, so a path that is reused never piles up coins.
#include <vector>

#include "platform/scene/ref.h"
#include "util/bezier_curve.h"

namespace tw {

class CoinSpline : public BezierCurve {
public:
    static constexpr int kMinCoins = 2;

    int coinsToSpawnOnSpline = kMinCoins;  // editor data; smaller values read as 2
    std::vector<Ref<GameObject>> myCoins;  // the coins laid last

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace tw
