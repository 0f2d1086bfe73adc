#pragma once
// What the sanctuary calls in the character screens, which sit above it: the details panel for a
// tapped animal and the carousel. The character screens implement it and set `instance` while
// they live; while it is null the sanctuary skips the call.
namespace tw {

class GameObject;

class CharacterScreensHook {
public:
    virtual ~CharacterScreensHook() = default;
    // Shows the details of that catalogue character, with the sanctuary's model of it.
    virtual void SelectSkin(int skinIndex, GameObject* model) = 0;
    virtual void OpenCharacterSelect() = 0;
    static inline CharacterScreensHook* instance = nullptr;
};

}  // namespace tw
