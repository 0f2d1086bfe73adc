/*
 * Keeps one live roster that drives both bodies through PlayerBodyHook and holds the score, the
 * best score, the experience and the catalogue. Awake claims the static instance and arranges the
 * catalogue; Start then restores the stored characters, which needs those catalogue entries.
 * During play FixedUpdate pushes the grounded body along, UpdateScore turns its x position into
 * points, and KillBothPlayers ends the run until ResetPlayers readies the bodies. SaveScore clears
 * the round's counters, so it has to come after the death report that reads them. The chosen
 * characters and numCharacters are static and outlive the object.
 */
#include "core/player_controller.h"

#include "core/roster_progression_hooks.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/game_controller.h"
#include "core/play_time_tracker.h"
#include "core/roster_progression_hooks.h"
#include "core/round_hooks.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/prefs.h"
#include "progression/player_level_controller.h"
#include "progression/skin_catalogue.h"
#include "progression/skin_manager.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
// Stand in while no roster exists. They have static storage because the name getters below return
// references.
const std::string kDefaultNames[3] = {"Cub", "Teen", "Adult"};

// Gives the form GetSkinByName compares with: "Red Fox, Old" becomes "RedFoxOld".
std::string WithoutSpacesAndCommas(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != ',') out += c;
    return out;
}

// Ownership is kept by name, not by index, so it survives a reordered catalogue but not a renamed
// character.
bool Owned(const GameSkin& skin) {
    const auto& owned = SkinManager::unlockedCharacters;
    return std::find(owned.begin(), owned.end(), skin.name) != owned.end();
}
}  // namespace

void PlayerController::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("level1Name", level1Name);
    v("level2Name", level2Name);
    v("level3Name", level3Name);
    v("Players", Players);
    v("minInputTime", minInputTime);
    v("coyoteTime", coyoteTime);
    v("jumpBufferTime", jumpBufferTime);
    v("runSpeed", runSpeed);
    v("wallJumpCurve", wallJumpCurve);
    v("wallJumpTime", wallJumpTime);
    v("maxJumps", maxJumps);
    v("wallJumpHeightsPerAge", wallJumpHeightsPerAge);
    v("wallJumpEndForce", wallJumpEndForce);
    v("commonLevelAnimators", commonLevelAnimators);
}

// Three registered names lead to checked forms: "SetSkin", "SetGravityMod" and "SetTimeScale" run
// methods that return a MethodStatus and refuse bad input. C++ callers that use the plain setters
// skip those checks.
void PlayerController::Methods(MethodTable& m) {
    m.Add("KillBothPlayers", &PlayerController::KillBothPlayers);
    m.Add("ResetPlayers", &PlayerController::ResetPlayers);
    m.Add("SetSkin", &PlayerController::SetSkinByIndex);
    m.Add("SetScore", &PlayerController::SetScore);
    m.Add("UpdateScore", &PlayerController::UpdateScore);
    m.Add("SaveScore", &PlayerController::SaveScore);
    m.Add("UpdateEXP", &PlayerController::UpdateEXP);
    m.Add("GetCurrentExp", &PlayerController::GetCurrentExp);
    m.Add("NumCollectedChars", &PlayerController::NumCollectedChars);
    m.Add("AllCharactersUnlocked", &PlayerController::AllCharactersUnlocked);
    m.Add("RescueAd", &PlayerController::RescueAd);
    m.Add("Rescue", &PlayerController::Rescue);
    m.Add("SetGravityMod", &PlayerController::SetGravityModText);
    m.Add("SetTimeScale", &PlayerController::SetTimeScaleInRange);
    m.Add("DeletePrefs", &PlayerController::DeletePrefs);
    m.Add("ToggleSecondCharacter", &PlayerController::ToggleSecondCharacterAtRunner);
    m.Add("score", &PlayerController::score);
}

// Leaves instance alone, because Awake and OnDestroy look after it.
void PlayerController::ResetClassState() {
    RoarPlayed = false;
    currentSkin1 = currentSkin2 = 0;
    numCharacters = 1;
    RescuePause = false;
}

// The reference points into the live roster when there is one, so take a copy if the text must
// outlast it.
const std::string& PlayerController::Level1Name() { return instance ? instance->level1Name : kDefaultNames[0]; }
const std::string& PlayerController::Level2Name() { return instance ? instance->level2Name : kDefaultNames[1]; }
const std::string& PlayerController::Level3Name() { return instance ? instance->level3Name : kDefaultNames[2]; }
bool PlayerController::FirstPlay() { return StoredKeys::ReadFlag(StoredKeys::FirstPlay); }

