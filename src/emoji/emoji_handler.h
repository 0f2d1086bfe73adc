#pragma once
// The emoji bubbles of one player animal. Game events ask for an emoji by name (the first coin
// of a run, the fifteenth, the finish flag): the handler pops a bubble with its picture over the
// animal, fading out the one shown before, and adds the name to the collected list the trophy
// panel reads ("EmojiUnlocked"). The first live handler answers the course's requests
// (EmojiRequestHook) and hands each to the handler on the body it names.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "emoji/emoji.h"
#include "emoji/emoji_popup.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "world/obstacle_hooks.h"

namespace tw {

class EmojiHandler : public Behaviour, public EmojiRequestHook {
public:
    static inline std::set<std::string> allCollectedEmoji;

    // Editor data.
    std::vector<Emoji> emojis;
    std::string emojiBubblePrefab = "EmojiBubble";
    std::string bubbleLayer = "EmojiUI/Bubbles";  // the interface object the bubbles live under
    Vector3 bubbleOffset{0.0f, 150.0f, 0.0f};      // interface units above the animal's feet
    float idleTime = 20.0f;
    std::vector<std::string> idleEmojis;

    // Run-time state.
    std::map<std::string, std::string> emojiDictionary;
    float currentIdleTime = 0.0f;
    std::vector<std::string> EmojiQueue;
    std::vector<Ref<EmojiPopup>> emojiBubbles;  // the pool: hidden bubbles ready for reuse
    Ref<EmojiPopup> activeEmoji;
    int bubblesShown = 0;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Requests by name: the repeatable one shows every time, the other once per stored name.
    void DrawEmojis(std::string name, EmojiHandler* other);
    void DrawEmojisRepeatable(std::string name, EmojiHandler* other);
    void ShowEmoji(std::string name);  // a repeatable request by name, for content and the harness
    bool CanAddEmoji() const { return true; }
    void CreateEmoji(const std::string& picture);
    void ReturnEmojiToStack(GameObject* bubble);
    void DrawEmojiWhenAvailable(std::string name, EmojiHandler* other);
    void DrawEmojiWhenAvailableRepeatable(std::string name, EmojiHandler* other);

    // EmojiRequestHook: a request for the handler on `body`.
    void DrawEmojis(GameObject* body, const std::string& emoji, GameObject* otherBody) override;

    // Merges the collected names with the stored ones and stores them, once each.
    static void SaveEmojis();
    // The names of a stored list ("Coin+MoneyBag+", "", "Coin+Coin").
    static std::vector<std::string> StoredNames(std::string_view stored);
    // The stored form of a set of names: joined by "+", no trailing "+".
    static std::string StoredForm(const std::set<std::string>& names);
    // Back to a fresh session (a scene load, tests).
    static void ResetClassState() { allCollectedEmoji.clear(); }

private:
    void Show(const std::string& name, EmojiHandler* other, bool repeatable);
    GameObject* Follower();
    Ref<GameObject> follower_;  // the interface object that follows the animal
};

}  // namespace tw
