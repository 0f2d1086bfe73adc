#pragma once
// The root of a kit (a course segment). When the kit becomes active its obstacle spawners place
// their obstacles and its art switches to the environment; when it becomes inactive the
// obstacles go back to their pools and the trigger spawners are re-armed.
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"

namespace tw {

class GroundScorer;
class ObstacleSpawner;
class ObstacleTriggerSpawner;
class PlatformSwitcher;

class Kit : public Behaviour {
public:
    // Found on the root and its active descendants when the kit is created.
    std::vector<Ref<PlatformSwitcher>> platformSwitchers;
    std::vector<Ref<ObstacleSpawner>> obstacleSpawners;
    std::vector<Ref<ObstacleTriggerSpawner>> obstacleTriggerSpawners;
    // Its scored platforms, whose distance clean-up may have hidden them while the kit was out.
    std::vector<Ref<GroundScorer>> groundScorers;

    static void Methods(MethodTable& m);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies the round's current environment to every switcher of the kit.
    void SwitchPlatforms();

    // Sizes, ahead of play, the lists the kit's first showing would grow: its own lists, the
    // places its spawners and coin paths put their obstacles and coins, the coin paths' samples.
    // Changes nothing else; the ground spawner calls it for the copies it prepares.
    void Prepare();
};

}  // namespace tw
