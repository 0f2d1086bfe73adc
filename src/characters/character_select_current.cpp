/*
 * Shows the two characters of the pair as models with name and age labels, and opens the carousel
 * for whichever is pressed. OnEnable swaps the cameras and calls Rebuild, which reads the pair's
 * indexes from PlayerController and replaces what stands under each locator. The models do not
 * follow later changes by themselves, so Rebuild has to run again after the pair or an age
 * changes. OnDisable swaps the cameras back.
 */
#include "characters/character_select_current.h"

#include <vector>

#include "characters/character_select.h"
#include "characters/open_character_select.h"
#include "core/player_controller.h"
#include "localisation/loc_manager.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/transform.h"
#include "ui/panel_manager.h"

namespace tw {

namespace {
// Each of the pair shows its own age.
const std::string& AgeName(int age) {
    // Age 0 and below take the first name, 1 the second, and 2 or more the third.
    return age <= 0 ? PlayerController::Level1Name() : age == 1 ? PlayerController::Level2Name()
                                                                 : PlayerController::Level3Name();
}
}  // namespace

void CharacterSelect_Current::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("firstCharacterLocator", firstCharacterLocator);
    v("secondCharacterLocator", secondCharacterLocator);
    v("charScale", charScale);
    v("mainCam", mainCam);
    v("charSelectCam", charSelectCam);
    v("firstCharacterName", firstCharacterName);
    v("secondCharacterName", secondCharacterName);
    v("firstCharacterAge", firstCharacterAge);
    v("secondCharacterAge", secondCharacterAge);
}

void CharacterSelect_Current::Methods(MethodTable& m) {
    m.Add("OpenCharacterSelect", &CharacterSelect_Current::OpenCharacterSelect);
    m.Add("Rebuild", &CharacterSelect_Current::Rebuild);
}

void CharacterSelect_Current::Awake() {
    if (!inst) inst = this;
}

void CharacterSelect_Current::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void CharacterSelect_Current::OpenCharacterSelect(int character) {
    if (PanelManager* panels = PanelManager::Instance; panels && panels->IsScreenEnabled(PanelID::CharacterSelect)) {
        // Already on the carousel: switch the character being edited.
        CharacterSelect::swappingFirstCharacter = character == 0;
        // The panel is already up, so the carousel is recentred directly rather than by opening
        // it.
        if (CharacterSelect::inst) CharacterSelect::inst->MoveToDefault();
        return;
    }
    OpenCharacterSelect::Open(character == 0);
}

void CharacterSelect_Current::OnEnable() {
    if (mainCam) mainCam->SetEnabled(false);
    if (charSelectCam) charSelectCam->SetEnabled(true);
    Rebuild();
}

void CharacterSelect_Current::OnDisable() {
    // When quitting, the cameras are left as they are.
    if (isQuitting) return;
    if (charSelectCam) charSelectCam->SetEnabled(false);
    if (mainCam) mainCam->SetEnabled(true);
}

void CharacterSelect_Current::Rebuild() {
    PlayerController* roster = PlayerController::instance;
    if (!roster) return;
    const int uiLayer = Layers::NameToLayer("UI");
    // The slots hold references to the members, so one loop body handles both characters.
    struct Slot {
        Ref<GameObject>& locator;
        int skin;
        Ref<Text>& name;
        Ref<Text>& age;
    } slots[] = {{firstCharacterLocator, PlayerController::currentSkin1, firstCharacterName, firstCharacterAge},
                 {secondCharacterLocator, PlayerController::currentSkin2, secondCharacterName, secondCharacterAge}};
    for (Slot& slot : slots) {
        const GameSkin* skin = roster->SkinAt(slot.skin);
        if (GameObject* locator = slot.locator.get()) {
            std::vector<GameObject*> old;
            // The children are copied out first, since destroying them while walking the list
            // could change it underneath the loop.
            for (Transform* child : locator->transform()->children()) old.push_back(child->gameObject());
            for (GameObject* g : old) gameObject()->scene()->Destroy(g);
            // An index with no skin leaves the locator empty and, below, the labels blank.
            if (skin) {
                GameObject* model = gameObject()->scene()->CreateGameObject(skin->name, locator->transform());
                auto* renderer = model->AddComponent<ModelRenderer>();
                renderer->model = skin->CurrentModel();
                model->transform()->SetLocalScale({charScale, charScale, charScale});
                // The same angles as the carousel's resting view.
                model->transform()->SetLocalRotation(Quaternion::Euler({8.0f, -32.0f, 0.0f}));
                if (uiLayer >= 0) model->SetLayer(uiLayer);
            }
        }
        // Without a LocManager the catalogue's own name is shown instead of the localised one.
        if (Text* name = slot.name.get())
            name->text = skin ? (LocManager::instance ? LocManager::instance->Get(skin->nameLoc) : skin->name) : "";
        if (Text* age = slot.age.get()) age->text = skin ? AgeName(skin->CurrentAge()) : "";
    }
}

}  // namespace tw
