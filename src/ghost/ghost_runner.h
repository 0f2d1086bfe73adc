#pragma once
// The ghost of the best run. It records every run of the round, a position per fixed step and
// the steps where the touch went down and up, keeps the best run per environment in the settings
// store, and in later runs of that environment shows a translucent copy of the recorded animal
// running the recorded course from the run's first step. The ghost is only a drawing: no body,
// no collider, no sound, so it touches nothing. A recording made on another course (the kits
// changed) is dropped with a warning, never replayed.
#include <cstdint>
#include <optional>
#include <vector>

#include "ghost/ghost_recording.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "progression/environments.h"

namespace tw {

class ModelRenderer;

class GhostRunner : public Behaviour {
public:
    static inline GhostRunner* instance = nullptr;
    // Runs longer than this (in fixed steps, ten minutes) keep their first ten minutes.
    static constexpr int kMaxSteps = 30000;

    // Editor data.
    float alpha = 0.4f;  // how much of the ghost shows

    // Stored "Ghosts" (on when absent). Switching off hides the ghost at once; recording goes on.
    static bool Enabled();
    static void SetEnabled(bool on);

    // What the harness shows.
    bool shown() const;
    Vector2 position() const;
    int recordedSteps() const { return static_cast<int>(xs_.size()); }

    // The fingerprint of the course the round runs on: the kits of every tier and the start piece
    // (their names and the names and nesting of what they hold), and the fixed step.
    static uint32_t CourseFingerprint();

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void ResetClassState();

private:
    void BeginRun();
    void EndRun();
    void RecordStep();  // where the animal is at the start of this step, once
    void Save();  // this run, when it beats the best one
    void LoadBest();
    void Show(bool on);

    static inline std::optional<bool> enabled_;

    bool running_ = false;
    Environments environment_ = Environments::NONE;
    uint32_t course_ = 0;
    int bestScore_ = 0;
    bool hasBest_ = false;
    bool savedAtEnd_ = false;
    bool touchDown_ = false;
    std::string model_;
    std::vector<int32_t> xs_, ys_, toggles_;  // this run, reserved once
    std::optional<GhostRecording> best_;      // the one shown in this run
    int step_ = 0;                            // fixed steps since the run began
    Ref<GameObject> ghost_;
    ModelRenderer* renderer_ = nullptr;
};

}  // namespace tw
