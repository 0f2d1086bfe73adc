/*
 * Switches groups of scenery so that those matching the chosen environment are active and the rest
 * are not, and makes their sky material the scene's skybox. EnableBackdrop records its choice in
 * lastEnvironment, which ResetBackdrop reads to find what to put back before enabling it again.
 * Awake publishes the object twice, as the manager and as the hook, and OnDestroy withdraws both
 * along with the sky.
 */
#include "dressing/backdrop_manager.h"

#include "core/game_controller.h"
#include "dressing/back_drop_tile.h"
#include "dressing/sky_box_tile.h"
#include "platform/base/log.h"
#include "platform/render/material.h"
#include "platform/scene/game_object.h"

namespace tw {

void BackdropManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("backdrops", backdrops);
}

void BackdropManager::Methods(MethodTable& m) {
    m.Add("EnableBackdrop", &BackdropManager::EnableBackdrop);
    m.Add("ResetBackdrop", &BackdropManager::ResetBackdrop);
    m.Add("DisableAllKits", &BackdropManager::DisableAllKits);
}

void BackdropManager::Awake() {
    if (instance && instance != this) {
        Debug::LogWarning("Singleton instance already created");
        return;
    }
    instance = this;
    BackdropHook::instance = this;
}

void BackdropManager::OnDestroy() {
    // The scene's sky must not outlive the backdrop that painted it (it holds its textures).
    if (auto shown = shownSky_.lock(); shown && RenderSettings::skybox == shown) RenderSettings::skybox = nullptr;
    // A rejected duplicate comes through here too and must not clear the published manager's
    // pointers.
    if (instance != this) return;
    instance = nullptr;
    if (BackdropHook::instance == this) BackdropHook::instance = nullptr;
}

SkyBoxTile* BackdropManager::SkyOf(const BackdropGroup& group) {
    GameObject* root = group.backdropObject.get();
    return root ? root->GetComponentInChildren<SkyBoxTile>(true) : nullptr;
}

void BackdropManager::ResetRows(const BackdropGroup& group) {
    if (GameObject* root = group.backdropObject.get())
        root->ForEachComponentInChildren<BackDropTile>(true, [](BackDropTile* row) { row->Reset(); });
}

// An environment that no group carries switches every group off, yet the skybox stays as it was.
void BackdropManager::EnableBackdrop(Environments environment) {
    for (const BackdropGroup& group : backdrops) {
        bool on = group.environment == environment;
        if (group.backdropObject) group.backdropObject->SetActive(on);
        if (group.backdropFade) group.backdropFade->SetActive(on);
        if (on)
            if (SkyBoxTile* sky = SkyOf(group)) {
                RenderSettings::skybox = sky->skyboxMat;
                // Remembered weakly, so that OnDestroy can tell this sky from one set by other
                // code without keeping the material alive.
                shownSky_ = sky->skyboxMat;
            }
    }
    lastEnvironment = environment;
}

void BackdropManager::ResetBackdrop() {
    Environments environment = lastEnvironment;
    // Before the first EnableBackdrop there is nothing recorded, so the controller's current
    // environment stands in.
    if (environment == Environments::NONE) environment = GameController::CurrentEnvironment;
    if (environment == Environments::NONE) return;
    for (const BackdropGroup& group : backdrops) {
        if (group.environment != environment) continue;
        if (SkyBoxTile* sky = SkyOf(group)) sky->Reset();
        ResetRows(group);  // the camera goes back to the start: so must the leapfrogged tiles
    }
    EnableBackdrop(environment);
}

// lastEnvironment is kept, so a later ResetBackdrop brings the same scenery back.
void BackdropManager::DisableAllKits() {
    for (const BackdropGroup& group : backdrops) {
        if (group.backdropObject) group.backdropObject->SetActive(false);
        if (SkyBoxTile* sky = SkyOf(group)) sky->Reset();
        ResetRows(group);
    }
}

}  // namespace tw