// A second roster leaves before it changes anything, and Start, FixedUpdate and OnDestroy compare
// instance with this, so the extra object stays idle.
void PlayerController::Awake() {
    if (instance && instance != this) {
        Debug::LogWarning("A second PlayerController on '" + gameObject()->name() + "' is not used");
        return;
    }
    instance = this;
    // Room for any cause and its log line, so that a death does not allocate.
    lastKillReason.reserve(96);
    deathLine_.reserve(128);
    // The catalogue's growth and wall-climb rules read the roster's tuning while it lives.
    ProgressionHooks::Install(&RosterProgressionHooks::Shared());
    if (skinInfo.empty()) {
        std::vector<ContentError> errors;
        skinInfo = SkinCatalogue::Load(errors);
        // Required: a record left out would renumber every stored character index.
        Content* content = Content::Current();
        for (ContentError& e : errors) {
            if (content) content->Report(std::move(e));
            else Debug::LogError(e.ToString());
        }
    }
    // Runs for a catalogue that was already filled as well as for a loaded one, and before an
    // Index() is taken from it below.
    SkinCatalogue::Arrange(skinInfo);
    // Each initially unlocked skin overwrites the one before, so the last in catalogue order
    // becomes the first character. Start keeps that choice unless its index is 0.
    if (FirstPlay()) {
        for (const GameSkin& skin : skinInfo)
            if (skin.initiallyUnlocked) currentSkin1 = skin.Index();
    }
    // Cleared only after the test above; the other way round, the first launch would not pick its
    // starting character.
    StoredKeys::WriteFlag(StoredKeys::FirstPlay, false);
}

// Only the roster in charge takes the hooks down. The destruction of an idle second one must not
// cut off the live roster's tuning.
void PlayerController::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    ProgressionHooks::Install(nullptr);
}

void PlayerController::Start() {
    if (instance != this) return;
    Time::timeScale = 1.0f;
    Time::fixedDeltaTime = 0.02f;
    // Zero also means "not chosen yet", so it is replaced by the stored index. A real choice of
    // index 0 still comes back, since SetSkin stores each choice it makes.
    if (currentSkin1 == 0) currentSkin1 = StoredKeys::ReadInt(StoredKeys::LastCharacter1);
    if (currentSkin2 == 0) currentSkin2 = StoredKeys::ReadInt(StoredKeys::LastCharacter2);
    // Has to come before BuildLockedLists, which sorts the characters by what is owned at that
    // moment.
    for (const GameSkin& skin : skinInfo)
        if (skin.initiallyUnlocked) SkinManager::UnlockChar(skin);
    // The second call reads currentSkin2 after the first has set it: both slots start alike.
    SetSkin(false, currentSkin1);
    SetSkin(true, currentSkin2);
    coinsCollectedThisRound = foodCollectedThisRound = 0;
    BuildLockedLists();
    SetScore(0);
}

// Rebuilds all lists and counts from scratch, so it can run again without doubling entries. An
// owned character counts in both maps but enters no locked list: with five jungle characters and
// two of them owned, totalChars gives 5, unlockedChars gives 2 and jungleChars holds 3 indices.
void PlayerController::BuildLockedLists() {
    commons.clear(), uncommons.clear(), rares.clear(), epics.clear();
    savannahChars.clear(), jungleChars.clear(), arcticChars.clear();
    unlockedChars.clear(), totalChars.clear();
    for (const GameSkin& skin : skinInfo) {
        ++totalChars[skin.environmentFoundIn];
        if (Owned(skin)) {
            ++unlockedChars[skin.environmentFoundIn];
            continue;
        }
        switch (skin.rarity) {
            case RarityLevel::LEGENDARY: epics.push_back(skin.Index()); break;
            case RarityLevel::RARE: rares.push_back(skin.Index()); break;
            case RarityLevel::COMMON: commons.push_back(skin.Index()); break;
            default: break;
        }
        switch (skin.environmentFoundIn) {
            case Environments::SAVANNAH: savannahChars.push_back(skin.Index()); break;
            case Environments::JUNGLE: jungleChars.push_back(skin.Index()); break;
            case Environments::ARCTIC: arcticChars.push_back(skin.Index()); break;
            default: break;
        }
    }
}

