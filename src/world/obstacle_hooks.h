#pragma once
// What obstacle spawning and the pickups call in subsystems that live elsewhere: the sanctuary's
// pickup questions and rescue draw, and the animals' emoji bubbles.
// Each is a small interface with a class-wide `instance`, set by the subsystem when it exists;
// while it is null the call is skipped and the answer noted at each method is used, so the
// course runs on its own. (The rescue itself starts through SanctuaryHook, round_hooks.h.)
#include <string>

namespace tw {

class GameObject;
class Transform;

class PickupSanctuaryHook {
public:
    virtual ~PickupSanctuaryHook() = default;
    virtual bool ShouldSpawnCage() = 0;  // absent: false
    virtual bool ShouldSpawnFood() = 0;  // absent: false (the slot holds a coin)
    // Draws a locked character (or, without reroll, takes the one drawn before), dresses the
    // rescue body in it at the locator; the character's catalogue index, or -1 for none.
    // Absent: -1.
    virtual int SpawnRescueCharacter(Transform* locator, bool reroll) = 0;
    static inline PickupSanctuaryHook* instance = nullptr;
};

// Emoji requests by name, for the touching animal (and the other one's bubble, when given).
class EmojiRequestHook {
public:
    virtual ~EmojiRequestHook() = default;
    virtual void DrawEmojis(GameObject* body, const std::string& emoji, GameObject* otherBody) = 0;
    static inline EmojiRequestHook* instance = nullptr;
};

class PlayerObject;

// The player body that `touching` is or belongs to (its collider may sit on a child), or null.
PlayerObject* PlayerBodyOf(const GameObject* touching);

}  // namespace tw
