#pragma once
// The level-up popup (layout Level_up): shows the selected character's next age and the income
// of this age and the next, and its confirm grows it: the food is spent, the age goes up, the
// animal in its habitat is replaced in place by the grown model (same spot, same facing, the
// camera follows it), and the character becomes the one the next run plays.
#include "platform/scene/component.h"

namespace tw {

class PopupLevelUp : public Behaviour {
public:
    static inline int habitatIndex = 0;
    static inline Ref<GameObject> charT;  // the animal model to replace, or none

    static inline PopupLevelUp* instance = nullptr;

    // Grows the selected character; false (and nothing changed) when it cannot grow.
    static bool Grow();
    void ButtonPressed() { Grow(); }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
