// The player body's surfaces (water, vines, quicksand, slow motion) and its deaths.
#include <algorithm>

#include "core/camera/camera_script.h"
#include "core/camera/white_flash.h"
#include "core/game_controller.h"
#include "core/pfx_recolour.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "core/player_vars.h"
#include "platform/audio/audio.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/drawable.h"
#include "platform/render/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {

// A collider without an object is on no layer, so callers need not check for one first.
bool OnLayer(const Collider2D& c, std::string_view layer) {
    return c.gameObject() && c.gameObject()->layer() == Layers::NameToLayer(layer);
}

void KillBoth(const char* reason) {
    if (PlayerController::instance) PlayerController::instance->KillBothPlayers(reason);
}

void SetVoiceVolume(float volume) {
    Audio::SetCategoryVolume("SFX", volume);
    Audio::SetCategoryVolume("VO", volume);
}

}  // namespace

const char* PlayerObject::DeathSound(Environments environment) {
    switch (environment) {
        case Environments::SAVANNAH: return "Savannah_Death";
        case Environments::ARCTIC: return "Arctic_Death";
        default: return "Jungle_Death";  // the jungle's, and any course outside the three
    }
}

// The other collider's layer picks one branch. A body that gets caught in water, on a vine or in
// quicksand passes the turn on when the other body is ready to take it.
void PlayerObject::OnTriggerEnter2D(Collider2D& other) {
    if (!Live()) return;
    PlayerObject* partner = otherPlayerObject.get();
    if (OnLayer(other, WaterCollisionLayer)) {
        if (currentState == PlayerStates::Dead) return;
        currentState = PlayerStates::InWater;
        // With both bodies in the water nobody is left to run, so they die at once instead of
        // waiting for the drowning timer. The loop and the volume are put right here because
        // OnTriggerExit2D skips that for a dead or dying body.
        if (partner && partner->currentState == PlayerStates::InWater) {
            Audio::Stop("Underwater_Loop");
            SetVoiceVolume(1.0f);
            KillBoth("Died by drowning");
        } else if (myTurn && OtherReady()) {
            OtherTakesTurn();
        }
    } else if (OnLayer(other, VineCollisionLayer)) {
        currentState = PlayerStates::OnVine;
        Audio::Play("SFX_Rope_Lp");
        currentJumpTimer = PlayerVars::bodyTuning.JumpTime;
        currentVelocity = {};
        if (Rigidbody2D* rb = Body()) {
            rb->SetVelocity({});
            // While kinematic, the body is lowered by SurfaceStep at a steady speed.
            // OnTriggerExit2D switches this back when the body leaves the vine.
            SetKinematic(true);
            rb->SetAngularVelocity(0.0f);
        }
        hasJumped = false;
        if (OtherReady()) OtherTakesTurn();
    } else if (OnLayer(other, QuickSandCollisionLayer)) {
        Audio::Stop("SFX_Running_Lp");
        Audio::Stop("SFX_WallSlide");
        const bool held = myTurn;
        currentState = PlayerStates::InQuickSand;
        if (held && OtherReady()) OtherTakesTurn();
    } else if (OnLayer(other, "SlowMo")) {
        if (CameraScript::instance) CameraScript::instance->DeathCameraTarget(transform()->position());
        StartCoroutine(SlowMotion());
    }
}

