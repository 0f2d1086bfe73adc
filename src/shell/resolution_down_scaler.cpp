/*
 * Picks the smaller drawing size and hands it to App. Start runs the arithmetic in Reduced, leaves
 * both the old and the new size in App, and asks for the switch only when the two differ.
 */
#include "shell/resolution_down_scaler.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/input/input.h"

namespace tw {

Resolution ResolutionDownScaler::Reduced(int screenWidth, int screenHeight) {
    // Keeps a zero width out of the division below; Start then sees an unchanged size and stops.
    if (screenWidth <= 0 || screenHeight <= 0) return {screenWidth, screenHeight};
    // 1080x1920 gives 810x1440; 800x1600 would give 600, so the floor makes it 720x1440. The
    // product is formed in 64 bits, so it cannot overflow int, and fractions are cut off.
    const int width = static_cast<int>(std::max(720.0, screenWidth * 0.75));
    const int height = static_cast<int>(static_cast<long long>(width) * screenHeight / screenWidth);
    return {width, height};
}

void ResolutionDownScaler::Start() {
    if (done || !Application::DownscaleWanted()) return;
    // Shared by every instance: a second pass starting from 810x1440 would shrink it again, to
    // 720x1280.
    done = true;
    App::OldRes = {Screen::width, Screen::height};
    App::NewRes = Reduced(Screen::width, Screen::height);
    if (App::NewRes.width == Screen::width && App::NewRes.height == Screen::height) {
        Debug::Log(fmt::format("Resolution reduction: {}x{} is as small as it goes", Screen::width, Screen::height));
        return;
    }
    App::SetNewRes();
}

}  // namespace tw
