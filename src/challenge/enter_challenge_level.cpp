/*
 * Compares a level's number with the stored progress of its series and sets the button's look,
 * animation and click listener from the result. Awake must find the level's controller first,
 * because refreshes take the number from it. OnEnable refreshes, so progress won in a level shows
 * when the screen comes back. A click starts the level from its template name and then hides the
 * select screens.
 */
#include "challenge/enter_challenge_level.h"

#include "challenge/challenge_mode_level_select.h"
#include "challenge/challenge_mode_prefab.h"
#include "core/game_controller.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/gui/event_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/sequence.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
// The Refs are taken by value so that they live in the coroutine across the wait. Each is resolved
// only afterwards, since the button or its animator may be gone by then.
Sequence PlayUnlockAfter(Ref<Animator> anim, Ref<EnterChallengeLevel> button) {
    co_await WaitRealSeconds{1.0f};
    if (EnterChallengeLevel* b = button.get()) ++b->unlockPlays;
    if (Animator* a = anim.get()) a->Play("Unlock");
}
}  // namespace

void EnterChallengeLevel::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("levelPrefab", levelPrefab);
    v("m_anim", m_anim);
    v("unlockedBorder", unlockedBorder);
    v("timer", timer);
    v("lockIcon", lockIcon);
    v("completedIcon", completedIcon);
    v("challengeType", challengeType);
    v("unlockPlays", unlockPlays);
}

void EnterChallengeLevel::Methods(MethodTable& m) {
    m.Add("EnterLevel", &EnterChallengeLevel::EnterLevel);
    m.Add("RefreshButtonStates", &EnterChallengeLevel::RefreshButtonStates);
    m.Add("LevelID", &EnterChallengeLevel::LevelID);
}

void EnterChallengeLevel::Init() {
    ShouldPlayUnlockAnim[challengeTypes::FloorIsLava] = false;
    ShouldPlayUnlockAnim[challengeTypes::Cave] = false;
}

void EnterChallengeLevel::Awake() {
    Content* content = Content::Current();
    // Only the template is looked up here, to read the level's data; no level is created until the
    // button is pressed.
    GameObject* level = content && !levelPrefab.empty() ? content->Template(levelPrefab) : nullptr;
    if (level) levelData = level->GetComponent<ChallengeModePrefab>();
    if (!levelData) Debug::LogError("Level button '" + gameObject()->name() + "': no challenge level '" + levelPrefab + "'");
}

void EnterChallengeLevel::OnEnable() { RefreshButtonStates(); }

// A tap on the level select is not a jump.
void EnterChallengeLevel::Update() {
    if (EventSystem::IsPointerOverGameObject()) GameController::InputConsumed = true;
}

// Gives 0 when Awake found no level for this button.
int EnterChallengeLevel::LevelID() const { return levelData ? levelData->levelID : 0; }

EnterChallengeLevel::State EnterChallengeLevel::StateFor(int progress, int level) {
    // With progress 3, level 3 is current, level 4 is locked and level 2 is completed.
    if (progress == level) return State::Current;
    return progress < level ? State::Locked : State::Completed;
}

const char* EnterChallengeLevel::StateName(State s) {
    switch (s) {
        case State::Current: return "current";
        case State::Locked: return "locked";
        case State::Completed: return "completed";
    }
    return "?";
}

Button* EnterChallengeLevel::OwnButton() const { return GetComponent<Button>(); }

void EnterChallengeLevel::Play(const char* state) {
    if (Animator* a = m_anim.get()) a->Play(state);
}

void EnterChallengeLevel::RefreshButtonStates() {
    Button* button = OwnButton();
    // Refreshes happen repeatedly on the same button. Without clearing first, each one would add
    // another listener and a single click would enter the level several times.
    if (button) button->onClick.RemoveAllListeners();
    if (GameObject* t = timer.get()) t->SetActive(false);
    const int level = LevelID();
    const int progress = StoredKeys::ReadInt(StoredKeys::ChallengeKey(challengeType));
    shown = StateFor(progress, level);
    Ref<EnterChallengeLevel> self(this);
    // The reference is resolved at the click, so a listener that outlives this component does
    // nothing.
    auto enter = [self] {
        if (EnterChallengeLevel* b = self.get()) b->EnterLevel();
    };
    switch (shown) {
        case State::Current:
            Play("Idle");
            if (button) button->onClick.AddListener(enter);
            break;
        case State::Locked:
            Play("Idle");
            break;
        case State::Completed: {
            const auto lastViewed = StoredKeys::ChallengeLastViewedKey(challengeType);
            // Only the level just before the current one can play the animation. With progress 4
            // and last viewed 3, level 3 plays it and 4 is stored as last viewed; at the next
            // refresh 4 no longer equals 3, so it shows "Unlocked_Idle".
            if (progress == level + 1 && StoredKeys::ReadInt(lastViewed, level) == level) {
                Play("Idle");
                ShouldPlayUnlockAnim[challengeType] = false;
                StartCoroutine(PlayUnlockAfter(m_anim, self));
                // Stored as soon as the animation is scheduled, not when it plays, so closing the
                // screen within that second does not bring it back next time.
                StoredKeys::WriteInt(lastViewed, progress);
                Prefs::Save();
            } else {
                Play("Unlocked_Idle");
            }
            if (button) button->onClick.AddListener(enter);
            break;
        }
    }
    if (GameObject* b = unlockedBorder.get()) b->SetActive(shown == State::Current);
    if (GameObject* l = lockIcon.get()) l->SetActive(shown == State::Locked);
    if (GameObject* c = completedIcon.get()) c->SetActive(shown == State::Completed);
    // A locked button gets no listener above and is made non-interactable here as well.
    if (button) button->interactable = shown != State::Locked;
}

void EnterChallengeLevel::EnterLevel() {
    Audio::Play("UI_Select");
    if (GameController* game = GameController::instance) game->StartChallengeLevel(levelPrefab);
    ChallengeModeLevelSelect::DisableAll();
}

}  // namespace tw
