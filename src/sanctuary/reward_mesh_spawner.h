#pragma once
// The reward display: a newly won character as a spinning model under its box, its name shown
// after a moment (the box opens first). Challenge series each have their own
// (AdventRewardMeshSpawner).
#include <string>

#include "platform/anim/animator.h"
#include "platform/gui/button.h"
#include "platform/gui/text_label.h"
#include "platform/scene/component.h"
#include "platform/scene/ref.h"
#include "platform/scene/sequence.h"

namespace tw {

class RewardMeshSpawner : public Behaviour {
public:
    static inline RewardMeshSpawner* instance = nullptr;
    static inline int charId = -1;  // the character the end-of-round unlock shows
    static constexpr float kNameDelay = 2.25f;  // real seconds before the name shows

    // Editor data.
    float RotationSpeed = 60.0f;  // degrees per second
    float offset = 0.0f;
    float scale = 1.0f, ScaleUpAnimTime = 0.3f;
    Ref<Text> nameText;
    Ref<Animator> playerBoxMesh;
    Ref<Button> equipNowButton, awesomeButton;
    std::string mesh;  // the model to show
    std::string charName;
    Vector3 spawnRotation;

    // Runtime.
    Vector3 Locator;
    Ref<GameObject> meshInst, parentObject;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetObjectsToSpawn(const std::string& model, const std::string& name);
    void SetAwesomeButtonFunc(std::vector<std::function<void()>> actions);
    void SetupEquipNowButton(int id, std::vector<std::function<void()>> actions) {}
    void SelectChar();

protected:
    void Register();

private:
    Sequence Spin();
    bool owner_ = false;
};

}  // namespace tw
