/*
 * Connects a published colour to whichever target fieldType names. OnEnable finds the target and
 * registers once; from then on UpdateField passes each published colour to Apply.
 */
#include "ui/colour_field.h"

#include "platform/gui/ui_image.h"
#include "platform/scene/game_object.h"

namespace tw {

void ColourField::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("key", type);  // "type" names the component in content
    v("fieldType", fieldType);
    v("fieldGraphic", fieldGraphic);
    v("fieldOutline", fieldOutline);
    v("fieldShadow", fieldShadow);
    v("fieldPfx", fieldPfx);
}

void ColourField::OnEnable() {
    // Becoming active again must not register a second time.
    if (registered_) return;
    // A target set in content is kept; the lookup on the same object only fills an empty one. For
    // outline, shadow and particle kinds fieldGraphic can stay null, and null is then what gets
    // registered.
    switch (fieldType) {
        case FieldType::Image:
            if (!fieldGraphic) fieldGraphic = GetComponent<UiImage>();
            break;
        case FieldType::Text:
            if (!fieldGraphic) fieldGraphic = GetComponent<Text>();
            break;
        case FieldType::TextOutline:
            if (!fieldOutline) fieldOutline = GetComponent<Outline>();
            break;
        case FieldType::TextShadow:
            if (!fieldShadow) fieldShadow = GetComponent<Shadow>();
            break;
        case FieldType::Pfx:
            if (!fieldPfx) fieldPfx = GetComponent<ParticleSystem>();
            break;
        default:
            return;  // a kind this field does not know never registers
    }
    RegisterDisplayField(this, fieldGraphic.get(), type);
}

// Does not look at fieldType: a TextOutline field that also has fieldGraphic set colours both.
void ColourField::Apply(Color colour) {
    if (Graphic* g = fieldGraphic.get()) g->color = colour;
    if (Outline* o = fieldOutline.get()) o->effectColor = colour;
    if (Shadow* s = fieldShadow.get()) s->effectColor = colour;
    if (ParticleSystem* p = fieldPfx.get()) p->startColor = MinMaxGradient(colour);
}

void ColourField::UpdateField(const std::optional<Color>& value) {
    // An empty optional is not the same as a transparent colour, which would be applied.
    if (value) Apply(*value);
}

void ColourField::HideField() {
    if (Graphic* g = fieldGraphic.get()) g->gameObject()->SetActive(true);
}

void ColourField::ShowField() {
    if (Graphic* g = fieldGraphic.get()) g->gameObject()->SetActive(false);
}

}  // namespace tw
