/*
 * Runs an offer of coins for a rewarded video, made by an animal in the world. Reset decides
 * whether the animal appears, from advert readiness and the stored time of its last appearance.
 * LookForTap turns a touch on it into Trigger, which queues the offer popup; confirming that leads
 * to AdWatchCallback and the video, and Paid or Skipped then hides the animal. coinsToAdd is the
 * amount shared by these steps, with its stored copy in RandomCoinVal.
 */
#include "endofround/jackpot_bonus.h"

#include <ctime>

#include "core/camera/camera_script.h"
#include "core/game_controller.h"
#include "core/player_controller.h"
#include "core/round_hooks.h"
#include "platform/audio/audio.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"
#include "platform/store/prefs.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"
#include "ui/panel_manager.h"
#include "ui/popup_message_base.h"
#include "util/stored_keys.h"

namespace tw {

namespace {

using PopupIDs = PopupWindowContainer::PopupIDs;

// Without a panel manager or its popup controller the message is dropped, and its callbacks with
// it.
void Queue(PopupInfo info) {
    if (PanelManager* manager = PanelManager::Instance)
        if (PopupMessageBase* popups = manager->popupController.get()) popups->PopupOrQueue(std::move(info));
}

Camera* WorldCamera() {
    if (CameraScript* script = CameraScript::instance)
        if (script->m_cam) return script->m_cam.get();
    return Camera::main();
}

}  // namespace

void JackpotBonus::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("tapped", tapped);
    v("timeBetweenJackpotGoats", timeBetweenJackpotGoats);
    v("coinText", coinText);
    v("parentObj", parentObj);
    v("anim", anim);
    v("coinsToAdd", coinsToAdd);
    v("timeSincePress", timeSincePress);
}

void JackpotBonus::Methods(MethodTable& m) {
    m.Add("Reset", &JackpotBonus::Reset);
    m.Add("Trigger", &JackpotBonus::Trigger);
    m.Add("AdWatchCallback", &JackpotBonus::AdWatchCallback);
}

// The offset is the one in force at that moment, daylight saving included. One hour ahead of UTC,
// a Unix time of 1000 becomes 4600.
int64_t JackpotBonus::ClockSeconds() {
    const int64_t now = Clock::UnixSeconds();
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    return now + local.tm_gmtoff;
}

bool JackpotBonus::InterstitialReady() { return AdsHook::instance && AdsHook::instance->InterstitialReady(); }

// An empty or reversed range gives its lower end: 30 and 30 yields 30, while 20 and 25 yields 20
// to 24.
int JackpotBonus::DrawCoins() {
    const RemoteSettingsHook* remote = RemoteSettingsHook::instance;
    const int min = remote ? remote->RewardedAdFreeCoinsMin() : RemoteSettingsHook::kRewardedAdFreeCoinsMin;
    const int max = remote ? remote->RewardedAdFreeCoinsMax() : RemoteSettingsHook::kRewardedAdFreeCoinsMax;
    return max > min ? Random::Range(min, max) : min;
}

void JackpotBonus::Awake() {
    // The animal it shows: set in content (a child, so this component keeps its early place in
    // the frame while the animal comes and goes), else its parent.
    Transform* parent = transform()->parent();
    if (!parentObj && parent) parentObj = parent->gameObject();
    if (instance && instance != this) {
        // A second animal takes itself out of the world, whole.
        gameObject()->scene()->Destroy(parentObj ? parentObj.get() : gameObject());
        // Returning before the claim leaves owner_ false, so this duplicate's OnDestroy does not
        // clear the first animal's instance.
        return;
    }
    instance = this;
    owner_ = true;
}

void JackpotBonus::OnDestroy() {
    if (owner_ && instance == this) instance = nullptr;
}

void JackpotBonus::Start() { Reset(); }

// Nothing in Update checks the wait, so a hidden animal comes back through another call of this
// method.
void JackpotBonus::Reset() {
    if (!InterstitialReady()) {
        if (parentObj) parentObj->SetActive(false);
        Debug::Log("[MEERKAT] - no incentivised ads available");
        return;
    }
    if (instance != this) return;
    const int64_t last = StoredKeys::ReadInt(StoredKeys::Goat);
    const int64_t now = ClockSeconds();
    if (last == 0) StoredKeys::WriteInt(StoredKeys::Goat, static_cast<int>(now));
    coinsToAdd = StoredKeys::ReadInt(StoredKeys::RandomCoinVal);
    // With a gap of 120, an animal last shown at 1000 stays hidden at 1119 and may return at 1120.
    // On a first visit last still holds the 0 that was read, so the difference is huge and the
    // wait passes.
    if (now - last < timeBetweenJackpotGoats) {
        if (parentObj) parentObj->SetActive(false);
        Debug::Log("[MEERKAT] - not enough time between jackpots");
        return;
    }
    if (parentObj) parentObj->SetActive(true);
    // Zero means no amount is waiting; anything else is left from an earlier unpaid offer and is
    // kept.
    if (coinsToAdd == 0) {
        coinsToAdd = DrawCoins();
        StoredKeys::WriteInt(StoredKeys::RandomCoinVal, coinsToAdd);
    }
    // The wait is counted from this appearance, not from the tap or the payout.
    StoredKeys::WriteInt(StoredKeys::Goat, static_cast<int>(now));
    Prefs::Save();
    if (anim && anim->gameObject()->activeInHierarchy()) anim->Play("Appear", 0, 0.0f);
    Debug::Log("[MEERKAT] - Meerkat all good!");
}

