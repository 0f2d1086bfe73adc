/*
 * Steers the sanctuary camera from a few shared values: the habitat index, the target and the
 * zoom. Swipes change the index and then reset the target to that habitat, while a focus replaces
 * the target and zoom without touching the index. LateUpdate then takes one eased step towards
 * whatever is set, and a snap takes the whole step at once. Awake must have read the camera's
 * starting size first, since the zoom is worked out from it.
 */
#include "sanctuary/sanctuary_camera_manager.h"

#include "core/game_controller.h"
#include "platform/audio/audio.h"
#include "platform/base/mathf.h"
#include "platform/scene/game_object.h"
#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_manager.h"
#include "sanctuary/ui_main_menu.h"
#include "ui/animation_field.h"
#include "ui/enable_switch.h"

namespace tw {

void SanctuaryCameraManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("cam", cam);
    v("initialTargetIndex", initialTargetIndex);
    v("distanceToTarget", distanceToTarget);
    v("viewPortHeightToAlign", viewPortHeightToAlign);
    v("lerpSpeed", lerpSpeed);
    if (!(lerpSpeed > 0.0f && lerpSpeed <= 1.0f)) v.Invalid("lerpSpeed", "a fraction of the way per frame, above 0 up to 1");
    if (initialTargetIndex < 0) v.Invalid("initialTargetIndex", "a habitat index from 0");
}

void SanctuaryCameraManager::Methods(MethodTable& m) {
    m.Add("ResetTargets", &SanctuaryCameraManager::ResetTargets);
    m.Add("NextSwipeTarget", &SanctuaryCameraManager::NextSwipeTarget);
    m.Add("PrevSwipeTarget", &SanctuaryCameraManager::PrevSwipeTarget);
    m.Add("Snap", &SanctuaryCameraManager::Snap);
}

// Puts the static members back to their starting values, as they outlive any one camera object.
void SanctuaryCameraManager::ResetClassState() {
    Inst = nullptr;
    TargetPosition = {};
    TargetTransform = {};
    TargetZoom = 1.0f;
    CurrentTargetIndex = 0;
}

void SanctuaryCameraManager::Awake() {
    Inst = this;
    if (!cam) cam = Ref<Camera>(GetComponent<Camera>());
    if (cam) initialOrthographicSize = cam->orthographicSize;
    CurrentTargetIndex = initialTargetIndex;
}

void SanctuaryCameraManager::Start() {
    ResetTargets();
    Snap();
}

void SanctuaryCameraManager::OnDestroy() {
    if (Inst == this) Inst = nullptr;
}

void SanctuaryCameraManager::ResetTargets() {
    SanctuaryManager* s = SanctuaryManager::instance;
    Habitat* h = s ? s->CurrentHabitat() : nullptr;
    // Zoom and focus are reset before the habitat check, so a focused animal is let go even when
    // the index leads to no habitat.
    TargetZoom = 1.0f;
    if (s) s->SnappingTransform = {};
    if (!h) return;
    TargetTransform = Ref<Transform>(h->transform());
    UIMainMenu::CurrentHabitat = Ref<Habitat>(h);
    // The sanctuary's sound bed, only while it is on screen.
    if (GameController::currentState == GameStates::MAIN_MENU) GameController::StartAmbientAudio(h->environment, false);
    // All three switches are written each time, so the one for the habitat just left goes off.
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::SavannahSelected, h->environment == Environments::SAVANNAH);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::JungleSelected, h->environment == Environments::JUNGLE);
    EnableSwitch::UpdateUiElement(EnableSwitch::DataField::ArcticSelected, h->environment == Environments::ARCTIC);
}

bool SanctuaryCameraManager::NextSwipeTarget() {
    const SanctuaryManager* s = SanctuaryManager::instance;
    // The size becomes an int before 1 is taken off, so an empty list gives -1 and the swipe is
    // refused instead of wrapping to a huge number.
    if (!s || CurrentTargetIndex >= static_cast<int>(s->habitats.size()) - 1) return false;
    ++CurrentTargetIndex;
    AnimationField::UpdateUiElement(AnimationField::DataField::SanctuaryCollectButton, "Left");
    ResetTargets();
    Audio::Play("Jump");
    return true;
}

bool SanctuaryCameraManager::PrevSwipeTarget() {
    if (CurrentTargetIndex <= 0) return false;
    --CurrentTargetIndex;
    AnimationField::UpdateUiElement(AnimationField::DataField::SanctuaryCollectButton, "Right");
    ResetTargets();
    Audio::Play("Jump");
    return true;
}

void SanctuaryCameraManager::Focus(Transform* target, float zoom) {
    TargetTransform = Ref<Transform>(target);
    // A zoom of 0 or less would break the division in Step, so it becomes 1.
    TargetZoom = zoom > 0.0f ? zoom : 1.0f;
}

Vector3 SanctuaryCameraManager::CurrentTarget() {
    // The position is copied while the object lives, so if the target is destroyed the camera
    // stays with its last known place.
    if (TargetTransform) TargetPosition = TargetTransform->position();
    return TargetPosition;
}

void SanctuaryCameraManager::Step(float fraction) {
    if (!cam) return;
    Transform* t = cam->transform();
    // The offset runs from the aligned view point to the camera, so adding it to the target puts
    // the target at that height of the view. It is worked out anew each step because it changes
    // with the orthographic size.
    offset = t->position() - cam->ViewportToWorldPoint({0.5f, viewPortHeightToAlign, distanceToTarget});
    t->SetPosition(Vector3::Lerp(t->position(), CurrentTarget() + offset, fraction));
    // The size shrinks as the zoom grows: a starting size of 5 at zoom 1.5 heads for about 3.33.
    cam->orthographicSize = Mathf::Lerp(cam->orthographicSize, initialOrthographicSize / TargetZoom, fraction);
}

// The fraction counts per frame, not per second: at 0.12 a still target has about 28 percent of
// the way left after 10 frames.
void SanctuaryCameraManager::LateUpdate() { Step(lerpSpeed); }

void SanctuaryCameraManager::Snap() {
    // The size first: the alignment depends on it.
    if (cam) cam->orthographicSize = initialOrthographicSize / TargetZoom;
    Step(1.0f);
}

}  // namespace tw
