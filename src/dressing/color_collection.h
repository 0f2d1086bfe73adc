#pragma once
// A small set of pure colours, with purple halfway between red and blue and orange halfway
// between red and yellow.
#include "platform/base/color.h"
#include "platform/scene/fields.h"

namespace tw {

struct ColorCollection {
    Color Red{1, 0, 0, 1};
    Color Yellow{1, 1, 0, 1};
    Color Green{0, 1, 0, 1};
    Color Blue{0, 0, 1, 1};
    Color Purple{0.5f, 0, 0.5f, 1};
    Color Orange{1, 0.5f, 0, 1};

    void Fields(FieldVisitor& v) {
        v("Red", Red);
        v("Yellow", Yellow);
        v("Green", Green);
        v("Blue", Blue);
        v("Purple", Purple);
        v("Orange", Orange);
    }
};

}  // namespace tw
