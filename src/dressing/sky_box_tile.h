#pragma once
// The sky strip of a backdrop: copies of the sky tile templates stand in a row (each template
// twice, `offset` apart) on this object, which slides against the camera at `MoveSpeed`. The
// two copies nearest the strip's zero point give the sky material its two texture sets, and
// "_Blend" cross-fades between them; copies that fall behind are moved to the front.
#include <memory>
#include <vector>

#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class SkyBoxTile : public Behaviour {
public:
    // Editor data.
    std::vector<Ref<GameObject>> skyboxTiles;  // templates carrying a SkyBoxColorTint
    float offset = 100.0f;
    float MoveSpeed = 0.25f;
    std::shared_ptr<Material> skyboxMat;

    // Run-time state.
    std::vector<Ref<GameObject>> skyboxTileInstances;
    int shuffle = 0;
    Ref<GameObject> cameraObj;
    std::shared_ptr<Texture> SkyboxTex[2];
    std::shared_ptr<Texture> SkyboxTexTop[2];
    int lerpDir = -1;
    float lerpVal = 0.0f;
    Vector3 startPos;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Start() override;
    void Update() override;

    // Back to the starting order: copy i at (i x offset, 0, 0), nothing moved forward.
    void Reset();

private:
    void SetSlot(int slot, GameObject& copy);
};

}  // namespace tw
