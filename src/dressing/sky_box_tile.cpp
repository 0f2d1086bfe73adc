#include "dressing/sky_box_tile.h"

#include <cmath>

#include "dressing/sky_box_color_tint.h"
#include "platform/render/camera.h"
#include "platform/scene/scene.h"

namespace tw {

void SkyBoxTile::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("skyboxTiles", skyboxTiles);
    v("offset", offset);
    v("MoveSpeed", MoveSpeed);
    VisitMaterial(v, "skyboxMat", skyboxMat);
}

void SkyBoxTile::Methods(MethodTable& m) { m.Add("Reset", &SkyBoxTile::Reset); }

void SkyBoxTile::Start() {
    startPos = transform()->localPosition();
    skyboxTileInstances.clear();
    GameObject* previous = nullptr;
    for (const Ref<GameObject>& tile : skyboxTiles) {
        if (!tile) continue;
        for (int copy = 0; copy < 2; ++copy) {
            GameObject* made = gameObject()->scene()->Instantiate(tile.get(), transform(), false);
            if (!made) continue;
            Transform* t = made->transform();
            if (!previous) {
                t->SetLocalPosition(Vector3::zero());
            } else {
                Vector3 own = t->position();
                t->SetPosition({previous->transform()->position().x + offset, own.y, own.z});
            }
            skyboxTileInstances.push_back(made);
            previous = made;
        }
    }
    shuffle = 0;
    if (Camera* main = Camera::main()) cameraObj = main->gameObject();
    // The sky's textures and blend are set now, so the strip's first drawn frame already shows them.
    Update();
}

// The side texture stands for the whole set: the material is written only when it differs from
// what the slot already holds, which spares it the same writes every frame.
void SkyBoxTile::SetSlot(int slot, GameObject& copy) {
    auto* tint = copy.GetComponent<SkyBoxColorTint>();
    if (!tint) return;
    std::shared_ptr<Texture> side = tint->SideTexture();
    if (side == SkyboxTex[slot]) return;
    SkyboxTex[slot] = side;
    SkyboxTexTop[slot] = tint->TopTexture();
    if (!skyboxMat) return;
    const char* names[2][4] = {{"_FrontTex", "_LeftTex", "_RightTex", "_UpTex"},
                               {"_FrontTex2", "_LeftTex2", "_RightTex2", "_UpTex2"}};
    for (int i = 0; i < 3; ++i) skyboxMat->SetTexture(names[slot][i], side);
    skyboxMat->SetTexture(names[slot][3], SkyboxTexTop[slot]);
}

void SkyBoxTile::Update() {
    if (!cameraObj)
        if (Camera* main = Camera::main()) cameraObj = main->gameObject();
    if (!cameraObj) return;

    Vector3 local = transform()->localPosition();
    local.x = -(cameraObj->transform()->position().x * MoveSpeed);
    transform()->SetLocalPosition(local);

    // Slot 0 shows the copy just behind zero, slot 1 the one just ahead of it, and the blend
    // follows the one ahead (the one behind only when none is ahead). Picking by place rather
    // than by list order keeps the fade smooth once copies have been moved to the front and the
    // list no longer runs in row order.
    GameObject* behind = nullptr;
    GameObject* ahead = nullptr;
    float pBehind = 0.0f, pAhead = 0.0f;
    for (const Ref<GameObject>& copy : skyboxTileInstances) {
        if (!copy) continue;
        float p = local.x + copy->transform()->localPosition().x;
        // Both ranges include zero, so a copy standing exactly there fills both slots.
        if (-offset <= p && p <= 0.0f && (!behind || p > pBehind)) {
            behind = copy.get();
            pBehind = p;
        }
        if (0.0f <= p && p <= offset && (!ahead || p < pAhead)) {
            ahead = copy.get();
            pAhead = p;
        }
    }
    if (behind) SetSlot(0, *behind);
    if (ahead) SetSlot(1, *ahead);
    if ((ahead || behind) && offset != 0.0f) {
        // With offset 100 and the copy ahead at 30, e is 0.3, and lerpDir -1 turns it into 0.7.
        // The blend reaches 1 as that copy arrives at zero; it then becomes the one behind, and
        // the blend starts again near 0 with the next.
        float e = std::fabs(ahead ? pAhead : pBehind) / offset;
        if (lerpDir == -1) e = 1.0f - e;
        if (skyboxMat) skyboxMat->SetFloat("_Blend", e);
        lerpVal = e;
    }

    const int count = static_cast<int>(skyboxTileInstances.size());
    // With a start of 0, offset 100 and four copies, the first move comes once the strip passes
    // -200: copy 0 goes from 0 to 400, one step beyond the last at 300. The next move waits for
    // -300 and takes copy 1. At most one copy moves per frame.
    if (count > 0 && startPos.x + local.x < -offset * static_cast<float>(shuffle + 2)) {
        if (GameObject* mover = skyboxTileInstances[shuffle % count].get()) {
            Vector3 p = mover->transform()->localPosition();
            p.x += offset * static_cast<float>(count);
            mover->transform()->SetLocalPosition(p);
        }
        ++shuffle;
    }
}

void SkyBoxTile::Reset() {
    if (skyboxTileInstances.empty()) return;
    // The count goes back together with the positions, since the threshold assumes that exactly
    // shuffle moves have been made.
    shuffle = 0;
    for (size_t i = 0; i < skyboxTileInstances.size(); ++i)
        if (GameObject* copy = skyboxTileInstances[i].get())
            copy->transform()->SetLocalPosition({static_cast<float>(i) * offset, 0.0f, 0.0f});
}

}  // namespace tw
