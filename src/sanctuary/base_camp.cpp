/*
 * Copies the stored high score and distance into two labels once, in Start, so later changes are
 * not shown; an unset label is skipped.
 */
#include "sanctuary/base_camp.h"

#include "util/stored_keys.h"

namespace tw {

void BaseCamp::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("scoreTextObject", scoreTextObject);
    v("distanceTextObject", distanceTextObject);
}

void BaseCamp::Start() {
    if (scoreTextObject) scoreTextObject->text = std::to_string(StoredKeys::ReadInt(StoredKeys::HighScore));
    if (distanceTextObject) distanceTextObject->text = std::to_string(StoredKeys::ReadInt(StoredKeys::Distance));
}

}  // namespace tw
