/*
 * Fetches the Text beside this component once, at Awake.
 */
#include "localisation/ui_label_base.h"

namespace tw {

void UILabelBase::Awake() { textLabel = GetComponent<Text>(); }

}  // namespace tw
