/*
 * Turns a request for a named emoji into a bubble over the animal and a stored record of the name.
 * Drawing requests end in Show, which looks the name up in the dictionary Start builds, pops the
 * bubble through CreateEmoji and saves a name new to the session, repeatable or not. CreateEmoji
 * reuses a pooled bubble or makes one, and the popup comes back through ReturnEmojiToStack after
 * its fade. Handlers share the collected set, but each has its own pool and follower.
 */
#include "emoji/emoji_handler.h"

#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/gui/rect_transform.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/sequence.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "ui/ui_follow_world_object.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
// The coroutine outlives the call that started it, so it owns its copy of the name and holds the
// handler by Ref, checked after the wait.
Sequence ClearFromQueueNextFrame(Ref<EmojiHandler> handler, std::string name) {
    co_await WaitNextFrame{};
    if (EmojiHandler* h = handler.get()) std::erase(h->EmojiQueue, name);
}
}  // namespace

void EmojiHandler::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("emojis", emojis);
    v("emojiBubblePrefab", emojiBubblePrefab);
    v("bubbleLayer", bubbleLayer);
    v("bubbleOffset", bubbleOffset);
    v("idleTime", idleTime);
    v("idleEmojis", idleEmojis);
    v("bubblesShown", bubblesShown);
}

void EmojiHandler::Methods(MethodTable& m) {
    m.Add("ShowEmoji", &EmojiHandler::ShowEmoji);
    m.Add("CreateEmoji", &EmojiHandler::CreateEmoji);
}

void EmojiHandler::Awake() {
    if (!EmojiRequestHook::instance) EmojiRequestHook::instance = this;
}

void EmojiHandler::Start() {
    emojiDictionary.clear();
    // When a name is listed twice, the later entry's picture wins.
    for (const Emoji& e : emojis) emojiDictionary[e.name] = e.emojiSprite;
    // Adds a random extra of up to the set time, so 20 seconds becomes something between 20 and
    // 40.
    idleTime += Random::Range(0.0f, idleTime);
}

void EmojiHandler::Update() {
    currentIdleTime += Time::deltaTime;
    if (Input::touchCount() > 0) currentIdleTime = 0.0f;  // the mouse acts as the first touch
}

// A hidden animal shows no bubble.
void EmojiHandler::OnDisable() {
    if (EmojiPopup* p = activeEmoji.get()) {
        // Cleared before the bubble goes back, so a timed fade still pending finds it inactive and
        // does nothing.
        p->active = false;
        ReturnEmojiToStack(p->gameObject());
    }
    if (GameObject* f = follower_.get()) f->SetActive(false);
}

void EmojiHandler::OnDestroy() {
    if (EmojiRequestHook::instance == this) EmojiRequestHook::instance = nullptr;
    // The follower stands under the bubble layer, not under the animal, so it has to be destroyed
    // separately.
    if (GameObject* f = follower_.get()) gameObject()->scene()->Destroy(f);
}

// Trailing separators are dropped first, then the text is cut at each "+": "Coin+MoneyBag+" gives
// Coin from index 0 and MoneyBag from index 5. Empty parts are skipped, repeated names are kept.
std::vector<std::string> EmojiHandler::StoredNames(std::string_view stored) {
    while (!stored.empty() && stored.back() == '+') stored.remove_suffix(1);
    std::vector<std::string> names;
    if (stored.empty()) return names;
    size_t at = 0;
    for (;;) {
        const size_t plus = stored.find('+', at);
        std::string_view part = stored.substr(at, plus == std::string_view::npos ? std::string_view::npos : plus - at);
        if (!part.empty()) names.emplace_back(part);
        if (plus == std::string_view::npos) break;
        at = plus + 1;
    }
    return names;
}

// The set gives sorted names without repeats, and an empty set gives an empty string. A name must
// not contain "+", or StoredNames would split it on reading.
std::string EmojiHandler::StoredForm(const std::set<std::string>& names) {
    std::string joined;
    for (const std::string& n : names) joined += n + "+";
    while (!joined.empty() && joined.back() == '+') joined.pop_back();
    return joined;
}

void EmojiHandler::SaveEmojis() {
    // The stored names are merged in before writing, because the set starts a session empty and
    // writing it alone would lose what was collected earlier.
    for (std::string& n : StoredNames(StoredKeys::ReadString(StoredKeys::EmojiUnlocked)))
        allCollectedEmoji.insert(std::move(n));
    StoredKeys::WriteString(StoredKeys::EmojiUnlocked, StoredForm(allCollectedEmoji));
    Prefs::Save();
}

void EmojiHandler::DrawEmojis(std::string name, EmojiHandler* other) { Show(name, other, false); }

void EmojiHandler::ShowEmoji(std::string name) { Show(name, nullptr, true); }