// Runs again and again while the body overlaps the trigger, so what it starts must bear repeating:
// the loop sound only starts when silent, and StartDrowningTimer keeps a timer that is already
// counting.
void PlayerObject::OnTriggerStay2D(Collider2D& other) {
    if (!Live()) return;
    if (OnLayer(other, WaterCollisionLayer)) {
        if (currentState == PlayerStates::Dead) return;
        currentState = PlayerStates::InWater;
        Audio::Play("Underwater_Splash");
        Audio::PlayIfNotPlaying("Underwater_Loop");
        SetVoiceVolume(0.4f);
        if (myTurn && OtherReady()) OtherTakesTurn();
        StartDrowningTimer();
    } else if (OnLayer(other, QuickSandCollisionLayer)) {
        if (currentState == PlayerStates::Dead || !Collider()) return;
        const Bounds mine = Collider()->bounds();
        const Bounds sand = other.bounds();
        // Death needs the whole height of the box strictly inside the sand. With sand from y 0 to
        // 4, a box from 3 to 4 still lives, and one from 2.9 to 3.9 dies. The horizontal overlap
        // is not looked at.
        if (mine.max().y < sand.max().y && mine.min().y > sand.min().y) {
            KillBoth("Died by Quicksand");
            Audio::Play("SFX_QuickSandFall");
            Audio::Stop("SFX_Running_Lp");
        }
    }
}

void PlayerObject::OnTriggerExit2D(Collider2D& other) {
    if (!Live()) return;
    if (OnLayer(other, WaterCollisionLayer) || OnLayer(other, QuickSandCollisionLayer)) {
        // A dead or dying body must keep its state. Without this return, leaving the trigger would
        // set it to Falling.
        if (currentState == PlayerStates::Dead || currentState == PlayerStates::Dying) return;
        currentState = PlayerStates::Falling;
        Audio::Stop("SFX_QuickSandFall");
        Audio::Stop("Underwater_Loop");
        SetVoiceVolume(1.0f);
    } else if (OnLayer(other, VineCollisionLayer) && currentState == PlayerStates::OnVine) {
        currentState = PlayerStates::Falling;
        SetKinematic(false);
        OtherTakesTurn();
    }
}

void PlayerObject::SurfaceStep(float dt) {
    Rigidbody2D* rb = Body();
    if (!rb) return;
    const PlayerTuning& t = PlayerVars::bodyTuning;
    switch (currentState) {
        case PlayerStates::InWater:
            // Sideways speed is dropped and vertical speed is held between the two limits. With
            // the default 10 for both, -25 becomes -10 while 4 stays 4.
            rb->SetVelocity({0.0f, std::clamp(rb->velocity().y, -t.waterFallingSpeed, t.waterPullingSpeed)});
            if (myTurn) OtherTakesTurn();
            break;
        case PlayerStates::OnVine: {
            // Moves by position, not velocity: at the default speed of 5 and a step of 0.02 the
            // body sinks 0.1 units. The transform and the rigidbody get the same point so that
            // they do not disagree.
            const Vector3 p = transform()->position() + Vector3{0.0f, -t.vineFallingSpeed * dt, 0.0f};
            transform()->SetPosition(p);
            rb->SetPosition({p.x, p.y});
            break;
        }
        case PlayerStates::InQuickSand:
            rb->SetVelocity({0.0f, std::clamp(rb->velocity().y, -t.quickSandFallingSpeed, t.quickSandPullSpeed)});
            break;
        default: break;
    }
}

// Keeps a running timer only if it was started for the current generation. After a reset the old
// one may still be counting, so a new one starts beside it and the old one ends without killing.
void PlayerObject::StartDrowningTimer() {
    // Called every fixed step in the water: a new timer each time would be a new sequence frame.
    if (drowningTimerGeneration_ == drowningGeneration_ && gameObject()->scene() &&
        gameObject()->scene()->sequences().IsRunning(drowningTimer_))
        return;
    drowningTimer_ = StartCoroutine(DrowningTimer(PlayerVars::instance ? PlayerVars::instance->waterDeathTime : 1.0f));
    drowningTimerGeneration_ = drowningGeneration_;
}

Sequence PlayerObject::DrowningTimer(float seconds) {
    // Copied before the wait, so that the comparison afterwards can tell whether a reset came in
    // between.
    const int generation = drowningGeneration_;
    co_await WaitSeconds(seconds);
    // A round reset in the meantime cancels every pending timer.
    if (generation != drowningGeneration_ || currentState == PlayerStates::Dead) co_return;
    KillBoth("Water");
}

