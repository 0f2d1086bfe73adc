/*
 * Makes the shell's components known to the registry and opens the shell to the automation
 * harness. The "key" command passes a checked function key name on to the input layer, while two
 * state providers build JSON on request from what App, Framerate, Screen, NotchLayout and
 * LocalShare hold at that moment. Nothing is cached here, so each answer reflects the state when
 * it is asked for.
 */
#include "shell/register_shell.h"

#include "platform/automation/harness.h"
#include "platform/input/input.h"
#include "platform/scene/component_type.h"
#include "platform/services/local_share.h"
#include "shell/app.h"
#include "shell/debug_button.h"
#include "shell/framerate.h"
#include "shell/notch_layout.h"
#include "shell/resolution_down_scaler.h"
#include "shell/share_screen_button.h"
#include "shell/share_screen_set.h"

namespace tw {

namespace {
// Accepts F1 to F12 in one spelling each. "F10" gives n = 10 and passes; "F13" gives 13, "F0"
// gives 0, and "F01" is turned down for its leading zero.
bool IsKeyName(const std::string& name) {
    if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return false;
    int n = 0;
    for (size_t i = 1; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= 12 && name[1] != '0';
}
}  // namespace

void RegisterShellComponents() {
    auto& registry = ComponentRegistry::Get();
    registry.Register<App>();
    registry.Register<Framerate>();
    registry.Register<ResolutionDownScaler>();
    registry.Register<NotchLayout>();
    registry.Register<ShareScreenButton>();
    registry.Register<ShareScreenSet>();
    registry.Register<DebugButton>();

    // A keyboard key goes down at the next frame: {"cmd":"key","name":"F3"}.
    Harness::AddCommand("key", [](const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
        auto it = cmd.find("name");
        // The order matters: reading a string out of a JSON value of another type throws, so the
        // type is checked first.
        if (it == cmd.end() || !it->is_string() || !IsKeyName(it->get<std::string>())) {
            error = "\"name\" should be a function key, \"F1\" to \"F12\"";
            return false;
        }
        Input::PressKey(it->get<std::string>());
        answer["name"] = *it;
        return true;
    });
    Harness::AddStateProvider("shell", [](nlohmann::ordered_json& state) {
        nlohmann::ordered_json shell;
        // App::Inst and Framerate::Inst may be null, so these entries fall back to false, 0 or an
        // empty text.
        shell["overlay"] = App::Inst && App::Inst->showFPS;
        shell["fps"] = App::FPS;
        shell["logEntries"] = App::Inst ? App::Inst->Log().size() : 0;
        shell["frameRateLabel"] = Framerate::Inst ? Framerate::Inst->text() : "";
        shell["resolution"] = {Screen::width, Screen::height};
        shell["notched"] = NotchLayout::iPhoneX;
        state["shell"] = std::move(shell);
    });
    Harness::AddStateProvider("share", [](nlohmann::ordered_json& state) {
        // Starting from an explicit array makes an empty history come out as [] rather than null.
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& s : LocalShare::History()) list.push_back({{"path", s.path}, {"text", s.text}, {"mime", s.mimeType}});
        state["share"] = std::move(list);
    });
}

}  // namespace tw
