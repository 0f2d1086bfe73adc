#pragma once
// The details of one character (panel CharacterDetails): opened for a tapped sanctuary animal and
// kept up to date by the carousel. Everything it shows goes out through the bound display fields
// (name, kind, description, age, food, income of this age, rarity, habitat full or not owned,
// equipped, can grow, fully grown, home), so the panel and the carousel share them. Its buttons
// equip the character as both of the pair and open the level-up popup for its habitat.
#include "core/round_hooks.h"
#include "platform/anim/animator.h"
#include "platform/scene/component.h"

namespace tw {

struct GameSkin;

class UICharacterDetails : public Behaviour, public CharacterDetailsHook {
public:
    Ref<Animator> flashAnim;  // a white flash, played when a character grows

    static inline UICharacterDetails* instance = nullptr;
    static inline int SelectedSkinIndex = 0;
    static inline Ref<GameObject> habitatCharT;  // the selected sanctuary animal's model, or none

    // Selects and publishes character `index` (nothing for an index the catalogue lacks); `charT`
    // is its model in a habitat, or null.
    static void SelectSkin(int index, GameObject* charT);
    // What SelectSkin publishes for a character, by field; for the tests and the harness.
    struct Shown {
        int level = 1, eatenFood = 0, foodNeeded = 0, coinsNeeded = 0, income = 0;
        float cost = 1.0f, foodProgress = 0.0f;
        bool common = false, rare = false, legendary = false;
        bool habitatFull = false, notOwned = false, notEquipped = false, equipped = false;
        bool canLevelUp = false, maxed = false;
        bool savannah = false, jungle = false, arctic = false;
    };
    static Shown Describe(const GameSkin& skin, bool habitatFull, const std::string& equippedName, int income);
    // The sanctuary's income per hour of a character of that age (0 without a sanctuary).
    static int IncomePerHour(int age);

    void Select();
    void LevelUp(int habitatIndex);
    void Back();
    void PlayFlash();

    // CharacterDetailsHook.
    void RefreshDetails(int characterIndex) override;
    void ShowNewCharacter() override;

    void Awake() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
