/*
 * Makes the sanctuary's components known to the component registry by name and adds a state
 * provider to the harness. The provider walks from the live manager to its habitats and their
 * animals and writes what it finds as JSON. It reads through the same getters the game uses and
 * changes nothing but the state object handed to it.
 */
#include "sanctuary/register_sanctuary.h"

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "sanctuary/advent_reward_mesh_spawner.h"
#include "sanctuary/base_camp.h"
#include "sanctuary/habitat.h"
#include "sanctuary/reward_mesh_spawner.h"
#include "sanctuary/sanctuary_camera_manager.h"
#include "sanctuary/sanctuary_manager.h"
#include "sanctuary/ui_main_menu.h"

namespace tw {

namespace {
void SanctuaryState(nlohmann::ordered_json& state) {
    const SanctuaryManager* s = SanctuaryManager::instance;
    // Without a live manager the "sanctuary" member is left out altogether, so a reader must
    // expect it to be absent.
    if (!s) return;
    nlohmann::ordered_json sanctuary;
    sanctuary["current"] = SanctuaryCameraManager::CurrentTargetIndex;
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Ref<Habitat>& h : s->habitats) {
        // An empty slot is skipped, so a position in this list can differ from the habitat's
        // index, and so from "current".
        if (!h) continue;
        nlohmann::ordered_json one;
        one["environment"] = std::string(StoredKeys::MemberName(h->environment));
        one["level"] = h->CurrentLevel();
        one["coins"] = h->CurrentCoins();
        one["incomeRate"] = h->CurrentIncomeRate;
        one["maxCoins"] = h->MaxCoins();
        one["capacity"] = h->CollectibleSpaceForAnimals();
        one["name"] = h->HabitatName();
        nlohmann::ordered_json animals = nlohmann::ordered_json::array();
        for (const Ref<GameObject>& a : h->currentCharacters)
            if (a) animals.push_back(a->name());
        one["animals"] = std::move(animals);
        list.push_back(std::move(one));
    }
    sanctuary["habitats"] = std::move(list);
    sanctuary["rescuing"] = s->Rescuing();
    sanctuary["zoom"] = SanctuaryCameraManager::TargetZoom;
    // Null when no animal is focused, so the member itself is there either way.
    sanctuary["focus"] = s->SnappingTransform ? nlohmann::ordered_json(s->SnappingTransform->name()) : nlohmann::ordered_json();
    state["sanctuary"] = std::move(sanctuary);
}
}  // namespace

void RegisterSanctuaryComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<SanctuaryManager>("SanctuaryManager");
    registry.Register<Habitat>("Habitat");
    registry.Register<SanctuaryCameraManager>("SanctuaryCameraManager");
    registry.Register<RewardMeshSpawner>("RewardMeshSpawner");
    registry.Register<AdventRewardMeshSpawner>("AdventRewardMeshSpawner");
    registry.Register<BaseCamp>("BaseCamp");
    registry.Register<UIMainMenu>("UIMainMenu");
    Harness::AddStateProvider("sanctuary", SanctuaryState);
}

}  // namespace tw