// Only a grounded body is pushed here; in the air PlayerObject sets its own forward speed. At
// runSpeed 6 and a step of 0.02 s the body advances 0.12 units. If a jump starts in the same step,
// PlayerObject::CreateJumpCurve cancels this move.
void PlayerController::FixedUpdate() {
    if (instance != this || GameController::currentState != GameStates::PLAYING || RescuePause) return;
    PlayerBodyHook* body = PlayerBodyHook::CurrentBody();
    if (!body || !body->IsGrounded()) return;
    const Vector3 p = body->Position();
    body->MovePosition({p.x + runSpeed * Time::fixedDeltaTime, p.y});
}

// Players is filled by editor data and may be shorter than two entries, so a missing slot gives
// null and callers test for it.
GameObject* PlayerController::Body(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(Players.size())) return nullptr;
    return Players[static_cast<size_t>(slot)].get();
}

PlayerBodyHook* PlayerController::BodyHook(int slot) const { return PlayerBodyHook::On(Body(slot)); }

// Turns a stored index into a character, or null when the catalogue has no such entry. The pointer
// leads into skinInfo and dies when that vector is refilled or grows.
const GameSkin* PlayerController::SkinAt(int index) const {
    if (index < 0 || index >= static_cast<int>(skinInfo.size())) return nullptr;
    return &skinInfo[static_cast<size_t>(index)];
}

// Matches the name the body reports against the catalogue. With no body, or a name that is not
// listed, the main runner's chosen index decides.
const GameSkin* PlayerController::CurrentRunnerSkin() const {
    if (PlayerBodyHook* body = PlayerBodyHook::CurrentBody()) {
        const std::string name = body->CharacterName();
        for (const GameSkin& skin : skinInfo)
            if (skin.name == name) return &skin;
    }
    return SkinAt(currentSkin2);
}

// ---- score ------------------------------------------------------------------------------------

void PlayerController::SetScoreValue(int value) {
    if (auto* hud = HudHook::instance) hud->SetScore(value);
    m_score = value;
    // Only a value above the stored best counts, so equalling it changes nothing. The new best is
    // written at once and only the commit waits; highScoreBeaten then stays set until SaveScore
    // clears it.
    if (StoredKeys::ReadInt(StoredKeys::HighScore) < value) {
        StoredKeys::WriteInt(StoredKeys::HighScore, value);
        highScoreBeaten = true;
        highScoreUnsaved_ = true;
    }
    // Not a commit per frame while the best rises: the first new best of a stretch is saved at
    // once, then at most every few seconds; a score set back (a new round) saves what is left.
    const bool due = Time::unscaledTime - highScoreSavedAt_ >= kRisingHighScoreSaveSeconds;
    // UpdateScore comes here even while the score stands still, so a best left waiting is
    // committed once the interval is over. After a save at 12.0 s, bests from 12.1 to 16.9 wait,
    // and the first call from 17.0 on saves.
    if (highScoreUnsaved_ && (due || value == 0)) SaveHighScore();
}

// Stamped with unscaled time, so slow motion or a time scale of 0 does not stretch the interval
// between saves.
void PlayerController::SaveHighScore() {
    Prefs::Save();
    highScoreUnsaved_ = false;
    highScoreSavedAt_ = Time::unscaledTime;
}

// The way to bring a score down, since UpdateScore only raises it. Passing 0 also commits a best
// that is still waiting.
void PlayerController::SetScore(int value) {
    m_score = 0;
    SetScoreValue(value);
    if (auto* hud = HudHook::instance) hud->SetScore(m_score);
}

void PlayerController::UpdateScore() {
    PlayerBodyHook* body = PlayerBodyHook::CurrentBody();
    if (!body) return;
    // Whole units towards zero, in tenths: x = 12.9 scores 120, x = -0.5 scores 0.
    const int reached = static_cast<int>(std::trunc(body->Position().x)) * 10;
    // The furthest point counts: after x = 12.9 has given 120, falling back to x = 11.2 (110)
    // leaves 120.
    SetScoreValue(std::max(m_score, reached));
}

// Reports only a beaten best, and not while a challenge level is live. The limits are exclusive
// and add up: 1500 unlocks neither achievement, 1501 the first, 3001 both. The round's counters
// are cleared whatever was reported.
void PlayerController::SaveScore() {
    const bool challengeLive = ChallengeHook::instance && ChallengeHook::instance->LevelLive();
    if (!challengeLive && highScoreBeaten) {
        if (auto* a = AnalyticsHook::instance) {
            a->ReportScore(m_score);
            if (m_score > 1500) a->UnlockDistanceAchievement(1);
            if (m_score > 3000) a->UnlockDistanceAchievement(2);
        }
    }
    coinsCollectedThisRound = 0;
    foodCollectedThisRound = 0;
    highScoreBeaten = false;
    if (highScoreUnsaved_) SaveHighScore();
}

