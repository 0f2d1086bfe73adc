#pragma once
// A cage holding a locked character, placed by an obstacle spawner. Setting it up asks the
// sanctuary for the character (a cage with none removes itself); when the main runner touches
// it the cage opens and the rescue starts.
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class RescueCage : public Behaviour {
public:
    // Catalogue index of the character in the most recently set-up cage, or -1.
    static inline int GameSkinIndex = -1;

    // Editor data.
    Ref<Transform> characterLocator;  // where the caged animal stands
    Ref<GameObject> cageArt;          // the bars

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void OnTriggerEnter2D(Collider2D& other) override;

    void Init();
};

}  // namespace tw
