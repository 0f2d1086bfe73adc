#pragma once
// The endless course: kits (prebuilt course segments) laid end to end along x ahead of the
// running body, drawn at random from difficulty tiers that switch on and off as the course grows.
// A tier switching on may open a transition (entry piece, its own kits, exit piece). Every placed
// piece runs a timed sequence that adds the next piece when the run nears its end and takes the
// piece away again once the run is well past it. Pieces are never destroyed during play: they go
// back to the idle pools and are reused.
//
// Course distances are compared in score units: ten times the world x.
#include <string>
#include <vector>

#include "core/round_hooks.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "util/recycle_list.h"
#include "world/platform_difficulty_container.h"

namespace tw {

// A label for platform shapes kept with the course's editor data; no game rule reads it.
enum class PlatformType : int {
    EXTRA_LARGE = 0, LARGE = 1, MEDIUM = 2, SMALL = 3, SLOPED = 4, FALLING = 5, TILTING = 6, LONG_SLOPED = 7,
    NUM_ELEMENTS = 8
};
TW_ENUM(PlatformType, EXTRA_LARGE, LARGE, MEDIUM, SMALL, SLOPED, FALLING, TILTING, LONG_SLOPED, NUM_ELEMENTS)

class GroundSpawner : public Behaviour, public GroundSpawnerHook {
public:
    // The spawner of the scene, set when its object is created.
    static inline GroundSpawner* Inst = nullptr;
    // Lets the obstacle spawners place a rescue cage.
    static inline bool CanSpawnCage = false;
    static inline Ref<GameObject> ftueKitInstance;
    static inline bool ftueKitSpawned = false;
    // Stored under "FtueLevelPlayed"; the tutorial run sets it when it completes.
    static bool FtueLevelPlayed();
    static void SetFtueLevelPlayed(bool played);

    // Run time: the registries of every instance made, per tier and per transition, and the
    // single entry and exit piece of each transition.
    std::vector<RecycleList> speedPlatformStack;
    std::vector<std::vector<RecycleList>> transitionPlatformStack;
    std::vector<std::vector<Ref<GameObject>>> toTransitions, fromTransitions;
    // The idle instances the next kit is drawn from.
    RecycleList activeSpeedPlatformStack;
    RecycleList activeTransitionStack;
    Ref<GameObject> defaultKit;
    Ref<GameObject> lastSpawned;

    // Editor data.
    std::vector<PlatformDifficultyContainer> kits;  // tiers in course order
    Ref<GameObject> startingPlatform;
    Ref<GameObject> ftueKit;
    Ref<GameObject> debugKit;  // when set: every kit is this one, tiers and transitions off
    int lastAddedKitIndex = 0;
    float platformLingeringDistance = 20.0f;  // world units past a piece's end before it goes
    float platformSpawnDistance = 0.0f;       // world units past a piece's end before the next comes
    int preSpawnedKits = 5;
    int transitionDifficulty = -1;
    int transitionType = -1;
    float transitionStart = 0.0f;  // score units
    bool initialised = false;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void OnDestroy() override;

    // GroundSpawnerHook.
    void Init() override;
    void Reset() override;
    void ClearPlatforms() override;
    std::string NearestActiveKitName(Vector3 position) const override;

    void SpawnGround();
    void CheckPlatformLevel();
    void SpawnPlatform(GameObject* piece);
    Vector2 getTopRightPos() const;

    // The pieces on the course (active), in course order.
    std::vector<GameObject*> ActivePieces() const;

    // Back to a fresh process (tests).
    static void ResetClassState();

private:
    void PrepareInstances();
    void PrewarmPools();
    float Score() const;
    bool Configured(bool logErrors) const;
    Sequence SpawnAndRecycle(Ref<GameObject> piece, float rightEnd, RecycleList* pool);
    Sequence SpawnAndHide(Ref<GameObject> piece, float rightEnd);
    GameObject* NewCopy(const GameObject* prefab);
};

}  // namespace tw
