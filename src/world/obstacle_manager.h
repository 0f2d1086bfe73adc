#pragma once
// The catalogue of obstacle templates, indexed by Obstacles value. Entries name templates
// ("@Snake"); they are looked up when first placed, so a hazard whose template is not there yet
// only stops that hazard from appearing (one warning per kind), never the loading of the scene.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "world/obstacles.h"

namespace tw {

class ObstacleManager : public Behaviour {
public:
    static inline ObstacleManager* instance = nullptr;

    // Editor data: template names by Obstacles value; "" for none.
    std::vector<std::string> obstacles;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // The template for that kind, or null (empty entry, index out of range, no such template, or
    // no content loaded). The first miss of each kind is logged as a warning naming the kind.
    GameObject* GetObstacle(int index);
    GameObject* GetObstacle(Obstacles kind) { return GetObstacle(static_cast<int>(kind)); }
    // The same without reporting a miss, for filling pools ahead: the miss is still reported
    // once, when a spawner first asks for that kind.
    GameObject* FindObstacle(Obstacles kind);

private:
    GameObject* Resolve(int index, bool report);
    std::vector<Ref<GameObject>> resolved_;
    std::vector<bool> reported_;
};

}  // namespace tw
