/*
 * Answers a query for a display field by key name across nine field kinds. Each kind is reduced to
 * a Kind row of plain function pointers, made by instantiating FindIn for its class. Lookup walks
 * the rows in table order, lets each resolve the key against its own key enum, and turns one match
 * into a JSON answer. The values stay in the field classes' own tables; nothing is cached here,
 * and ClearAll empties those tables through the same rows.
 */
#include "ui/field_query.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "ui/animation_field.h"
#include "ui/colour_field.h"
#include "ui/enable_switch.h"
#include "ui/float_field.h"
#include "ui/int_field.h"
#include "ui/slider_field.h"
#include "ui/text_field.h"
#include "ui/text_field_no_loc.h"
#include "ui/time_field.h"

namespace tw {

namespace {

nlohmann::ordered_json ToJson(int v) { return v; }
nlohmann::ordered_json ToJson(float v) { return v; }
nlohmann::ordered_json ToJson(bool v) { return v; }
nlohmann::ordered_json ToJson(const std::string& v) { return v; }
// The count is divided by 1000, so a count of 1500 becomes 1.5.
nlohmann::ordered_json ToJson(FieldTimeSpan v) { return static_cast<double>(v.count()) / 1000.0; }
nlohmann::ordered_json ToJson(LocIDs v) {
    // A value with no name in the table still gets an answer, as its number.
    if (const std::string* name = EnumInfoOf<LocIDs>().NameOf(static_cast<long long>(v))) return *name;
    return static_cast<int>(v);
}
nlohmann::ordered_json ToJson(const std::optional<Color>& v) {
    if (!v) return nullptr;
    // Clamps before scaling, and adds 0.5 so the cast rounds to nearest: 0.5 gives 127.5 + 0.5 =
    // 128, printed as 80.
    auto byte = [](float c) { return static_cast<int>(c < 0 ? 0 : c > 1 ? 255 : c * 255.0f + 0.5f); };
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X%02X", byte(v->r), byte(v->g), byte(v->b), byte(v->a));
    return std::string(hex);
}

struct Kind {
    const char* name;
    // Whether the kind has the key; if so, whether it was published, and the current value.
    bool (*find)(std::string_view key, bool& published, nlohmann::ordered_json& value);
    void (*clear)();
};

template <class Field>
bool FindIn(std::string_view key, bool& published, nlohmann::ordered_json& value) {
    long long raw = 0;
    if (!EnumInfoOf<typename Field::Key>().ValueOf(key, raw)) return false;
    // No event, or one not yet published to, still counts as a hit: the key exists, published is
    // false, and the value is a default or whatever currentValue holds.
    const auto* event = Field::FindUpdateEvent(static_cast<typename Field::Key>(raw));
    published = event && event->published;
    value = ToJson(event ? event->currentValue : typename Field::Value{});
    return true;
}

template <class Field>
Kind KindOf(const char* name) {
    return {name, &FindIn<Field>, [] { Field::ClearTables(); }};
}

const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        KindOf<IntField>("IntField"),       KindOf<FloatField>("FloatField"),
        KindOf<TextField>("TextField"),     KindOf<TextFieldNoLoc>("TextFieldNoLoc"),
        KindOf<TimeField>("TimeField"),     KindOf<SliderField>("SliderField"),
        KindOf<ColourField>("ColourField"), KindOf<AnimationField>("AnimationField"),
        KindOf<EnableSwitch>("EnableSwitch"),
    };
    return kinds;
}

}  // namespace

bool FieldQuery::Lookup(std::string_view key, std::string_view kind, nlohmann::ordered_json& answer,
                        std::string& error) {
    bool kindKnown = kind.empty();
    // Points into the static table, so it stays valid after the loop.
    const Kind* chosen = nullptr;
    bool chosenPublished = false;
    nlohmann::ordered_json chosenValue;
    for (const Kind& k : Kinds()) {
        if (!kind.empty() && kind != k.name) continue;
        kindKnown = true;
        bool published = false;
        nlohmann::ordered_json value;
        if (!k.find(key, published, value)) continue;
        // Keys shared by two kinds (the text keys): the one something was published to wins.
        if (!chosen || (published && !chosenPublished)) {
            // With both published, or neither, the first match in table order stays, so the order
            // of Kinds() matters.
            chosen = &k;
            chosenPublished = published;
            chosenValue = std::move(value);
        }
    }
    if (!kindKnown) {
        // The names are spelled out by hand, so a kind added to Kinds() has to be added here too.
        error = "field: no field kind '" + std::string(kind) +
                "' (IntField, FloatField, TextField, TextFieldNoLoc, TimeField, SliderField, ColourField, "
                "AnimationField, EnableSwitch)";
        return false;
    }
    if (!chosen) {
        error = "field: no bound display field key '" + std::string(key) + "'" +
                (kind.empty() ? std::string() : " of kind " + std::string(kind));
        return false;
    }
    answer["key"] = std::string(key);
    answer["kind"] = chosen->name;
    answer["value"] = std::move(chosenValue);
    answer["published"] = chosenPublished;
    return true;
}

void FieldQuery::ClearAll() {
    for (const Kind& k : Kinds()) k.clear();
}

}  // namespace tw
