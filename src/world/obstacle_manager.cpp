/*
 * Turns an obstacle kind into its template. Both lookups go through Resolve, which answers from a
 * cache of earlier finds or asks the loaded content by name; they differ only in whether a miss is
 * logged. Awake claims the class-wide instance that spawners use, and OnDestroy gives it up.
 */
#include "world/obstacle_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace tw {

void ObstacleManager::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("obstacles", obstacles);
}

void ObstacleManager::Awake() {
    if (instance && instance != this) {
        Debug::LogError("Trying to create multiple instances of ObstacleManager");
        gameObject()->scene()->Destroy(this);
        return;
    }
    instance = this;
}

void ObstacleManager::OnDestroy() {
    // A rejected duplicate is destroyed too; the check keeps it from clearing the first manager's
    // claim.
    if (instance == this) instance = nullptr;
}

GameObject* ObstacleManager::GetObstacle(int index) { return Resolve(index, true); }

GameObject* ObstacleManager::FindObstacle(Obstacles kind) { return Resolve(static_cast<int>(kind), false); }

GameObject* ObstacleManager::Resolve(int index, bool report) {
    if (index < 0) return nullptr;
    const auto slot = static_cast<size_t>(index);
    if (resolved_.size() < obstacles.size()) resolved_.resize(obstacles.size());
    // Sized past the catalogue when needed, so that a miss can index it: with 3 entries and index
    // 7 it grows to 8, while resolved_ stays at 3.
    if (reported_.size() <= slot) reported_.resize(std::max(obstacles.size(), slot + 1), false);
    if (slot < resolved_.size())
        if (GameObject* known = resolved_[slot].get()) return known;

    auto miss = [&](const std::string& why) -> GameObject* {
        // A silent miss leaves the flag unset, so a later GetObstacle still warns. Misses are not
        // cached: the lookup is repeated on the next call.
        if (report && !reported_[slot]) {
            reported_[slot] = true;
            Debug::LogWarning("ObstacleManager: no template for obstacle " + ObstacleName(static_cast<Obstacles>(index)) +
                              " (" + why + "); it is not placed");
        }
        return nullptr;
    };
    if (slot >= obstacles.size()) return miss("the obstacles list has no entry " + std::to_string(index));
    const std::string& name = obstacles[slot];
    if (name.empty() || name == "@") return miss("its entry is empty");
    Content* content = Content::Current();
    if (!content) return miss("no content is loaded");
    // Checking first keeps a missing template out of the content errors, which would fail a
    // scene being loaded at the same time.
    if (!content->HasTemplate(name)) return miss("no template named '" + name + "'");
    GameObject* tpl = content->Template(name);
    if (!tpl) return miss("'" + name + "' could not be built");
    resolved_[slot] = tpl;
    return tpl;
}

}  // namespace tw
