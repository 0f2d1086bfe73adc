/*
 * Copies a label's text, language, font and scaled size onto its WorldText at each late update, so
 * values set directly on the WorldText do not last.
 */
#include "localisation/label_world_text_mirror.h"

#include "platform/gui/text_label.h"
#include "platform/render/world_text.h"
#include "platform/scene/game_object.h"

namespace tw {

void LabelWorldTextMirror::LateUpdate() {
    Text* label = GetComponent<Text>();
    WorldText* world = GetComponent<WorldText>();
    if (!label || !world) return;
    world->text = label->text;
    world->language = label->language;
    world->font = label->font;
    // A fontSize of 40 at 0.01 gives 0.4.
    world->size = static_cast<float>(label->fontSize) * unitsPerFontSize;
}

void LabelWorldTextMirror::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("unitsPerFontSize", unitsPerFontSize);
}

}  // namespace tw
