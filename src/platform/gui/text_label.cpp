#include "platform/gui/text_label.h"

namespace tw {

void Text::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v("text", text);
    v("language", language);
    v("font", font);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
    v("bold", bold);
}

void Outline::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
}

void Shadow::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
}

}  // namespace tw
