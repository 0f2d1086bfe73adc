/*
 * Registers the character screens' components by name and gives the harness two ways to look at
 * the game: a state provider that describes the carousel, and a command that finds a sanctuary
 * animal on the screen. Both read the live singletons each time they are called and keep nothing
 * between calls. Neither is available to the harness until RegisterCharactersComponents has run.
 */
#include "characters/register_characters.h"

#include "characters/character_select.h"
#include "characters/character_select_current.h"
#include "characters/open_character_select.h"
#include "characters/popup_buy_character.h"
#include "characters/popup_level_up.h"
#include "characters/popup_upgrade.h"
#include "characters/ui_character_details.h"
#include "characters/ui_reward.h"
#include "core/player_controller.h"
#include "platform/automation/harness.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "util/stored_keys.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/render/model_renderer.h"
#include "progression/skin_manager.h"
#include "sanctuary/habitat.h"
#include "sanctuary/sanctuary_manager.h"

namespace tw {

namespace {
// While the carousel is on screen: the centred character, whether it is owned, and whether it
// is the one being edited (the character of the pair the screen changes).
void CarouselState(nlohmann::ordered_json& state) {
    const CharacterSelect* carousel = CharacterSelect::inst;
    PlayerController* roster = PlayerController::instance;
    // A missing or hidden carousel adds no "carousel" key at all, so a script can tell "not on
    // screen" from an empty answer.
    if (!carousel || !roster || !carousel->gameObject()->activeInHierarchy()) return;
    const int index = carousel->CentredCharacter();
    const GameSkin* skin = roster->SkinAt(index);
    nlohmann::ordered_json c;
    c["index"] = index;
    // A default-constructed json is null, so an index without a skin gives a null name, and the
    // two flags below come out false.
    c["name"] = skin ? nlohmann::ordered_json(skin->name) : nlohmann::ordered_json();
    c["owned"] = skin && skin->IsUnlocked();
    c["equipped"] = skin && index == CharacterSelect::EditedCharacter();
    c["editing"] = CharacterSelect::swappingFirstCharacter ? "first" : "second";
    state["carousel"] = std::move(c);
}
// {"cmd":"animal","name":"Donny"}: where that animal of the sanctuary is on the screen (the
// middle of its model, in the pixels "tap" takes), so a script can tap it.
bool AnimalOnScreen(const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
    auto name = cmd.find("name");
    // The type is checked as well as the presence, because get<std::string>() further down would
    // fail on a number or an object.
    if (name == cmd.end() || !name->is_string()) {
        error = "animal needs \"name\": the name of an animal living in the sanctuary, such as \"Donny\"";
        return false;
    }
    const SanctuaryManager* sanctuary = SanctuaryManager::instance;
    // The camera can only be non-null when the sanctuary is, which is why the loop below uses
    // sanctuary without a check of its own.
    const Camera* camera = sanctuary ? sanctuary->sanctuaryCamera.get() : nullptr;
    if (!camera || !camera->isActiveAndEnabled()) {
        error = "animal: the sanctuary is not on screen";
        return false;
    }
    for (const Ref<Habitat>& habitat : sanctuary->habitats) {
        if (!habitat) continue;
        for (const Ref<GameObject>& animal : habitat->currentCharacters) {
            // The first active match in habitat order wins. An inactive animal is passed over, so
            // if no other bears the name the command ends in the error at the bottom.
            if (!animal || animal->name() != name->get<std::string>() || !animal->activeInHierarchy()) continue;
            const ModelRenderer* model = animal->GetComponentInChildren<ModelRenderer>();
            // Without a renderer there are no bounds to take the middle of, so the object's own
            // position is used.
            const Vector3 at = model ? model->bounds().center : animal->transform()->position();
            const Vector3 screen = camera->WorldToScreenPoint(at);
            answer["x"] = screen.x;
            answer["y"] = screen.y;
            // A point with z of 0 or less does not count as on screen. The far edges are excluded:
            // with a width of 1080, x = 0 counts and x = 1080 does not. An animal outside the view
            // is still a successful answer, with its coordinates and onScreen false.
            answer["onScreen"] = screen.z > 0 && screen.x >= 0 && screen.y >= 0 && screen.x < Screen::width &&
                                 screen.y < Screen::height;
            answer["habitat"] = std::string(StoredKeys::MemberName(habitat->environment));
            return true;
        }
    }
    error = "animal: no animal named \"" + name->get<std::string>() + "\" lives in the sanctuary";
    return false;
}
}  // namespace

void RegisterCharactersComponents() {
    auto& registry = ComponentRegistry::Get();
    // The names are plain strings, so renaming a class does not change the name it is registered
    // under.
    registry.Register<CharacterSelect>("CharacterSelect");
    registry.Register<CharacterSelect_Current>("CharacterSelect_Current");
    registry.Register<OpenCharacterSelect>("OpenCharacterSelect");
    registry.Register<UICharacterDetails>("UICharacterDetails");
    registry.Register<PopupLevelUp>("PopupLevelUp");
    registry.Register<PopupBuyCharacter>("PopupBuyCharacter");
    registry.Register<PopupUpgrade>("PopupUpgrade");
    registry.Register<UIReward>("UIReward");
    Harness::AddStateProvider("carousel", CarouselState);
    Harness::AddCommand("animal", AnimalOnScreen);
}

}  // namespace tw
