#pragma once
// The pair being played, shown as their current models with names and ages: the first character
// (the rescue body's) and the second (the runner's). Pressing one opens the carousel for it.
#include "platform/gui/text_label.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"

namespace tw {

class CharacterSelect_Current : public Behaviour {
public:
    static inline CharacterSelect_Current* inst = nullptr;

    Ref<GameObject> firstCharacterLocator, secondCharacterLocator;
    float charScale = 22.0f;
    Ref<Camera> mainCam, charSelectCam;  // switched while shown, when set
    Ref<Text> firstCharacterName, secondCharacterName, firstCharacterAge, secondCharacterAge;
    bool isQuitting = false;

    // Opens the carousel for the first character when `character` is 0, else for the second.
    void OpenCharacterSelect(int character);
    // Builds the two models and labels again.
    void Rebuild();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isQuitting = true; }
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
};

}  // namespace tw
