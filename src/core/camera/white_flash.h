#pragma once
// The full-screen white flash (a deadly hit). Plays a state of its animator from the start.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class Animator;

class WhiteFlash : public Behaviour {
public:
    static inline WhiteFlash* instance = nullptr;

    Ref<Animator> m_anim;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void OnDestroy() override;

    // The game plays "FlashQuick".
    void Play(std::string anim);
};

}  // namespace tw
