/*
 * Each frame Update measures how far the camera is from the hazard, raises the HUD's warning once
 * it is near enough, and keeps the arrow at the hazard's height. When the hazard comes into view
 * the component switches itself off, and OnDisable clears playedAudio so that the next enabling
 * can alert again.
 */
#include "core/show_warning.h"

#include <cmath>

#include "core/camera/camera_script.h"
#include "core/game_ui_controller.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"

namespace tw {

void ShowWarning::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("m_collider", m_collider);
    v("distanceToStart", distanceToStart);
    v("enemyType", enemyType);
}

const char* ShowWarning::AlertSound(EnemyType type) {
    switch (type) {
        case EnemyType::BOULDER:
            return "Enemy_Boulder_Alert";
        case EnemyType::DRAGON:
            return "Enemy_Dragon_Alert";
        case EnemyType::EAGLE:
        default:
            return "Enemy_Eagle_Alert";
    }
}

void ShowWarning::Awake() {
    if (!m_collider) m_collider = GetComponent<Collider2D>();
}

void ShowWarning::Update() {
    // The arrow belongs to the in-round display: nothing to point with while it is away.
    GameUIController* hud = GameUIController::Inst;
    if (!hud || !hud->isActiveAndEnabled()) return;
    // The camera is looked up again when the kept one is gone or inactive.
    if (!mainCam || !mainCam->isActiveAndEnabled()) mainCam = Camera::main();
    Camera* cam = mainCam.get();
    if (!cam || !cam->isActiveAndEnabled()) return;
    Collider2D* collider = m_collider.get();
    const Vector3 at = collider ? collider->transform()->position() : transform()->position();
    const Vector3 camAt = cam->transform()->position();
    // Only the horizontal gap counts: at the default 20, a camera at x 100 ignores a hazard at 121
    // and reacts at 120.
    if (std::fabs(camAt.x - at.x) > distanceToStart) return;
    if (!playedAudio) {
        playedAudio = true;
        Audio::Play(AlertSound(enemyType));
        hud->ToggleWarning(true);
    }
    const float screenY = cam->WorldToScreenPoint(at).y;
    // The height is a fraction of the screen, so 540 of 1080 gives 0.5; a zero height gives the
    // middle instead of dividing by zero.
    hud->SetWarningPos(Screen::height > 0 ? screenY / static_cast<float>(Screen::height) : 0.5f);
    const bool inView = CameraScript::instance
                            ? (collider ? CameraScript::instance->CheckPointInCamera(collider->bounds())
                                        : CameraScript::instance->CheckPointInCamera(at))
                            : false;
    if (inView) {
        hud->ToggleWarning(false);
        SetEnabled(false);
    }
}

void ShowWarning::OnDisable() {
    playedAudio = false;
    if (GameUIController* hud = GameUIController::Inst) hud->ToggleWarning(false);
}

}  // namespace tw
