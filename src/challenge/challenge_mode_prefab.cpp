/*
 * Runs one challenge level from its creation to its win. Awake makes the newest controller the
 * current one through inst and destroys the one before it; OnEnable and Update then do nothing on
 * a controller that is not current. Update turns the runner's position into a count that never
 * falls during a round, and Win fills the count, gives the reward and stops the bodies. The stored
 * progress of the series holds the number of the level to win next, which is how a first win is
 * told from a replay.
 */
#include "challenge/challenge_mode_prefab.h"

#include <algorithm>

#include "challenge/challenge_win_card.h"
#include "challenge/enter_challenge_level.h"
#include "challenge/ui_challenge_score_updater.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "platform/base/log.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/store/prefs.h"
#include "progression/skin_manager.h"
#include "services/game_center_handler.h"
#include "util/stored_keys.h"
#include "world/obstacle_hooks.h"

namespace tw {

void ChallengeModePrefab::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("levelID", levelID);
    v("characterUnlock", characterUnlock);
    v("characterUnlockID", characterUnlockID);
    v("platformCount", platformCount);
    v("challengeType", challengeType);
    v("templateName", templateName);
    v("platformStarts", platformStarts);
    v("complete", complete);
    v("platformsPassed", platformsPassed);
}

void ChallengeModePrefab::Methods(MethodTable& m) {
    m.Add("Win", &ChallengeModePrefab::Win);
    m.Add("GetPlatformCount", &ChallengeModePrefab::GetPlatformCount);
}

int ChallengeModePrefab::PlatformsReached(const std::vector<float>& starts, float x) {
    // Counts all matching starts without relying on their order. With starts 0, 10 and 20, x = 12
    // gives 2, and x = 10 also gives 2 because a start exactly at x counts.
    return static_cast<int>(std::count_if(starts.begin(), starts.end(), [x](float s) { return s <= x; }));
}

int ChallengeModePrefab::AchievementsFor(challengeTypes type, int level) {
    if (type != challengeTypes::FloorIsLava) return 0;
    // Levels 1 to 4 give 0, levels 5 to 11 give 1, and levels from 12 up give 2, which stands for
    // both achievements.
    return level > 11 ? 2 : level > 4 ? 1 : 0;
}

void ChallengeModePrefab::Awake() {
    // A restart creates the new level while the old one still exists, so the old one is removed
    // here. inst moves on straight after, and the old controller's OnDestroy then leaves it alone.
    if (inst && inst != this) gameObject()->scene()->Destroy(inst->gameObject());
    inst = this;
    // Stays 0 if no skin in the roster has the name in characterUnlock.
    characterUnlockID = 0;
    if (const PlayerController* roster = PlayerController::instance) {
        for (const GameSkin& skin : roster->skinInfo)
            if (skin.name == characterUnlock) {
                characterUnlockID = skin.Index();
                break;
            }
        players.clear();
        for (const Ref<GameObject>& body : roster->Players) players.push_back(body);
    }
}

// Coming to life, and again each time the round restarts it (deactivated and re-activated).
void ChallengeModePrefab::OnEnable() {
    // A controller that has been replaced must not reset the game state or the score of the level
    // now in play.
    if (inst != this) return;
    StartRound();
}

void ChallengeModePrefab::StartRound() {
    GameController::currentState = GameStates::PLAYING;
    PlayerController::RescuePause = false;
    platformsPassed = 0;
    // No real count is -1, so the ShowCount below writes the label even though the count is 0.
    shownPassed_ = -1;
    if (UIChallengeScoreUpdater* score = UIChallengeScoreUpdater::inst) score->SetTotalPlatforms(platformCount);
    ShowCount();
}

void ChallengeModePrefab::OnDestroy() {
    // Win leaves the pause on, so a won level has to release it when it goes; otherwise the roster
    // would stay halted after the level.
    if (complete) PlayerController::RescuePause = false;
    if (inst == this) inst = nullptr;
}