// ---- deaths and resets ------------------------------------------------------------------------

void PlayerController::KillBothPlayers(std::string_view reason) {
    // Composed in a kept buffer: the death frame should not allocate for its log line.
    deathLine_.assign("Death: ");
    deathLine_ += reason;
    Debug::Log(deathLine_);
    // The first cause of a round is kept if more deaths follow; ResetPlayers empties it for the
    // next round.
    if (lastKillReason.empty()) lastKillReason = reason;
    for (int slot : {kRescueBody, kMainRunner})
        if (PlayerBodyHook* body = BodyHook(slot)) body->Die(reason);
    // The death sounds belong to the body being played (PlayerObject::Die): heard once per death.
    Audio::Stop("Underwater_Loop");
    Audio::SetCategoryVolume("SFX", 1.0f);
    Audio::SetCategoryVolume("VO", 1.0f);
    if (auto* p = PanelsHook::instance) {
        p->SetPanelEnabled("HUD", false);
        p->SetPanelEnabled("EOR", true);
    }
    // The flag is read before it is cleared, as the end-of-round offer depends on it. Clearing it
    // also makes the main runner the live body again, because PlayerObject::Live asks the same
    // flag.
    auto* sanctuary = SanctuaryHook::instance;
    const bool rescuing = sanctuary && sanctuary->Rescuing();
    if (auto* eor = EndOfRoundHook::instance) eor->SetOfferRescueContinue(rescuing);
    if (sanctuary) sanctuary->SetRescuing(false);

    PlayerBodyHook* current = PlayerBodyHook::CurrentBody();
    std::string kit = "none";  // no kit active: the course was not laid
    if (auto* g = GroundSpawnerHook::instance) {
        // Without a current body the origin is used as the place to search from.
        std::string nearest = g->NearestActiveKitName(current ? current->Position() : Vector3{});
        if (!nearest.empty()) kit = nearest;
    }
    if (auto* a = AnalyticsHook::instance) {
        nlohmann::ordered_json params;
        params["name"] = current ? current->CharacterName() : "";
        params["habitat"] = std::string(StoredKeys::MemberName(GameController::CurrentEnvironment));
        params["characterlevel"] = current ? current->CharacterAge() : 0;
        params["coins_collected"] = coinsCollectedThisRound;
        params["exp_collected"] = foodCollectedThisRound;
        // Play time is kept in seconds and sent in minutes: 5400 becomes 90.
        params["time_played"] = PlayTimeTracker::GlobalPlayTime().count() / 60.0;
        params["kitname"] = kit;
        params["distance"] = m_score;
        params["cause_of_death"] = reason;
        a->Event("level_end", params);
    }
}

// PlayerObject::Reset calls back into SetScore(0), so the score starts afresh along with the
// bodies.
void PlayerController::ResetPlayers() {
    lastKillReason.clear();
    for (int slot : {kRescueBody, kMainRunner})
        if (PlayerBodyHook* body = BodyHook(slot)) body->Reset();
}

// True means the rescue body, false the main runner. The index is stored as given; a request from
// outside goes through SetSkinByIndex, which checks it first.
void PlayerController::SetSkin(bool firstCharacter, int skinID) {
    if (firstCharacter) {
        currentSkin1 = skinID;
        StoredKeys::WriteInt(StoredKeys::LastCharacter1, skinID);
        if (PlayerBodyHook* body = BodyHook(kRescueBody)) body->SwapSkin(skinID);
    } else {
        currentSkin2 = skinID;
        StoredKeys::WriteInt(StoredKeys::LastCharacter2, skinID);
        if (PlayerBodyHook* body = BodyHook(kMainRunner)) body->SwapSkin(skinID);
        // The experience follows the main runner only; changing the rescue body leaves it as it
        // was. The level at the end is worked out from currentExp and so has to come after this
        // read.
        if (const GameSkin* skin = SkinAt(skinID)) currentExp = StoredKeys::ReadInt(StoredKeys::PlayerEXP(skin->name));
    }
    Prefs::Save();
    currentLevel_ = PlayerLevelController::GetCurrentLevelFromExp(currentExp);
}

