/*
 * Registers the emoji component types and reports their live state to the automation harness as
 * JSON. RegisterEmojiComponents hands EmojiState over as a callback, so the state is built from
 * the stored list and the scene at the moment it is asked for. Missing objects are left out or
 * written as null, and nothing in the game is changed by the report.
 */
#include "emoji/register_emoji.h"

#include <nlohmann/json.hpp>

#include "core/player_controller.h"
#include "emoji/emoji_handler.h"
#include "emoji/emoji_popup.h"
#include "emoji/emoji_trophy.h"
#include "emoji/emoji_trophy_info.h"
#include "emoji/emoji_trophy_panel.h"
#include "emoji/open_emoji_popup.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
// The stored collected list, each animal's bubble on screen (its picture, and whether it is still
// shown or fading), and the trophy panel's enabled trophies while it is open.
void EmojiState(nlohmann::ordered_json& state) {
    nlohmann::ordered_json e;
    e["collected"] = EmojiHandler::StoredNames(StoredKeys::ReadString(StoredKeys::EmojiUnlocked));
    nlohmann::ordered_json bubbles = nlohmann::ordered_json::array();
    if (const PlayerController* roster = PlayerController::instance)
        for (const Ref<GameObject>& body : roster->Players) {
            GameObject* g = body.get();
            EmojiHandler* h = g ? g->GetComponent<EmojiHandler>() : nullptr;
            // Bodies that are gone or carry no handler are skipped, so the array can be shorter
            // than the roster; match entries by "body", not by position.
            if (!h) continue;
            nlohmann::ordered_json b;
            b["body"] = g->name();
            b["shown"] = h->bubblesShown;
            EmojiPopup* p = h->activeEmoji.get();
            // Null here means that no bubble object exists, which differs from an empty picture
            // name.
            b["picture"] = p ? nlohmann::ordered_json(p->shownPicture) : nlohmann::ordered_json();
            b["active"] = p && p->active;
            bubbles.push_back(std::move(b));
        }
    e["bubbles"] = std::move(bubbles);
    // Stays null while the panel is missing, hidden or without its component; an open panel gives
    // an array, even if it is empty.
    nlohmann::ordered_json trophies = nullptr;
    if (GameObject* panel = GameObject::Find("EmojiUI/TrophyPanel"); panel && panel->activeInHierarchy())
        if (auto* p = panel->GetComponent<EmojiTrophyPanel>()) {
            trophies = nlohmann::ordered_json::array();
            for (const Ref<EmojiTrophy>& t : p->trophies)
                if (EmojiTrophy* trophy = t.get())
                    trophies.push_back({{"emoji", trophy->emojiName},
                                        {"enabled", trophy->button && trophy->button->interactable}});
        }
    e["trophies"] = std::move(trophies);
    state["emoji"] = std::move(e);
}
}  // namespace

void RegisterEmojiComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<EmojiHandler>();
    registry.Register<EmojiPopup>();
    registry.Register<EmojiTrophy>();
    registry.Register<EmojiTrophyInfo>();
    registry.Register<EmojiTrophyPanel>();
    registry.Register<OpenEmojiPopup>();
    Harness::AddStateProvider("emoji", EmojiState);
}

}  // namespace tw
