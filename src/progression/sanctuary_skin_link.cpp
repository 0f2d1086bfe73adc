/*
 * Exposes the catalogue index as a named field, after the base class's own.
 */
#include "progression/sanctuary_skin_link.h"

namespace tw {

void SanctuarySkinLink::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("skinIndex", skinIndex);
}

}  // namespace tw
