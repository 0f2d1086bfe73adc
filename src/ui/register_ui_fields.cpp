/*
 * Makes the UI field, switch and scroll components known to the component registry by name, and
 * adds a "field" command to the automation harness. The command checks its JSON input and hands
 * the lookup to FieldQuery. Both happen in a single function, which has to run before anything
 * relies on those names or that command.
 */
#include "ui/register_ui_fields.h"

#include <string>

#include "platform/automation/harness.h"
#include "platform/scene/component_type.h"
#include "ui/animation_field.h"
#include "ui/change_value.h"
#include "ui/colour_field.h"
#include "ui/custom_slider.h"
#include "ui/enable_switch.h"
#include "ui/enable_switch_notifier.h"
#include "ui/field_query.h"
#include "ui/float_field.h"
#include "ui/int_field.h"
#include "ui/scoll_shrink_item.h"
#include "ui/scroll_end_snap.h"
#include "ui/scroll_shrink.h"
#include "ui/scroll_shrink_item.h"
#include "ui/shrink_scroll_edge_items.h"
#include "ui/slider_field.h"
#include "ui/text_field.h"
#include "ui/text_field_no_loc.h"
#include "ui/time_field.h"
#include "ui/ui_follow_world_object.h"
#include "ui/unspammable_button.h"

namespace tw {

void RegisterUiFieldComponents() {
    auto& registry = ComponentRegistry::Get();
    // Each type is registered under a string equal to its class name.
    registry.Register<IntField>("IntField");
    registry.Register<FloatField>("FloatField");
    registry.Register<TextField>("TextField");
    registry.Register<TextFieldNoLoc>("TextFieldNoLoc");
    registry.Register<TimeField>("TimeField");
    registry.Register<SliderField>("SliderField");
    registry.Register<ColourField>("ColourField");
    registry.Register<AnimationField>("AnimationField");
    registry.Register<EnableSwitch>("EnableSwitch");
    registry.Register<EnableSwitchNotifier>("EnableSwitchNotifier");
    registry.Register<ChangeValue>("ChangeValue");
    registry.Register<ScrollEndSnap>("ScrollEndSnap");
    registry.Register<ScrollShrink>("ScrollShrink");
    registry.Register<ScrollShrinkItem>("ScrollShrinkItem");
    registry.Register<ShrinkScrollEdgeItems>("ShrinkScrollEdgeItems");
    // ScollShrinkItem is a separate type from ScrollShrinkItem, with its own header, so each
    // spelling needs its own entry.
    registry.Register<ScollShrinkItem>("ScollShrinkItem");
    registry.Register<UiFollowWorldObject>("UiFollowWorldObject");
    registry.Register<UnspammableButton>("UnspammableButton");
    registry.Register<CustomSlider>("CustomSlider");

    Harness::AddCommand("field", [](const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer, std::string& error) {
        // The key is required and must be a string: both a missing key and {"key": 5} end here
        // with the error text set and false returned.
        auto key = cmd.find("key");
        if (key == cmd.end() || !key->is_string()) {
            error = "field needs \"key\": a bound display field key such as \"HighScore\"";
            return false;
        }
        std::string kind;
        // The kind is optional and stays empty when absent. One of the wrong type, such as {"key":
        // "HighScore", "kind": 3}, is refused and not ignored.
        if (auto k = cmd.find("kind"); k != cmd.end()) {
            if (!k->is_string()) {
                error = "field: \"kind\" should be a field kind name such as \"IntField\"";
                return false;
            }
            kind = k->get<std::string>();
        }
        // Lookup receives both the answer and the error to fill, and its result becomes the
        // command's own.
        return FieldQuery::Lookup(key->get<std::string>(), kind, answer, error);
    });
}

}  // namespace tw
