#include "game/register.h"

namespace tw {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace tw
