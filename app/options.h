#pragma once
// The command line.
#include <cstdint>
#include <optional>
#include <string>

namespace tw {

struct Options {
    bool headless = false;
    std::string dataDir;      // empty: the default data folder
    std::string contentDir;   // the data/ folder holding content/ and the text tables
    std::string scene = "game";
    std::optional<uint64_t> seed;
    std::optional<int> frames;
    std::string script;       // a file, or "-" for standard input
    std::string lang;         // a language code overriding the device's (en, fr, ja, zh-Hant, pt-BR, ...)
    std::string screenshot;   // write the last frame here as PNG
    bool autoplay = false;    // the player bot plays
    std::string ads = "always";  // the advert network's fill and event order: always, never, flaky, late-reward
    std::string remoteSettings;  // a JSON file of remote settings; empty: none
    int windowWidth = 540;    // the window (and the headless frame) in pixels, portrait
    int windowHeight = 960;
    // Frame timing. Headless: each frame advances 1/fps s of game time (60 by default), varied
    // by up to frameJitter of itself when asked, as a real window's frames vary. In a window:
    // the frame rate the loop keeps to when the display does not pace it.
    double fps = 60.0;
    double frameJitter = 0.0;  // 0 to 0.9
    bool fpsGiven = false;     // --fps was given (the window then keeps to it rather than the game's target)
    bool downscale = false;    // slow machines: draw at a reduced resolution
};

// Why a screenshot cannot go to `path` (a name ending in .png, in a folder that exists), or
// nothing when it can.
std::string ScreenshotPathProblem(const std::string& path);

// Parses argv. Returns an exit status to leave with (0 after --help, 2 for bad arguments), or
// nothing to go on.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace tw