Sequence PlayerObject::SlowMotion() {
    Time::timeScale = 0.2f;
    // The physics step shrinks with the time scale, to 0.004, so there are still about 50 steps
    // per real second and the motion stays smooth.
    Time::fixedDeltaTime = 0.02f * 0.2f;
    // Measured in real time. On the scaled clock, 1.25 seconds at a scale of 0.2 would last 6.25.
    co_await WaitRealSeconds(1.25f);
    while (Time::timeScale < 1.0f) {
        // Climbs by one per real second, so going from 0.2 to 1 takes about 0.8 seconds. The cap
        // makes it end at exactly 1, with the fixed step back at 0.02.
        Time::timeScale = std::min(1.0f, Time::timeScale + Time::unscaledDeltaTime);
        Time::fixedDeltaTime = 0.02f * Time::timeScale;
        co_await WaitNextFrame();
    }
}

void PlayerObject::Die(std::string_view reason) {
    (void)reason;  // passed through for the callers' logs
    if (currentState == PlayerStates::Dead) return;
    // Shared by both bodies, and longer than the initial 0.5.
    reloadDelay = 2.5f;
    Audio::Stop("SFX_WallSlide");
    Audio::Stop("SFX_Running_Lp");
    Audio::Stop("SFX_QuickSandFall");
    // Both bodies die together, but only the one being played is heard: one sting for the
    // environment, then its own cry.
    if (this == CurrentPlayer()) {
        Audio::Play(DeathSound(GameController::CurrentEnvironment));
        if (const GameSkin* skin = CurrentSkin()) {
            Audio::Play(skin->pain);
            Audio::Play(skin->death);
        }
    }
    if (characterArt) characterArt->SetActive(false);
    if (PlayerController::instance) PlayerController::instance->SetEnabled(false);
    if (Rigidbody2D* rb = Body()) {
        rb->SetVelocity({});
        rb->SetAngularVelocity(0.0f);
        rb->SetGravityScale(PlayerVars::bodyTuning.gravityModifier);
        // A static body is moved by neither gravity nor contacts, so it stays where it died.
        rb->SetBodyType(RigidbodyType2D::Static);
    }
    if (turnPFX) turnPFX->SetActive(false);
    if (BoxCollider2D* box = Collider()) box->SetEnabled(false);
    if (deathPFX) {
        // Recoloured before playing, so that the burst starts in the character's colours.
        if (auto* recolour = deathPFX->gameObject()->GetComponent<PFXRecolour>()) recolour->Recolour();
        deathPFX->Play(true);
    }
    if (characterArt)
        characterArt->ForEachComponentInChildren<Drawable>(true, [](Drawable* d) { d->SetEnabled(false); });
    if (trailObject_) trailObject_->SetActive(false);
    PlayerObject* partner = otherPlayerObject.get();
    // One flash per double death: the second body to die finds its partner already Dead and skips
    // it. This relies on each body being marked Dead by the end of its own Die.
    if (!(partner && partner->currentState == PlayerStates::Dead) && WhiteFlash::instance)
        WhiteFlash::instance->Play("FlashQuick");
    currentState = PlayerStates::Dead;
}

// Freezes the body without the sounds and effects of Die. Since Die turns away only a body that is
// already Dead, it can still follow and run in full.
void PlayerObject::SetDying() {
    currentState = PlayerStates::Dying;
    if (Rigidbody2D* rb = Body()) {
        rb->SetVelocity({});
        rb->SetBodyType(RigidbodyType2D::Static);
    }
    if (BoxCollider2D* box = Collider()) box->SetEnabled(false);
}

void PlayerObject::RecolourDeathPFX(Color minCol, Color maxCol) {
    if (!deathPFX) return;
    auto* recolour = deathPFX->gameObject()->GetComponent<PFXRecolour>();
    if (!recolour) return;
    recolour->SetColours(minCol, maxCol, 0);
    recolour->SetColours(minCol, maxCol, 1);
    recolour->Recolour();
}

}  // namespace tw
