/*
 * Turns the command line into a filled Options, or into an exit status to leave with. Validators
 * attached to the options run while CLI11 parses, so a bad value ends with a message and status 2
 * before the game is built. The seed and the window size are held as text, checked there and
 * converted only after the parse has succeeded; a clash between options is tested last. The
 * screenshot rule is a function of its own because the running game applies it to its screenshot
 * command too.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "platform/render/text/text_languages.h"
#include "platform/services/advert_network.h"

namespace tw {

namespace {

// A number in [min, max]; NaN and infinities are refused too.
CLI::Validator Between(double min, double max, std::string what) {
    // A validator returns an empty string to accept and a message to refuse. It captures by value
    // because it runs during the parse, long after Between has returned.
    return CLI::Validator(
        [=](std::string& v) -> std::string {
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so "60fps" leaves end on the 'f'
            // and is refused. Empty text needs its own test, since end then points at the
            // terminator. strtod also reads "nan", which would slip past both range comparisons
            // because they are false for it.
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
    // The limit of 0.9 keeps game time moving forward: the shortest frame is still a tenth of the
    // nominal one.
    cli.add_option("--frame-jitter", o.frameJitter,
                   "Headless: vary each frame's time at random by up to this fraction of it (0 to 0.9), as a "
                   "window's frames vary; repeatable with --seed")
        ->check(Between(0.0, 0.9, "--frame-jitter"));
}

// Builds the list shown when --lang is refused. The code "pt" is written as pt-BR, the form the
// help text uses.
std::string KnownLanguages() {
    std::string list;
    for (const auto& l : text::AllLanguages())
        list += (list.empty() ? "" : ", ") + std::string(l.code == "pt" ? "pt-BR" : l.code);
    return list;
}

}  // namespace

std::string ScreenshotPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "a screenshot needs a file name like shot.png";
    // A name from a JSON command can contain a NUL, and the system would cut the file name short
    // there.
    if (path.find('\0') != std::string::npos) return "a file name has no NUL characters";
    const fs::path p(path);
    std::string ext = p.extension().string();
    // Lower-cased so that "Shot.PNG" passes. The cast matters because tolower is undefined for
    // negative values, which bytes outside ASCII can be. A name that is just ".png" has no
    // extension and is refused.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".png") return "'" + path + "': a screenshot is a PNG, so its name ends in .png";
    // Made absolute first: a bare "shot.png" has an empty parent, but its absolute form has the
    // working folder.
    const fs::path folder = fs::absolute(p).parent_path();
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be examined is reported as not
    // existing.
    if (!fs::is_directory(folder, ec)) return "'" + path + "': the folder " + folder.string() + " does not exist";
    return {};
}

// Fields of `o` may be partly filled when a status is returned, so use them only when the result
// is empty. Options that are not given keep the defaults already in the struct.
std::optional<int> ParseOptions(int argc, char** argv, Options& o) {
    CLI::App cli{"Tumblewick: tap and hold to jump."};
    cli.set_help_flag("-h,--help", "Show this help and exit");
    // Set before the parse, so that --content can replace it.
    o.contentDir = TW_DEFAULT_DATA_DIR;
    cli.add_flag("--downscale", o.downscale,
                 "Slow machines: draw at three quarters of the window's resolution (never below 720 pixels wide)");
    cli.add_flag("--headless", o.headless, "Run without a window (nothing drawn unless a screenshot is asked for; fixed 1/60 s frames)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves, logs and reports (default $XDG_DATA_HOME/tumblewick)");
    cli.add_option("--content", o.contentDir, "The data folder to load content and text tables from")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--scene", o.scene, "Scene to load from content/scenes/NAME.json")
        ->check([](const std::string& v) -> std::string {
            // The name becomes part of a file path, so dots and slashes are refused; "../other"
            // cannot lead out of the scenes folder.
            if (v.empty() || v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") !=
                                 std::string::npos)
                return "a scene name is letters, digits, '_' and '-' only";
            return {};
        });
    std::string seed;
    cli.add_option("--seed", seed, "Seed of the shared random generator, 0 to 18446744073709551615 (random otherwise)")
        ->check([](const std::string& v) -> std::string {
            uint64_t n = 0;
            // from_chars takes no sign or leading space for an unsigned number, so "-1" is refused
            // where stoull would wrap it to a huge value. One past the maximum sets an error, and
            // "12a" stops before the end.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || ec != std::errc() || end != v.data() + v.size())
                return "'" + v + "' is not a whole number from 0 to 18446744073709551615";
            return {};
        });
    // Zero is allowed and differs from leaving the option out: it plays no frames, while no option
    // means the default count.
    cli.add_option("--frames", o.frames, "Frames to run headless, then quit")->check(CLI::Range(0, 100'000'000));
    cli.add_option("--lang", o.lang, "Language to play in, overriding the device's (en, fr, ja, zh-Hant, pt-BR, ...)")
        ->check([](const std::string& v) -> std::string {
            if (v.empty() || v.size() > 16 ||
                v.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ-_") != std::string::npos ||
                !text::FindLanguage(v))
                return "'" + v + "' is not a language of the game (" + KnownLanguages() + ")";
            return {};
        });
    cli.add_option("--script", o.script, "Automation commands, one JSON object per line, from FILE or - (stdin)")
        ->check([](const std::string& v) -> std::string {
            // Accepted before the file tests, which would look for a file named "-".
            if (v == "-") return {};
            std::error_code ec;
            const auto status = std::filesystem::status(v, ec);
            if (!std::filesystem::exists(status)) return "'" + v + "': no such file";
            if (std::filesystem::is_directory(status)) return "'" + v + "' is a folder, not a file of commands";
            return {};
        });
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to FILE.png (in a folder that exists)")
        ->check([](const std::string& v) { return ScreenshotPathProblem(v); });
    cli.add_flag("--autoplay", o.autoplay,
                 "A player bot presses and releases for you, and replays after each round (the harness "
                 "command {\"cmd\":\"autoplay\",\"on\":false} switches it off)");
    cli.add_option("--ads", o.ads,
                   "The simulated advert network: always (fills, rewards then closes), never (no fill), "
                   "late-reward (closes, then reports the reward a moment later) or flaky (a mix, from --seed)")
        ->check([](const std::string& v) -> std::string {
            // Only the verdict is used here. Options keeps the word itself, and the game parses it
            // again when it sets up the network.
            AdvertMode mode;
            if (!AdvertNetwork::ParseMode(v, mode))
                return "'" + v + "' is not an advert mode (always, never, flaky, late-reward)";
            return {};
        });
    cli.add_option("--remote-settings", o.remoteSettings,
                   "Remote settings from this JSON file, read a moment after start and whenever it changes "
                   "(it may be missing at start)")
        ->check([](const std::string& v) -> std::string {
            if (v.empty() || v.find('\0') != std::string::npos) return "--remote-settings needs a file name";
            std::error_code ec;
            // A missing file gives false here and so passes, since it may appear later; only a
            // folder is refused.
            if (std::filesystem::is_directory(v, ec)) return "'" + v + "' is a folder, not a file of settings";
            return {};
        });
    std::string window;
    cli.add_option("--window", window, "Window size in pixels, WxH (default 540x960)")
        ->check([](const std::string& v) -> std::string {
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three conversions must succeed. "540x960" gives three, "540x" only two, and
            // "540x960p" four, because the last %c picks up the trailing character.
            if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X'))
                return "the window size is WxH, e.g. 540x960";
            if (w < 64 || h < 64 || w > 8192 || h > 8192) return "the window is 64 to 8192 pixels on each side";
            return {};
        });
    AddFrameTimingOptions(cli, o);
    // The help request is itself a kind of ParseError in CLI11, so its handler has to come first;
    // otherwise --help would end with status 2.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tumblewick: " << e.what() << "\n\n" << cli.help();
        return 2;
    }
    // The validator has accepted this text already, so stoull cannot throw on it.
    if (!seed.empty()) o.seed = std::stoull(seed);
    // The value alone cannot tell: --fps 60 equals the default, yet in a window it should override
    // the game's target rate.
    o.fpsGiven = cli.count("--fps") > 0;
    if (!window.empty()) {
        char x = 0;
        std::sscanf(window.c_str(), "%d%c%d", &o.windowWidth, &x, &o.windowHeight);
    }
    // Tests whether --frames was given, not its value, so --frames 0 clashes with a script too.
    if (!o.script.empty() && o.frames) {
        std::cerr << "tumblewick: --frames and --script do not go together (a script advances the game itself)\n";
        return 2;
    }
    return std::nullopt;
}

}  // namespace tw
