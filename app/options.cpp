#include "options.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

namespace tw {

namespace {

// A number in [min, max]; NaN and infinities are refused too.
CLI::Validator Between(double min, double max, std::string what) {
    return CLI::Validator(
        [=](std::string& v) -> std::string {
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !std::isfinite(d) || d < min || d > max)
                return fmt::format("{} is a number from {} to {}, not '{}'", what, min, max, v);
            return {};
        },
        fmt::format("NUMBER in [{} - {}]", min, max));
}

void AddFrameTimingOptions(CLI::App& cli, Options& o) {
    cli.add_option("--fps", o.fps,
                   "Frames per second: headless, each frame advances 1/N s of game time (default 60; any rate "
                   "from 10 to 1000, such as 47.9); in a window, the rate kept to without vsync")
        ->check(Between(10.0, 1000.0, "--fps"));
    cli.add_option("--frame-jitter", o.frameJitter,
                   "Headless: vary each frame's time at random by up to this fraction of it (0 to 0.9), as a "
                   "window's frames vary; repeatable with --seed")
        ->check(Between(0.0, 0.9, "--frame-jitter"));
}

}  // namespace

std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Tumblewick: tap and hold to jump."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    o.contentDir = TW_DEFAULT_DATA_DIR;
    cli.add_flag("--headless", o.headless, "Run without a window (nothing drawn unless a screenshot is asked for; fixed 1/60 s frames)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, logs and reports (default $XDG_DATA_HOME/tumblewick)");
    cli.add_option("--content", o.contentDir, "The data folder to load content and text tables from")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scene, "Scene to load from content/scenes/NAME.json")
        ->check([](const std::string& v) -> std::string {
            if (v.empty() || v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
                                 std::string::npos)
                return "a scene name is letters, digits, '_' and '-' only";
            return {};
        });
    cli.add_option("--seed", o.seed, "Seed of the shared random generator (random otherwise)");
    cli.add_option("--frames", o.frames, "Frames to run headless, then quit")->check(CLI::Range(0, 100'000'000));
    cli.add_option("--lang", o.lang, "Language to play in, overriding the device's (en, fr, ja, zh-Hant, pt-BR, ...)")
        ->check([](const std::string& v) -> std::string {
            if (v.empty() || v.size() > 16 ||
                v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") != std::string::npos)
                return "a language code is letters with '-' or '_', like fr or zh-Hant";
            return {};
        });
    cli.add_option("--script", o.script, "Automation commands, one JSON object per line, from FILE or - (stdin)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE as PNG");
    cli.add_flag("--autoplay", o.autoplay,
                 "A player bot presses and releases for you, and replays after each round (the harness "
                 "command {\"cmd\":\"autoplay\",\"on\":false} switches it off)");
    std::string window;
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
                return "the window size is WxH, e.g. 540x960";
            if (w < 64 || h < 64 || w > 8192 || h > 8192) return "the window is 64 to 8192 pixels on each side";
            return {};
        });
    AddFrameTimingOptions(cli, o);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tumblewick: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    if (!window.empty()) {
        char x = 0;
        std::sscanf(window.c_str(), "%d%c%d", &o.windowWidth, &x, &o.windowHeight);
    }
    if (!o.script.empty() && o.frames) {
        std::cerr << "tumblewick: --frames and --script do not go together (a script advances the game itself)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace tw