void PlayerController::UpdateEXP(bool updateSlider) {
    const int level = PlayerLevelController::GetCurrentLevelFromExp(currentExp);
    const int from = PlayerLevelController::GetExpRequiredForLevel(level);
    const int to = PlayerLevelController::GetExpRequiredForLevel(level + 1);
    const int before = currentExp;
    currentExp += m_score / 10;
    if (const GameSkin* skin = SkinAt(currentSkin1)) StoredKeys::WriteInt(StoredKeys::PlayerEXP(skin->name), currentExp);
    if (updateSlider && EndOfRoundHook::instance) {
        // A span of 1 avoids a division by zero when the next level asks for no more than this
        // one.
        const float span = to > from ? static_cast<float>(to - from) : 1.0f;
        EndOfRoundHook::instance->SetExperienceSlider(static_cast<float>(before - from) / span,
                                               static_cast<float>(currentExp - from) / span, 0.25f);
    }
}

// ---- catalogue --------------------------------------------------------------------------------

GameSkin* PlayerController::GetSkinByName(std::string_view name) {
    // Only the catalogue's side is stripped, so the caller passes the short form: "RedFox" finds
    // "Red Fox", while "Red Fox" finds nothing.
    for (GameSkin& skin : skinInfo)
        if (WithoutSpacesAndCommas(skin.name) == name) return &skin;
    return nullptr;
}

// Needs the exact name, spaces and commas included. The pointer leads into skinInfo.
GameSkin* PlayerController::GetSkinBySkinName(std::string_view name) {
    for (GameSkin& skin : skinInfo)
        if (skin.name == name) return &skin;
    return nullptr;
}

// Counted from the unlock list on each call, so it is current without rebuilding the locked lists.
int PlayerController::NumCollectedChars() const {
    return static_cast<int>(std::count_if(skinInfo.begin(), skinInfo.end(), Owned));
}

// An id that is in none of the lists is simply ignored.
void PlayerController::RemoveCharacterFromUnlockables(int id) {
    for (std::vector<int>* list : {&commons, &uncommons, &rares, &epics}) std::erase(*list, id);
}

// Also true before Start has filled the lists, so ask only after that.
bool PlayerController::AllCharactersUnlocked() const {
    return commons.empty() && uncommons.empty() && rares.empty() && epics.empty();
}

// Looks up with find, since an environment without an owned character has no entry; that reads as
// 0.
int PlayerController::GetUnlockedCharacters(Environments environment) const {
    auto it = unlockedChars.find(environment);
    return it == unlockedChars.end() ? 0 : it->second;
}

int PlayerController::GetTotalCharacters(Environments environment) const {
    auto it = totalChars.find(environment);
    return it == totalChars.end() ? 0 : it->second;
}

// ---- rescue body ------------------------------------------------------------------------------

void PlayerController::SpawnSecondCharacter(GameObject* parent) {
    if (!instance || !parent) return;
    GameObject* rescue = instance->Body(kRescueBody);
    PlayerBodyHook* body = PlayerBodyHook::On(rescue);
    if (!rescue) return;
    // Taken out of the simulation before it is attached, so that physics does not pull it away
    // from the parent that carries it.
    if (body) body->SetKinematic(true);
    rescue->transform()->SetParent(parent->transform(), false);
    rescue->transform()->SetPosition(parent->transform()->position());
    rescue->SetActive(true);
    if (body) body->SetTrail(true);
}

void PlayerController::SwitchCharacters() {
    if (!instance) return;
    PlayerBodyHook* current = PlayerBodyHook::CurrentBody();
    PlayerBodyHook* rescue = instance->BodyHook(kRescueBody);
    PlayerBodyHook* runner = instance->BodyHook(kMainRunner);
    if (!current) return;
    PlayerBodyHook* other = current == rescue ? runner : rescue;
    current->SetKinematic(true);
    if (other) {
        // SpawnSecondCharacter may have attached this body to a carrier. It is let go with its
        // world position kept, so it starts running from where it is seen.
        if (GameObject* o = other->Object()) o->transform()->SetParent(nullptr, true);
        other->SetKinematic(false);
        // SetMyTurn does nothing unless numCharacters is 2, so the count is raised just for the
        // call and put back for a run with one body.
        numCharacters = 2;
        other->SetMyTurn();
        numCharacters = 1;
    }
    if (const GameSkin* skin = instance->CurrentRunnerSkin()) skin->UpdateFoodDisplay();
}

