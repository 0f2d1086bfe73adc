/*
 * Connects the player bot to content loading and to the harness. The registry entry lets content
 * create the bot by name, the command switches it, and the state provider reports on it. Command
 * and provider look up AutoPlayer::instance each time they run, so neither holds a pointer that
 * could outlive the bot.
 */
#include "core/autoplay/register_autoplay.h"

#include "core/autoplay/auto_player.h"
#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "platform/scene/scene.h"

namespace tw {

void RegisterAutoplayComponents() {
    ComponentRegistry::Get().Register<AutoPlayer>("AutoPlayer").disallowMultiple = true;

    Harness::AddCommand("autoplay", [](const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer,
                                       std::string& error) {
        auto on = cmd.find("on");
        // A missing key and a value that is not a JSON boolean, such as 1, fail alike, before
        // anything is switched.
        if (on == cmd.end() || !on->is_boolean()) {
            error = "autoplay needs \"on\": true or false";
            return false;
        }
        if (on->get<bool>()) {
            Scene* scene = Scene::Current();
            if (!scene) {
                error = "autoplay: no scene is loaded";
                return false;
            }
            AutoPlayer::SwitchOn(*scene);
        } else {
            AutoPlayer::SwitchOff();
        }
        // Read back from the bot, not copied from the request, so the answer shows what the switch
        // achieved.
        answer["on"] = AutoPlayer::instance && AutoPlayer::instance->isActiveAndEnabled();
        answer["presses"] = AutoPlayer::instance ? AutoPlayer::instance->presses() : 0;
        return true;
    });
    Harness::AddStateProvider("autoplay", [](nlohmann::ordered_json& state) {
        const AutoPlayer* bot = AutoPlayer::instance;
        if (!bot) return;
        nlohmann::ordered_json a;
        a["on"] = bot->isActiveAndEnabled();
        a["presses"] = bot->presses();
        a["decision"] = bot->lastDecision();
        state["autoplay"] = std::move(a);
    });
}

}  // namespace tw
