#pragma once
// A layer mask as content writes it: a list of layer names ("cullingMask": ["Default", "UI"]),
// or the word "Everything"/"Nothing" as the only element. Unknown names are content errors.
#include "platform/scene/fields.h"
#include "platform/scene/layers.h"

namespace tw {

void VisitLayerMask(FieldVisitor& v, const char* name, LayerMask& mask);

}  // namespace tw
