#pragma once
// Ties a sanctuary animal's object to the catalogue entry it shows, so a tap on it can open
// that character's details.
#include "platform/scene/component.h"

namespace tw {

class SanctuarySkinLink : public Behaviour {
public:
    int skinIndex = -1;  // GameSkin::Index() of the character shown
    void Fields(FieldVisitor& v) override;
};

}  // namespace tw
