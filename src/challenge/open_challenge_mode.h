#pragma once
// A button that opens a series' level select (the main menu's way into challenge mode; the
// screens live on their own canvas, out of reach of a click list in another template).
#include "challenge/challenge_types.h"
#include "platform/scene/component.h"

namespace tw {

class OpenChallengeMode : public Behaviour {
public:
    challengeTypes challengeType = challengeTypes::FloorIsLava;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Open();
};

}  // namespace tw
