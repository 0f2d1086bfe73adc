#pragma once
// Puts a published colour on a graphic, a text's outline or shadow, or a particle system's start
// colour. No colour published yet: nothing changes.
#include <optional>

#include "platform/base/color.h"
#include "platform/gui/graphic.h"
#include "platform/gui/text_label.h"
#include "platform/render/particle_system.h"
#include "ui/ui_hookup.h"

namespace tw {

enum class ColourFieldDataField : int { Popup };
TW_ENUM(ColourFieldDataField, Popup)

class ColourField : public UiHookup<ColourFieldDataField, Graphic, std::optional<Color>> {
public:
    using DataField = ColourFieldDataField;
    enum class FieldType : int { Image = 0, Text = 1, TextOutline = 2, TextShadow = 3, Pfx = 4 };
    TW_ENUM_IN_CLASS(FieldType, Image, Text, TextOutline, TextShadow, Pfx)

    FieldType fieldType = FieldType::Image;
    Ref<Graphic> fieldGraphic;
    Ref<Outline> fieldOutline;
    Ref<Shadow> fieldShadow;
    Ref<ParticleSystem> fieldPfx;

    void OnEnable() override;
    void UpdateField(const std::optional<Color>& value) override;
    void HideField() override;
    void ShowField() override;
    void Fields(FieldVisitor& v) override;

    // Puts the colour on every target that exists.
    void Apply(Color colour);
};

}  // namespace tw
