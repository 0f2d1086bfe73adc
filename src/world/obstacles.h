#pragma once
// Every kind of thing an obstacle spawner can place. Kit content stores these values, so they
// never change; new kinds go at the end.
#include <string>

#include "platform/scene/fields.h"

namespace tw {

enum class Obstacles : int {
    Snake = 0,
    Coin = 1,
    HangingSnake = 2,
    JumpingFish = 3,
    Porcupine = 4,
    JumpingCroc = 5,
    Spider = 6,
    SnappingCroc = 7,
    Fireball = 8,
    Eagle = 9,
    FallingCrystal = 10,
    RollingRock = 11,
    FallingRock = 12,
    Dragon = 13,
    AcidDragon = 14,
    AcidFireball = 15,
    AcidSpider = 16,
    CoinFoodOrCageRandom = 17,
    Cage = 18,
    Food = 19,
    Campfire = 20,
};
TW_ENUM(Obstacles, Snake, Coin, HangingSnake, JumpingFish, Porcupine, JumpingCroc, Spider, SnappingCroc, Fireball,
        Eagle, FallingCrystal, RollingRock, FallingRock, Dragon, AcidDragon, AcidFireball, AcidSpider,
        CoinFoodOrCageRandom, Cage, Food, Campfire)

inline constexpr int kObstacleKinds = 21;

// The member name, or the number for a value outside the enumeration.
inline std::string ObstacleName(Obstacles kind) {
    const std::string* name = EnumInfoOf<Obstacles>().NameOf(static_cast<long long>(kind));
    return name ? *name : std::to_string(static_cast<int>(kind));
}

}  // namespace tw
