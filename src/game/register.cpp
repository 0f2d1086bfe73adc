#include "game/register.h"

#include "platform/gui/register_gui.h"
#include "util/register_util.h"

namespace tw {

void RegisterGameComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterGuiComponents();
    RegisterUtilComponents();
}

}  // namespace tw
