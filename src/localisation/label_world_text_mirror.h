#pragma once
// Shows what a Text label says through a WorldText on the same object: the language preview
// scene draws its localised labels this way, whether or not the interface draws text itself.
#include "platform/scene/component.h"

namespace tw {

class LabelWorldTextMirror : public Behaviour {
public:
    float unitsPerFontSize = 0.01f;  // world size per interface font-size unit

    void LateUpdate() override;
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