void JackpotBonus::FixedUpdate() { LookForTap(); }

void JackpotBonus::Update() {
    if (timeSincePress < 1.0f) timeSincePress += Time::deltaTime;
    LookForTap();
}

// Climbs from the object hit to the root, so a collider on a child of the animal counts as the
// animal. A null object or an unset parentObj gives false.
bool JackpotBonus::IsAnimal(const GameObject* object) const {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
        if (parentObj && t->gameObject() == parentObj.get()) return true;
    return false;
}

void JackpotBonus::LookForTap() {
    // Once a frame, at its first chance: before the run's own first tap is looked at.
    if (lookedFrame_ == Time::frameCount) return;
    // Stamped before the tests below, so a frame whose first look finds nothing is not looked at
    // again when Update follows FixedUpdate.
    lookedFrame_ = Time::frameCount;
    if (!Offered() || GameController::InputConsumed || Input::touchCount() < 1) return;
    const Touch touch = Input::GetTouch(0);
    // The touch must begin on the animal; a finger that slides onto it later does nothing.
    if (touch.phase != TouchPhase::Began || GameController::currentState != GameStates::SOR) return;
    // A tap on a button drawn in front of the animal belongs to the interface and must not open
    // the offer as well.
    if (EventSystem::IsPointerOverGameObject(touch.fingerId)) return;
    Camera* camera = WorldCamera();
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(touch.position.x, touch.position.y, 10.0f));
    // With a zero direction the cast goes nowhere: it tests the small circle of radius 0.1 around
    // the tap, and the mask leaves out colliders on other layers.
    const RaycastHit2D hit = Physics2D::CircleCast(Vector2(world.x, world.y), 0.1f, Vector2(0.0f, 0.0f), 0.5f,
                                                   LayerMask::GetMask({"Jackpot"}));
    if (hit && IsAnimal(hit.gameObject())) Trigger();
}

void JackpotBonus::Trigger() {
    // Drops a repeated press within a second while the animal is shown. The timer starts at 1, so
    // the first press passes.
    if (Offered() && timeSincePress < 1.0f) return;
    timeSincePress = 0.0f;
    PopupInfo offer(LocIDs::WATCH_AD, {}, LocIDs::JACKPOT_PROMPT, LocIDs::Confirm_Yes, PopupIDs::WatchAd,
                    {std::to_string(coinsToAdd)}, [this] { AdWatchCallback(); });
    offer.cancelLabelsID = LocIDs::NO_THANKS;  // the offer can be turned down
    // Declining leaves the animal and its amount as they are.
    offer.cancelCallback = [] {};
    Queue(std::move(offer));
    GameController::InputConsumed = true;
    tapped = true;
    Audio::Play("Ad_Goat");
    Audio::Play("UI_Select");
    if (anim && anim->gameObject()->activeInHierarchy()) anim->Play("Tap", 0, 0.0f);
}

// Readiness is tested at the moment of confirming, since Reset looked at interstitials and may
// have run long before. When no video is ready, the animal and the amount stay for another try.
void JackpotBonus::AdWatchCallback() {
    AdsHook* ads = AdsHook::instance;
    if (!ads || !ads->RewardedReady()) {
        Queue(PopupInfo(LocIDs::Pop_TryAgain, {}, LocIDs::Pop_TryAgain, LocIDs::Confirm_Okay, PopupIDs::Default));
        return;
    }
    ads->ShowRewarded(AdPlacement::Coins, [this] { Paid(); }, [this] { Skipped(); });
}

void JackpotBonus::Paid() {
    AnalyticsManager::SendGameAnalyticEvent("AdSource:FreeCoins");
    // Copied before the redraw below, so the coins credited and the popup's figure agree: an offer
    // of 40 adds 40 and reports 40, whatever is drawn next.
    const int paid = coinsToAdd;
    if (GameController* game = GameController::instance) game->SetCoinParam(game->CoinParam() + paid);
    Queue(PopupInfo(LocIDs::Reowww, {}, LocIDs::Pop_BonusCoinAmount, LocIDs::Confirm_Okay, PopupIDs::Default,
                    {std::to_string(paid)}));
    // The next offer's amount is drawn and stored at once, so Reset finds a new figure instead of
    // the one just paid.
    coinsToAdd = DrawCoins();
    StoredKeys::WriteInt(StoredKeys::RandomCoinVal, coinsToAdd);
    Prefs::Save();
    if (PlayerController::instance) PlayerController::instance->coinsCollectedThisRound = 0;
    // Paid out: the animal leaves until its time comes round again.
    if (parentObj) parentObj->SetActive(false);
}

// The amount is not redrawn, so the next appearance offers the same coins.
void JackpotBonus::Skipped() {
    Queue(PopupInfo(LocIDs::Skipped, {}, LocIDs::Pop_AdSkipped, LocIDs::Confirm_Okay, PopupIDs::Default));
    if (parentObj) parentObj->SetActive(false);
}

}  // namespace tw
