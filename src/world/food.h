#pragma once
// Food on the course: it shows the food of the character being played and, when a player body
// walks into it, feeds that character (whichever animal touched it) and adds to the round's
// food tally.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/food_type.h"

namespace tw {

class Collider2D;
class ParticleSystem;
struct GameSkin;

class Food : public Behaviour {
public:
    using Type = FoodType;  // Steak 0, Apple 1: the index of the art and the effects
    static constexpr int kRoundTallyPerFood = 25;

    // Editor data, indexed by food type.
    std::vector<Ref<GameObject>> artObjects;
    std::vector<Ref<ParticleSystem>> pfx;

    // Run-time state.
    bool collected = false;
    Ref<Collider2D> m_col;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnTriggerEnter2D(Collider2D& other) override;

    // The character being played (the body that holds the turn), or null.
    static const GameSkin* CurrentCharacter();
};

}  // namespace tw
