/*
 * Records where the running animal is at each fixed step and moves a translucent model along the
 * best stored run. FixedUpdate drives it: the first PLAYING step begins a run, EOR saves it but
 * keeps it open, and any other state ends it. LateUpdate only draws. Both share step_, which is
 * the index written in this run's recording and the index read from the best one, so the two runs
 * stay aligned by step count rather than by clock time.
 */
#include "ghost/ghost_runner.h"

#include <cstring>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/player_object.h"
#include "platform/base/log.h"
#include "platform/input/input.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "util/stored_keys.h"
#include "world/ground_spawner.h"
#include "world/platform_difficulty_container.h"

namespace tw {

namespace {
// FNV-1a in 32 bits: xor in a byte, then multiply. The result depends on order, so the same pieces
// in another order give another fingerprint.
struct Fnv {
    uint32_t h = 2166136261u;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 16777619u;
    }
    // The extra byte ends each text, so "ab" then "c" differs from "a" then "bc".
    void Text(std::string_view s) {
        Bytes(s.data(), s.size());
        Bytes("", 1);
    }
    // Hashes the quantized value, so 0.02 goes in as 20, and differences too small to change the
    // rounded number do not count.
    void Number(float f) {
        const int32_t q = GhostRecording::Quantize(f);
        Bytes(&q, sizeof q);
    }
    void Object(const GameObject* o) {
        // An empty slot leaves a mark of its own instead of vanishing from the hash.
        if (!o) {
            Text("-");
            return;
        }
        // Names and nesting only: the pieces are live objects that move along the course, and
        // their obstacles move and come and go while they are played.
        Text(o->name());
        const Transform* t = o->transform();
        // The child count goes in before the children to fix the nesting: A holding B holding C
        // gives counts 1, 1, 0, while A holding both B and C gives 2, 0, 0.
        const uint32_t n = static_cast<uint32_t>(t->childCount());
        Bytes(&n, sizeof n);
        for (const Transform* c : t->children()) Object(c->gameObject());
    }
};

// The body the run is about: the one holding the turn, or its partner when it is not live.
PlayerObject* RunningBody() {
    PlayerObject* body = PlayerObject::CurrentPlayer();
    if (body && !body->Live() && body->otherPlayerObject) body = body->otherPlayerObject.get();
    return body;
}
}  // namespace

// The store is read on the first call only; after that the cached value answers, so changes must
// go through SetEnabled.
bool GhostRunner::Enabled() {
    if (!enabled_) enabled_ = StoredKeys::ReadFlag(StoredKeys::Ghosts);
    return *enabled_;
}

void GhostRunner::SetEnabled(bool on) {
    StoredKeys::WriteFlag(StoredKeys::Ghosts, on);
    enabled_ = on;
    // Only hiding is done here. After switching on, the next LateUpdate decides whether there is a
    // ghost to show.
    if (instance && !on) instance->Show(false);
}

void GhostRunner::ResetClassState() { enabled_.reset(); }

// Without a spawner the result covers the fixed step alone. Tiers and kits are hashed in their
// listed order, so reordering them also makes stored runs count as belonging to another course.
uint32_t GhostRunner::CourseFingerprint() {
    Fnv f;
    f.Number(Time::fixedDeltaTime);
    if (const GroundSpawner* spawner = GroundSpawner::Inst) {
        f.Object(spawner->startingPlatform.get());
        for (const PlatformDifficultyContainer& tier : spawner->kits)
            for (const Ref<GameObject>& kit : tier.junglePlatforms) f.Object(kit.get());
    }
    return f.h;
}

bool GhostRunner::shown() const {
    const GameObject* g = ghost_.get();
    return g && g->activeSelf();
}

Vector2 GhostRunner::position() const {
    const GameObject* g = ghost_.get();
    if (!g) return {};
    const Vector3 p = g->transform()->position();
    return {p.x, p.y};
}

void GhostRunner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("alpha", alpha);
}

void GhostRunner::Awake() {
    instance = this;
    // Room for the longest run is taken once. BeginRun's clear keeps that capacity, so recording
    // positions does not reallocate in the middle of a run.
    xs_.reserve(kMaxSteps);
    ys_.reserve(kMaxSteps);
    toggles_.reserve(kMaxSteps);
    Scene* scene = gameObject()->scene();
    // Two objects, so that the outer one can follow the recorded position while the inner one
    // keeps the art's own offset, rotation and scale.
    GameObject* ghost = scene->CreateGameObject("GhostBody", transform());
    GameObject* art = scene->CreateGameObject("Art", ghost->transform());
    renderer_ = art->AddComponent<ModelRenderer>();
    renderer_->sortingOrder = 9;  // just behind the player's animal
    Color tint = Color::white();
    tint.a = alpha;
    renderer_->material()->SetColor("_Color", tint);
    ghost->SetActive(false);
    ghost_ = ghost;
}

void GhostRunner::OnDestroy() {
    // Clears the pointer only if it is still this object, so a newer runner that took over stays
    // registered.
    if (instance == this) instance = nullptr;
}

void GhostRunner::Show(bool on) {
    if (GameObject* g = ghost_.get(); g && g->activeSelf() != on) g->SetActive(on);
}

