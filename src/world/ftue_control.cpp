/*
 * Maps a trigger's enter and exit to one command each and carries that command out. Process is
 * static and keeps no state of its own: hints go to the HUD through FtueHudHook, completion goes
 * to the stored flags and then to analytics. Known commands return from inside the switch, so the
 * code after it deals with values outside the enum.
 */
#include "world/ftue_control.h"

#include <string>

#include "core/round_hooks.h"
#include "platform/base/log.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/game_object.h"
#include "platform/store/prefs.h"
#include "util/stored_keys.h"

namespace tw {

namespace {
bool IsPlayer(const Collider2D& other) { return other.gameObject()->layer() == Layers::NameToLayer("Player"); }
}  // namespace

void FTUEControl::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("onEnterCommand", onEnterCommand);
    v("onExitCommand", onExitCommand);
}

void FTUEControl::OnTriggerEnter2D(Collider2D& other) {
    if (IsPlayer(other)) Process(onEnterCommand);
}

void FTUEControl::OnTriggerExit2D(Collider2D& other) {
    if (IsPlayer(other)) Process(onExitCommand);
}

void FTUEControl::Process(FTUECommands command) {
    FtueHudHook* hud = FtueHudHook::instance;
    switch (command) {
        case FTUECommands::None:
            return;
        case FTUECommands::ShowSingleTap:
        case FTUECommands::ShowRapidTap:
        case FTUECommands::ShowText:
        case FTUECommands::ShowText02:
            // Without a HUD the hint is dropped, not queued for later.
            if (hud) hud->ShowFTUE(command);
            return;
        case FTUECommands::HideSingleTap:
        case FTUECommands::HideRapidTap:
        case FTUECommands::HideText:
        case FTUECommands::HideText02:
            if (hud) hud->HideFTUE();
            return;
        case FTUECommands::FTUECompleted:
            // GroundSpawner reads this flag: once it is set, a new course no longer starts with
            // the tutorial kit.
            StoredKeys::WriteFlag(StoredKeys::FtueLevelPlayed, true);
            StoredKeys::WriteFlag(StoredKeys::ShouldShowFTUEPanel2, true);
            Prefs::Save();  // the tutorial is not repeated after a crash
            if (AnalyticsHook* analytics = AnalyticsHook::instance)
                analytics->Event("Tutorial:Step2", nlohmann::ordered_json::object());
            return;
    }
    // A number with no enum name, such as 12, is logged as the number itself.
    const std::string* name = EnumInfoOf<FTUECommands>().NameOf(static_cast<long long>(command));
    Debug::LogError("Unhandled FTUE Command " + (name ? *name : std::to_string(static_cast<int>(command))));
}

}  // namespace tw
