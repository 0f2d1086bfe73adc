/*
 * Shows a won character's model and spins it for as long as the display is enabled. The model and
 * name have to be set before enabling, because that is when the copy is built under a parent
 * object made once in Awake. Disabling destroys the copy and puts the name label back to its
 * placeholder, so the next enabling starts afresh. The select action hands the shared character id
 * to the roster and the character screens, then stores it.
 */
#include "sanctuary/reward_mesh_spawner.h"

#include "core/player_controller.h"
#include "platform/audio/audio.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "sanctuary/sanctuary_hooks.h"
#include "util/quill_utils.h"
#include "util/stored_keys.h"

namespace tw {

void RewardMeshSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("RotationSpeed", RotationSpeed);
    v("offset", offset);
    v("scale", scale);
    v("ScaleUpAnimTime", ScaleUpAnimTime);
    v("nameText", nameText);
    v("playerBoxMesh", playerBoxMesh);
    v("equipNowButton", equipNowButton);
    v("awesomeButton", awesomeButton);
    v("mesh", mesh);
    v("charName", charName);
    v("spawnRotation", spawnRotation);
}

void RewardMeshSpawner::Methods(MethodTable& m) {
    m.Add("SelectChar", &RewardMeshSpawner::SelectChar);
    m.Add("SetObjectsToSpawn", &RewardMeshSpawner::SetObjectsToSpawn);
}

void RewardMeshSpawner::Register() {
    Locator = transform()->position();
    if (!parentObject) {
        parentObject = Ref<GameObject>(gameObject()->scene()->CreateGameObject("Reward", transform()));
        parentObject->transform()->SetLocalPosition({});
    }
}

void RewardMeshSpawner::Awake() {
    // The first display to wake becomes the shared instance; a later one still registers itself
    // but does not take over, and owner_ keeps it from clearing the pointer when destroyed.
    if (!instance) {
        instance = this;
        owner_ = true;
    }
    Register();
}

void RewardMeshSpawner::OnDestroy() {
    if (owner_ && instance == this) instance = nullptr;
}

void RewardMeshSpawner::SetObjectsToSpawn(const std::string& model, const std::string& name) {
    mesh = model;
    charName = name;
}

void RewardMeshSpawner::SetAwesomeButtonFunc(std::vector<std::function<void()>> actions) {
    if (!awesomeButton) return;
    awesomeButton->onClick.RemoveAllListeners();
    // The list of calls is emptied as well as the listeners, so earlier actions do not pile up
    // with the new ones.
    awesomeButton->onClick.calls.clear();
    for (auto& a : actions) awesomeButton->onClick.AddListener(std::move(a));
}

void RewardMeshSpawner::OnEnable() {
    // With no model set nothing is built and no sound plays, so enabling an unprepared display has
    // no effect.
    if (mesh.empty() || !parentObject) return;
    if (playerBoxMesh && playerBoxMesh->hasController()) playerBoxMesh->Play("Open");
    GameObject* copy = gameObject()->scene()->CreateGameObject(charName.empty() ? "Model" : charName,
                                                               parentObject->transform());
    copy->AddComponent<ModelRenderer>()->model = mesh;
    copy->transform()->SetLocalPosition({offset * 0.5f, 0.0f, 0.0f});
    copy->transform()->SetLocalScale(Vector3::one());
    copy->transform()->SetLocalRotation(Quaternion::Euler(spawnRotation));
    meshInst = Ref<GameObject>(copy);
    // Done after the copy is attached, so that the new model gets the layer along with its parent.
    QuillUtils::SetLayerRecursive(parentObject.get(), "UI");
    Audio::Play("Bonus");
    Audio::Play("UI_Purchase");
    StartCoroutine(Spin());
}

Sequence RewardMeshSpawner::Spin() {
    float shown = 0.0f;
    for (;;) {
        shown += Time::unscaledDeltaTime;
        // The text is compared first, so the label is written once and not again on each later
        // frame.
        if (shown > kNameDelay && nameText && nameText->text != charName) nameText->text = charName;
        if (meshInst) {
            Transform* t = meshInst->transform();
            // Multiplying from the left turns the model about the world's up axis, whatever its
            // spawn rotation. Unscaled time keeps it turning while the game's time is stopped: 60
            // degrees per second over 0.02 s gives 1.2 degrees.
            t->SetRotation(Quaternion::AngleAxis(RotationSpeed * Time::unscaledDeltaTime, Vector3::up()) * t->rotation());
        }
        co_await WaitNextFrame{};
    }
}

void RewardMeshSpawner::OnDisable() {
    if (meshInst) gameObject()->scene()->Destroy(meshInst.get());
    meshInst = {};
    if (parentObject) {
        parentObject->transform()->SetLocalScale(Vector3::one());
        parentObject->transform()->SetLocalRotation(Quaternion::identity());
    }
    if (nameText) nameText->text = "???";
}

void RewardMeshSpawner::SelectChar() {
    if (PlayerController* roster = PlayerController::instance) roster->SetSkin(false, charId);
    if (CharacterScreensHook* screens = CharacterScreensHook::instance) screens->SelectSkin(charId, meshInst.get());
    StoredKeys::WriteInt(StoredKeys::LastCharacter, charId);
    Audio::Play("Select");
    Prefs::Save();
}


}  // namespace tw
