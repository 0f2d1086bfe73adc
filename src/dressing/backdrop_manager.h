#pragma once
// The scenery behind the course: one group per environment, switched on with it. The round
// controller enables the group of the environment being played, resets it between rounds and
// hides every group in the sanctuary (through BackdropHook).
#include <memory>
#include <vector>

#include "core/round_hooks.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/environments.h"

namespace tw {

class SkyBoxTile;

class BackdropManager : public Behaviour, public BackdropHook {
public:
    struct BackdropGroup {
        Environments environment = Environments::NONE;
        Ref<GameObject> backdropObject;  // the scenery, with its SkyBoxTile somewhere inside
        Ref<GameObject> backdropFade;    // switched with it, but left alone in the sanctuary
        void Fields(FieldVisitor& v) {
            v("environment", environment);
            v("backdropObject", backdropObject);
            v("backdropFade", backdropFade);
        }
    };

    static inline BackdropManager* instance = nullptr;

    // Editor data.
    std::vector<BackdropGroup> backdrops;

    // Run-time state.
    Environments lastEnvironment = Environments::NONE;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void OnDestroy() override;

    // BackdropHook.
    void EnableBackdrop(Environments environment) override;
    void ResetBackdrop() override;
    void DisableAllKits() override;

    // The sky strip of a group (on its backdrop object or below it), or null.
    static SkyBoxTile* SkyOf(const BackdropGroup& group);

private:
    static void ResetRows(const BackdropGroup& group);
    std::weak_ptr<Material> shownSky_;  // the sky material this backdrop last made the scene's
};

}  // namespace tw
