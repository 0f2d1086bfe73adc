#pragma once
// The rate-me popup's answers: "yes" or "no" (any letter case) ends the rate-me flow; every
// answer is sent as the engine event "rate_me_panel" with the word as it was given.
#include <string>

#include "platform/scene/component.h"

namespace tw {

class RateMeAnalytics : public Behaviour {
public:
    void SendAnalytics(std::string action) { Answer(action); }
    static void Answer(const std::string& action);
    // Whether this answer ends the rate-me flow.
    static bool FinishesFlow(const std::string& action);

    static void Methods(MethodTable& m);
};

}  // namespace tw