// Forgets the old best before reading, so each early return leaves no ghost and no score to beat.
void GhostRunner::LoadBest() {
    best_.reset();
    bestScore_ = 0;
    hasBest_ = false;
    const ComposedKey key = StoredKeys::GhostRun(environment_);
    const std::string text = StoredKeys::ReadString(key);
    if (text.empty()) return;
    std::string error;
    std::optional<GhostRecording> r = GhostRecording::Decode(text, error);
    if (!r) {
        Debug::LogWarning("Ghost: the best run stored under " + std::string(key.name.view()) + " is unreadable (" +
                          error + "); dropped");
        // Overwriting the entry makes the next load stop at the empty check instead of warning
        // again.
        StoredKeys::WriteString(key, "");
        return;
    }
    if (r->course != course_) {
        Debug::LogWarning("Ghost: the best run stored under " + std::string(key.name.view()) +
                          " was run on another course (fingerprint " + std::to_string(r->course) + ", now " +
                          std::to_string(course_) + "); dropped");
        StoredKeys::WriteString(key, "");
        return;
    }
    bestScore_ = r->distance;
    hasBest_ = true;
    best_ = std::move(r);
}

void GhostRunner::BeginRun() {
    running_ = true;
    savedAtEnd_ = false;
    step_ = 0;
    xs_.clear();
    ys_.clear();
    toggles_.clear();
    touchDown_ = false;
    environment_ = GameController::CurrentEnvironment;
    // The environment and the fingerprint must be set before LoadBest, which picks the entry by
    // the one and checks it against the other.
    course_ = CourseFingerprint();
    model_.clear();
    PlayerObject* body = RunningBody();
    if (body)
        if (GameObject* art = body->characterArt.get())
            if (auto* m = art->GetComponent<ModelRenderer>()) model_ = m->model;
    LoadBest();
    if (best_ && renderer_) {
        // The ghost wears the model of the recorded animal, which may differ from the one now
        // being played.
        renderer_->model = best_->model;
        if (body) {
            GameObject* g = ghost_.get();
            const Vector3 p = body->transform()->position();
            // The depth set here lasts for the run, since recordings hold only x and y and
            // LateUpdate keeps the z it finds.
            g->transform()->SetPosition({p.x, p.y, p.z});
            g->SetLayer(body->gameObject()->layer());
            renderer_->gameObject()->SetLayer(body->gameObject()->layer());
        }
        if (body)
            if (GameObject* art = body->characterArt.get()) {
                Transform* mine = renderer_->transform();
                mine->SetLocalPosition(art->transform()->localPosition());
                mine->SetLocalRotation(art->transform()->localRotation());
                mine->SetLocalScale(art->transform()->localScale());
            }
    }
}

// A tie keeps the older run. With no best yet, even a score of 0 is stored, provided there are
// steps and a real environment.
void GhostRunner::Save() {
    const int score = PlayerController::instance ? PlayerController::instance->score() : 0;
    if (xs_.empty() || environment_ == Environments::NONE) return;
    if (hasBest_ && score <= bestScore_) return;
    GhostRecording r;
    r.course = course_;
    r.model = model_;
    r.distance = score;
    r.xs = xs_;
    r.ys = ys_;
    r.toggles = toggles_;
    StoredKeys::WriteString(StoredKeys::GhostRun(environment_), r.Encode());
    // Only the score to beat moves on; best_ stays, so after a continue the ghost goes on along
    // the run it began with. With a best of 120, an end at 150 saves, and a continue to 180 saves
    // the longer recording over it.
    hasBest_ = true;
    bestScore_ = score;
}

void GhostRunner::EndRun() {
    RecordStep();  // where the last frame of the run left the animal (once per step)
    running_ = false;
    Show(false);
    Save();
    best_.reset();
}

void GhostRunner::FixedUpdate() {
    const GameStates state = GameController::currentState;
    if (state == GameStates::PLAYING && !running_) BeginRun();
    if (!running_) return;
    if (state == GameStates::EOR) {
        // The round waits on its end screen; a continue may take the run on, so it is kept open.
        if (!savedAtEnd_) {
            // Suppose 500 steps were counted: this fills entry 500. If a continue follows,
            // RecordStep finds that entry present and skips it, and the recording goes on at 501.
            RecordStep();  // where the last frame of the run left the animal
            Save();
        }
        savedAtEnd_ = true;
        return;
    }
    // Cleared once the state is no longer EOR, so a second end after a continue saves again.
    savedAtEnd_ = false;
    if (state != GameStates::PLAYING) {
        EndRun();
        return;
    }
    RecordStep();
    // Counted after recording, so entry n is the position before step n ran, and after n steps
    // LateUpdate reads entry n.
    ++step_;
}

void GhostRunner::RecordStep() {
    // Takes one position per step however often it is called, and nothing once the step limit is
    // reached.
    if (step_ >= kMaxSteps || xs_.size() > static_cast<size_t>(step_)) return;
    if (PlayerObject* body = RunningBody()) {
        const Vector3 p = body->transform()->position();
        xs_.push_back(GhostRecording::Quantize(p.x));
        ys_.push_back(GhostRecording::Quantize(p.y));
    }
    const bool down = Input::touchCount() > 0;
    // Only changes are stored. A touch held from step 10 to step 14 gives 10, 14, and as each run
    // starts with the touch counted as up, the first entry is a press.
    if (down != touchDown_) {
        touchDown_ = down;
        toggles_.push_back(step_);
    }
}

void GhostRunner::LateUpdate() {
    // The ghost stands where the recorded animal stood after as many steps as this run has had.
    const bool show = running_ && best_ && Enabled() && GameController::currentState == GameStates::PLAYING &&
                      best_->steps() > 0 && static_cast<size_t>(step_) < best_->steps();
    // Decided anew each frame, so the ghost vanishes when its recording runs out, when the round
    // leaves PLAYING or when the setting is off.
    Show(show);
    if (!show) return;
    const Vector2 at = best_->At(static_cast<size_t>(step_));
    GameObject* g = ghost_.get();
    const Vector3 now = g->transform()->position();
    g->transform()->SetPosition({at.x, at.y, now.z});
}

}  // namespace tw
