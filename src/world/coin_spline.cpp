#include "world/coin_spline.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "util/pool_manager.h"
#include "world/coin.h"

namespace tw {

void CoinSpline::Fields(FieldVisitor& v) {
    BezierCurve::Fields(v);
    v("coinsToSpawnOnSpline", coinsToSpawnOnSpline);
    coinsToSpawnOnSpline = std::max(coinsToSpawnOnSpline, kMinCoins);
}

void CoinSpline::OnEnable() {
    GameObject* tpl = Coin::PlatformCoinTemplate();
    myCoins.clear();
    if (!tpl) return;
    const int n = std::max(coinsToSpawnOnSpline, kMinCoins);
    myCoins.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float f = i == n - 1 ? 1.0f : static_cast<float>(i) / static_cast<float>(n - 1);
        // Taken at its world point, then kept there as a child of the path.
        if (GameObject* coin = PoolManager::Get(tpl, GetPointOnCurve(f), transform())) myCoins.emplace_back(coin);
    }
}

void CoinSpline::OnDisable() {
    // The coins leave the path before going back, so they survive the path being destroyed.
    for (const auto& ref : myCoins) {
        GameObject* coin = ref.get();
        if (!coin || coin->transform()->parent() != transform()) continue;  // already taken by someone else
        coin->transform()->SetParent(nullptr);
        PoolManager::Recycle(coin);
    }
    myCoins.clear();
}

}  // namespace tw