void PlayerController::ToggleSecondCharacter(const Vector3* position) {
    if (!instance) return;
    // Flipped before SetMyTurn below, which reads it: switching on gives the main runner the turn,
    // switching off makes that call do nothing.
    numCharacters = numCharacters == 1 ? 2 : 1;
    GameObject* rescue = instance->Body(kRescueBody);
    PlayerBodyHook* runner = instance->BodyHook(kMainRunner);
    const bool on = numCharacters == 2;
    if (rescue) {
        // The given place wins, then the runner's position, then wherever the rescue body already
        // is.
        Vector3 at = position ? *position : (runner ? runner->Position() : rescue->transform()->position());
        rescue->transform()->SetPosition(at);
        rescue->SetActive(on);
    }
    if (runner) runner->SetMyTurn();
    if (PlayerBodyHook* r = PlayerBodyHook::On(rescue)) r->SetTrail(on);
}

void PlayerController::ShowUnlockedChar(const GameSkin& skin) {
    if (auto* s = SanctuaryHook::instance) s->ShowReward(skin.Index(), skin.CurrentModel(), skin.name);
}

void PlayerController::RescueAd() {
    if (auto* p = PopupHook::instance) p->CloseOpen();
    // The reward may arrive after this roster is gone, so the callback asks instance again instead
    // of holding on to this.
    if (auto* ads = AdsHook::instance) ads->ShowRewarded("Rescue", [] { if (instance) instance->Rescue(); }, [] {});
}

// The name comes from the runner's body, or from the chosen index when there is no body. The popup
// is queued even if the character was owned already; the locked lists change only when UnlockChar
// returns true.
void PlayerController::Rescue() {
    PlayerBodyHook* runner = BodyHook(kMainRunner);
    const std::string name = runner ? runner->CharacterName() : (SkinAt(currentSkin2) ? SkinAt(currentSkin2)->name : "");
    if (auto* p = PopupHook::instance) p->Queue("Pop_RescuedAmount", "Pop_RescuedAmount", "Confirm_Okay", name);
    if (GameSkin* skin = GetSkinBySkinName(name)) {
        if (SkinManager::UnlockChar(*skin)) RemoveCharacterFromUnlockables(skin->Index());
    }
    if (auto* a = AnalyticsHook::instance) a->Event("AdSource:RetryRescue", nlohmann::ordered_json::object());
}

// ---- debug console ----------------------------------------------------------------------------

void PlayerController::SetGravityMod(float gravityMod) {
    // The loop below changes the bodies at once, whereas PlayerObject::Start and Reset take their
    // gravity from PlayerVars::bodyTuning.
    if (PlayerBodyHook::SetGravityModifier) PlayerBodyHook::SetGravityModifier(gravityMod);
    for (int slot : {kRescueBody, kMainRunner})
        if (PlayerBodyHook* body = BodyHook(slot)) body->SetGravityScale(gravityMod);
}

MethodStatus PlayerController::SetGravityModText(std::string gravityMod) {
    float value = 0.0f;
    // The whole text must be one finite number: "1.5x" stops early, an empty text does not parse,
    // and "inf" parses but is turned down. Nothing is changed on failure.
    auto [end, ec] = std::from_chars(gravityMod.data(), gravityMod.data() + gravityMod.size(), value);
    if (ec != std::errc() || end != gravityMod.data() + gravityMod.size() || !std::isfinite(value))
        return MethodStatus::Failed("'" + gravityMod + "' is not a number");
    SetGravityMod(value);
    return {};
}

void PlayerController::SetTimeScale(float scale) { Time::timeScale = scale; }

MethodStatus PlayerController::SetTimeScaleInRange(float scale) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(scale >= 0.0f && scale <= 100.0f))
        return MethodStatus::Failed("the time scale is from 0 to 100, not " + std::to_string(scale));
    SetTimeScale(scale);
    return {};
}

MethodStatus PlayerController::SetSkinByIndex(bool firstCharacter, int skinID) {
    // Tested before SetSkin, because SetSkin would store the index.
    if (!SkinAt(skinID))
        return MethodStatus::Failed("no character at index " + std::to_string(skinID) + " (there are " +
                                    std::to_string(skinInfo.size()) + ")");
    SetSkin(firstCharacter, skinID);
    return {};
}

// Clears the store only; the values already in memory stay until ResetClassState or a new round
// sets them.
void PlayerController::DeletePrefs() {
    Prefs::DeleteAll();
    Prefs::Save();
}

}  // namespace tw
