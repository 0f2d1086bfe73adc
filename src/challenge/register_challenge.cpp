/*
 * Registers the challenge components and a harness provider that describes challenge mode as JSON.
 * The provider only reads: it takes the level from ChallengeModePrefab::inst, the screens from the
 * level-select map and the reward from the win cards, and changes none of them.
 */
#include "challenge/register_challenge.h"

#include <nlohmann/json.hpp>

#include "challenge/challenge_mode_level_select.h"
#include "challenge/challenge_mode_prefab.h"
#include "challenge/challenge_win_card.h"
#include "challenge/enter_challenge_level.h"
#include "challenge/open_challenge_mode.h"
#include "challenge/ui_challenge_score_updater.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
// The level being played (series, level, platforms passed of the total, won), the level-select
// screen on show with each button's state, and the win card when it shows.
void ChallengeState(nlohmann::ordered_json& state) {
    // An ordered_json keeps its keys in the order they are added, so the order of the assignments
    // below is the order in the output.
    nlohmann::ordered_json c;
    const ChallengeModePrefab* level = ChallengeModePrefab::inst;
    // With no level in play the fields are still present: the series is "none", the numbers are 0
    // and complete is false.
    c["series"] = level ? std::string(StoredKeys::MemberName(level->challengeType)) : std::string("none");
    c["level"] = level ? level->levelID : 0;
    c["passed"] = level ? level->platformsPassed : 0;
    c["total"] = level ? level->platformCount : 0;
    c["complete"] = level ? level->complete : false;
    // Stays null when no screen is on show, while the button list is then an empty array.
    nlohmann::ordered_json shown = nullptr;
    nlohmann::ordered_json buttons = nlohmann::ordered_json::array();
    for (auto& [type, screen] : ChallengeModeLevelSelect::challengeModeLevelSelectInstances) {
        GameObject* g = screen.get();
        // The active state in the hierarchy is what counts, so a screen under a hidden parent is
        // skipped too.
        if (!g || !g->activeInHierarchy()) continue;
        // If several screens are active at once, the last in series order gives the name, while
        // the buttons of all of them are collected.
        shown = std::string(StoredKeys::MemberName(type));
        for (EnterChallengeLevel* b : g->GetComponentsInChildren<EnterChallengeLevel>())
            buttons.push_back({{"level", b->LevelID()},
                               {"state", EnterChallengeLevel::StateName(b->shown)},
                               {"border", b->unlockedBorder && b->unlockedBorder->activeSelf()},
                               {"unlockPlays", b->unlockPlays}});
    }
    c["levelSelect"] = shown;
    c["buttons"] = std::move(buttons);
    nlohmann::ordered_json won = nullptr;
    // The array names the two playable series, leaving out none and size. A card counts only while
    // it is visible, and if both are, Cave's character is the one reported.
    for (challengeTypes t : {challengeTypes::FloorIsLava, challengeTypes::Cave})
        if (ChallengeWinCard* card = ChallengeWinCard::For(t); card && card->gameObject()->activeInHierarchy())
            won = card->shownCharacter;
    c["reward"] = won;
    state["challenge"] = std::move(c);
}
}  // namespace

void RegisterChallengeComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<ChallengeModePrefab>();
    registry.Register<EnterChallengeLevel>();
    registry.Register<ChallengeModeLevelSelect>();
    registry.Register<UIChallengeScoreUpdater>();
    registry.Register<ChallengeWinCard>();
    registry.Register<OpenChallengeMode>();
    Harness::AddStateProvider("challenge", ChallengeState);
}

}  // namespace tw