void ChallengeModePrefab::Update() {
    if (inst != this) return;
    const PlayerController* roster = PlayerController::instance;
    PlayerBodyHook* runner = roster ? roster->BodyHook(PlayerController::kMainRunner) : nullptr;
    // A runner in the air does not count, so a platform is passed only once the runner stands at
    // or beyond its start.
    if (!runner || !runner->IsGrounded()) return;
    // Counted where the runner stands; the level's own origin is its first platform's place.
    const float x = runner->Position().x - transform()->position().x;
    // The inner min caps the count at platformCount, and the max keeps the best so far. With
    // starts 0, 10 and 20 and a count of 3, standing at 12 gives 2, and walking back to 4 still
    // leaves 2.
    platformsPassed = std::max(platformsPassed, std::min(platformCount, PlatformsReached(platformStarts, x)));
    ShowCount();
}

void ChallengeModePrefab::ShowCount() {
    // Update comes here while the runner is grounded, so the label is written only when the number
    // has changed.
    if (platformsPassed == shownPassed_) return;
    shownPassed_ = platformsPassed;
    if (UIChallengeScoreUpdater* score = UIChallengeScoreUpdater::inst) score->UpdateText(std::to_string(platformsPassed));
}

void ChallengeModePrefab::Win() {
    // A second call after a first win must not give the reward again.
    if (complete) return;
    platformsPassed = platformCount;
    ShowCount();
    // This comes before complete is set because a replay leaves the level inside this call, and
    // the check below then ends Win without freezing the bodies.
    GiveReward();
    if (inst != this) return;  // a replay: the level is gone already
    complete = true;
    // Both animals stop where they are, and stay (the roster runs and jumps no body while the
    // pause it keeps for handing over to a rescue holds).
    PlayerController::RescuePause = true;
    for (const Ref<GameObject>& body : players) {
        if (PlayerBodyHook* b = PlayerBodyHook::On(body.get())) b->SetKinematic(true);
        if (GameObject* g = body.get())
            if (auto* rb = g->GetComponent<Rigidbody2D>()) {
                // Velocities are cleared as well as the body being made kinematic, since a
                // kinematic body keeps moving at the velocity it has.
                rb->SetVelocity({});
                rb->SetAngularVelocity(0.0f);
            }
    }
    // The flag: confetti over the runner.
    if (EmojiRequestHook* emoji = EmojiRequestHook::instance)
        if (const PlayerController* roster = PlayerController::instance)
            emoji->DrawEmojis(roster->Body(PlayerController::kMainRunner), "Confetti", nullptr);
    // The second achievement comes with the first: winning level 12 unlocks both.
    const int achievements = AchievementsFor(challengeType, levelID);
    if (GameCenterHandler* games = GameCenterHandler::Inst) {
        if (achievements >= 1) games->UnlockAchievement(std::string(GameCenterHandler::kLavaLevel5));
        if (achievements >= 2) games->UnlockAchievement(std::string(GameCenterHandler::kLavaLevel12));
    }
}

void ChallengeModePrefab::GiveReward() {
    const int progress = StoredKeys::ReadInt(StoredKeys::ChallengeKey(challengeType));
    // With progress 5, winning level 3 ends here with no card, no skin and no change to the stored
    // progress; only level 5 goes on to the reward.
    if (progress != levelID) {
        // A completed level played again: nothing to award.
        if (GameController* game = GameController::instance) game->QuitChallengeMode(true);
        return;
    }
    const PlayerController* roster = PlayerController::instance;
    const GameSkin* skin = roster ? roster->SkinAt(characterUnlockID) : nullptr;
    if (skin) SkinManager::UnlockChar(*skin);
    if (ChallengeWinCard* card = ChallengeWinCard::For(challengeType)) {
        // Leaving the level waits for the card's button. The callback looks the game controller up
        // when it runs and captures nothing from this level.
        card->Show(skin ? skin->name : characterUnlock, characterUnlockID, [] {
            if (GameController* game = GameController::instance) game->QuitChallengeMode(true);
        });
    }
    SkinManager::SavePurchases();
    EnterChallengeLevel::ShouldShowOnReload = true;
    if (StoredKeys::ReadInt(StoredKeys::ChallengeKey(challengeType)) == levelID) {
        // Winning level 4 with progress 4 stores 5, which makes level 4 completed and level 5 the
        // current one on the select screen.
        StoredKeys::WriteInt(StoredKeys::ChallengeKey(challengeType), levelID + 1);
        EnterChallengeLevel::ShouldPlayUnlockAnim[challengeType] = true;
    }
    Prefs::Save();
}

}  // namespace tw
