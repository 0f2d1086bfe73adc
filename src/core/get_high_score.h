#pragma once
// A label that shows the stored high score whenever it becomes active. Needs a Text on its object.
#include "platform/scene/component.h"

namespace tw {

class GetHighScore : public Behaviour {
public:
    void OnEnable() override;
};

}  // namespace tw