void EmojiHandler::DrawEmojisRepeatable(std::string name, EmojiHandler* other) { Show(name, other, true); }

void EmojiHandler::Show(const std::string& name, EmojiHandler* other, bool repeatable) {
    auto picture = emojiDictionary.find(name);
    if (picture == emojiDictionary.end()) {
        Debug::LogWarning("EmojiHandler on '" + gameObject()->name() + "': no emoji named '" + name + "'");
        return;
    }
    const bool known = allCollectedEmoji.count(name) ||
                       [&] {
                           for (const std::string& n : StoredNames(StoredKeys::ReadString(StoredKeys::EmojiUnlocked)))
                               if (n == name) return true;
                           return false;
                       }();
    if (!repeatable && known) return;
    CreateEmoji(picture->second);
    // The other animal gets this handler's picture, so it needs no entry of its own. An inactive
    // one is skipped, since CreateEmoji would switch its follower back on.
    if (other && other != this && other->gameObject()->activeInHierarchy()) other->CreateEmoji(picture->second);
    if (!allCollectedEmoji.count(name)) {
        allCollectedEmoji.insert(name);
        SaveEmojis();
    }
}

// Made on first use and then kept. OnDisable hides it, so a later call switches it on again;
// without the bubble layer the result is null.
GameObject* EmojiHandler::Follower() {
    if (GameObject* f = follower_.get()) {
        f->SetActive(true);
        return f;
    }
    GameObject* layer = gameObject()->scene()->Find(bubbleLayer);
    if (!layer) {
        Debug::LogWarning("EmojiHandler on '" + gameObject()->name() + "': no bubble layer '" + bubbleLayer + "'");
        return nullptr;
    }
    GameObject* f = gameObject()->scene()->CreateGameObject(gameObject()->name() + " emoji", layer->transform());
    auto* rect = f->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* follow = f->AddComponent<UiFollowWorldObject>();
    follow->offset = bubbleOffset;
    follow->Init(transform(), nullptr);
    follower_ = f;
    return f;
}

void EmojiHandler::CreateEmoji(const std::string& picture) {
    if (EmojiPopup* shown = activeEmoji.get()) shown->FadeOut();
    GameObject* holder = Follower();
    if (!holder) return;
    EmojiPopup* bubble = nullptr;
    // Pooled references can have gone dead, so entries are popped until a live one turns up or the
    // pool is empty.
    while (!emojiBubbles.empty() && !bubble) {
        bubble = emojiBubbles.back().get();
        emojiBubbles.pop_back();
    }
    if (!bubble) {
        Content* content = Content::Current();
        GameObject* tpl = content ? content->Template(emojiBubblePrefab) : nullptr;
        GameObject* made = tpl ? gameObject()->scene()->Instantiate(tpl, holder->transform()) : nullptr;
        bubble = made ? made->GetComponent<EmojiPopup>() : nullptr;
        if (!bubble) {
            Debug::LogWarning("EmojiHandler: the bubble template '" + emojiBubblePrefab + "' has no EmojiPopup");
            return;
        }
    }
    GameObject* g = bubble->gameObject();
    g->transform()->SetParent(holder->transform(), false);
    if (auto* rect = g->GetComponent<RectTransform>()) rect->SetAnchoredPosition({0.0f, 0.0f});
    g->transform()->SetAsLastSibling();
    g->SetActive(true);
    activeEmoji = bubble;
    ++bubblesShown;
    bubble->Init(picture, this);
}

void EmojiHandler::ReturnEmojiToStack(GameObject* bubble) {
    if (!bubble) return;
    auto* popup = bubble->GetComponent<EmojiPopup>();
    // An older bubble can finish its fade after a newer one has popped in, and must not clear the
    // newer one's reference.
    if (popup && activeEmoji.get() == popup) activeEmoji = nullptr;
    bubble->SetActive(false);
    if (popup) emojiBubbles.emplace_back(popup);
}

void EmojiHandler::DrawEmojiWhenAvailable(std::string name, EmojiHandler*) {
    StartCoroutine(ClearFromQueueNextFrame(Ref<EmojiHandler>(this), std::move(name)));
}

void EmojiHandler::DrawEmojiWhenAvailableRepeatable(std::string name, EmojiHandler*) {
    StartCoroutine(ClearFromQueueNextFrame(Ref<EmojiHandler>(this), std::move(name)));
}

// The hook's holder only passes the request on: the handler on the body does the work, and a body
// without one is ignored.
void EmojiHandler::DrawEmojis(GameObject* body, const std::string& emoji, GameObject* otherBody) {
    EmojiHandler* on = body ? body->GetComponent<EmojiHandler>() : nullptr;
    if (!on) return;
    EmojiHandler* other = otherBody ? otherBody->GetComponent<EmojiHandler>() : nullptr;
    on->DrawEmojisRepeatable(emoji, other);
}

}  // namespace tw
