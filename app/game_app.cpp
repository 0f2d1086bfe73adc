/*
 * Takes the game from start-up to its final save. StartUp opens the store, content, scene,
 * physics, renderer and sound in an order where later steps read what earlier ones set, and the
 * methods after it use those objects without null checks, so it has to return 0 first. Frames then
 * come from a script, a window or a fixed headless count; each played frame is a Scene::Frame
 * followed by FrameDone. Window events turn into the same named events that a harness can send,
 * and window and headless runs finish through Quit, which saves once.
 */
#include "game_app.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>

#include "core/autoplay/auto_player.h"
#include "game/register.h"
#include "localisation/device_locale.h"
#include "platform/base/application.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/random.h"
#include "platform/audio/audio.h"
#include "platform/gui/gui_harness.h"
#include "platform/render/drawable.h"
#include "platform/render/text/text.h"
#include "platform/scene/time.h"
#include "platform/services/advert_network.h"
#include "platform/services/remote_settings_file.h"
#include "platform/services/services_frame_hook.h"
#include "platform/services/local_services.h"
#include "platform/store/prefs.h"

namespace tw {

namespace {
constexpr int kDefaultHeadlessFrames = 600;  // ten seconds of play
constexpr float kMaxWindowFrame = 0.1f;      // longer frames (a stall, a drag) count as this
// The last save may meet another process's write (a second copy of the game, a backup tool);
// each try also waits out the store's busy timeout, so this is about two seconds at most.
constexpr int kQuitSaveAttempts = 6;
constexpr std::chrono::milliseconds kQuitSavePause{100};
}

// options_ is declared before frameSeconds_, so it is already filled when fps is read from it; the
// parameter has the same name pattern but has been moved from by then. An fps of 50 gives frames
// of 0.02 s.
GameApp::GameApp(Options options)
    : options_(std::move(options)), frameSeconds_(static_cast<float>(1.0 / options_.fps)) {}

// StartUp can return early, so the renderer and the scene may still be null here. The renderer and
// the two hooks are taken off the scene while it still exists.
GameApp::~GameApp() {
    if (renderer_) renderer_->Detach();
    if (scene_) scene_->RemoveSystem(&Audio::FrameHook());
    if (scene_) scene_->RemoveSystem(&AdvertAndSettingsFrameHook());
    // Physics was built on the scene, so it goes first. The scene holds pointers to input_ and
    // gui_, and those members are declared after it and would be destroyed before it; resetting it
    // here, in the body, makes it go while they are still alive.
    physics_.reset();
    scene_.reset();
    renderer_.reset();
    Audio::Shutdown();
    TextSystem::Get().Shutdown();
    // Prefs was given a bare pointer to the store, so it lets go of it before the store is
    // destroyed. The log closes last, so that the steps above can still write to it.
    Prefs::Use(nullptr);
    store_.reset();
    LogSystem::Shutdown();
}

// Returns 0 when the game is ready, or 2 when the data folder, the project file or the scene
// cannot be used. Failing fonts do not stop the start: they are logged and the game goes on.
int GameApp::StartUp() {
    dataDir_ = options_.dataDir.empty() ? Paths::DefaultDataFolder() : std::filesystem::path(options_.dataDir);
    std::string error;
    if (!Paths::EnsureFolder(dataDir_, &error)) {
        std::cerr << "tumblewick: the data folder is not usable: " << error << "\n";
        return 2;
    }
    // Standard output belongs to the harness in script mode, so the console log goes to stderr.
    LogSystem::Configure({(dataDir_ / "tumblewick.log").string(), true,
                          options_.script.empty() ? LogLevel::Log : LogLevel::Warning});
    if (options_.seed) Random::InitState(*options_.seed);
    // Derived from the shared generator's seed, so the same --seed also repeats the same jittered
    // frame times.
    jitterState_ = Random::Seed() ^ 0x6a09e667f3bcc909ull;
    Debug::Log(fmt::format("Tumblewick starting: data folder {}, content {}, seed {}", dataDir_.string(),
                           options_.contentDir, Random::Seed()));

    store_ = std::make_unique<SettingsStore>(dataDir_ / "settings.sqlite");
    Prefs::Use(store_.get());

    RegisterGameComponents();
    Time::Reset();
    content_ = std::make_unique<Content>(options_.contentDir);
    // Prints what the content loader collected and gives the exit status, so that a failed load
    // can be returned in one statement.
    auto failStart = [&](const char* what) {
        std::cerr << "tumblewick: " << what << " failed:\n";
        for (const auto& e : content_->errors()) std::cerr << "  " << e.ToString() << "\n";
        return 2;
    };
    if (!content_->LoadProject()) return failStart("loading the project file");
    if (!content_->project().sortingLayers.empty()) SortingLayers::Define(content_->project().sortingLayers);
    // Sound takes the longest to make; it is synthesised meanwhile the fonts, window and scene load.
    Audio::Prepare({options_.contentDir});
    if (std::string fontError; !TextSystem::Get().Init(&fontError)) Debug::LogError("Text: " + fontError);
    // These are the requested sizes, which a headless run keeps. ChooseBackend replaces them with
    // the real size when a window opens, and it has to run before the services and sound below,
    // which read window_ to tell which kind of run this is.
    Screen::width = options_.windowWidth;
    Screen::height = options_.windowHeight;
    ChooseBackend();
    LocalServices::Configure({dataDir_, window_ != nullptr});
    Application::SetDownscaleWanted(options_.downscale);
    // Sound is made at start from the recipes; runs without a window use the recorder, so they
    // repeat exactly and never probe for a sound device.
    Audio::Start({options_.contentDir, window_ ? AudioOptions::Backend::Auto : AudioOptions::Backend::Null});
    if (!options_.lang.empty()) DeviceLocale::Override(options_.lang);
    scene_ = std::make_unique<Scene>(options_.scene);
    scene_->AddSystem(&input_);
    physics_ = std::make_unique<PhysicsWorld>(*scene_, content_->project());
    scene_->AddSystem(&gui_);
    scene_->AddSystem(&Audio::FrameHook());
    AdvertMode adMode = AdvertMode::Always;
    // The command line has already refused words that ParseMode does not know, so the result is
    // not tested. The network gets the run's seed too, which makes a flaky mix repeatable.
    AdvertNetwork::ParseMode(options_.ads, adMode);
    AdvertNetwork::Get().Configure(adMode, Random::Seed());
    RemoteSettingsFile::Get().Configure(options_.remoteSettings);
    scene_->AddSystem(&AdvertAndSettingsFrameHook());
    renderer_->Attach(*scene_);
    RegisterGuiHarnessCommands();
    // With no "path" the shot goes to the default name; only a given path passes through
    // ScreenshotPathProblem. The lambda keeps this object's address, so the command is usable only
    // while the app lives.
    Harness::AddCommand("screenshot", [this](const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer,
                                             std::string& err) {
        std::string path = DefaultScreenshotPath();
        if (auto p = cmd.find("path"); p != cmd.end()) {
            if (!p->is_string() || p->get<std::string>().empty()) {
                err = "\"path\" should be a file name like \"shot.png\"";
                return false;
            }
            path = p->get<std::string>();
            if (std::string problem = ScreenshotPathProblem(path); !problem.empty()) {
                err = "screenshot: " + problem;
                return false;
            }
        }
        std::string written;
        if (!WriteScreenshot(path, &written)) {
            err = written;
            return false;
        }
        answer["path"] = written;
        return true;
    });
    // Objects are loaded only now, into a scene that already has its input, physics, interface,
    // sound and renderer. The bot is switched on after that, once the load has succeeded.
    if (!content_->LoadScene(*scene_, options_.scene)) return failStart("loading the scene");
    if (options_.autoplay) AutoPlayer::SwitchOn(*scene_);
    return 0;
}

// Leaves renderer_ set in every case. If the display is missing or the window cannot be made, the
// reason is printed and logged and the run carries on headless, with window_ left null as the sign
// of it.
void GameApp::ChooseBackend() {
    if (!options_.headless) {
        std::string why;
        if (DisplayAvailable(&why)) {
            auto window = CreateWindowBackend(options_.windowWidth, options_.windowHeight, "Tumblewick", &why);
            if (window) {
                // The bare pointer is taken before ownership moves into the renderer; after the
                // move the local one is null. The window may also come out at another size than
                // was asked for, so its own size is read back.
                window_ = window.get();
                Screen::width = window->width();
                Screen::height = window->height();
                Debug::Log(fmt::format("Window open: {}x{}, renderer {}", Screen::width, Screen::height,
                                       window->rendererName()));
                renderer_ = std::make_unique<Renderer>(std::move(window));
                return;
            }
        }
        std::cerr << "tumblewick: no window (" << why << "); playing headless.\n";
        Debug::Log("No window (" + why + "); playing headless.");
    }
    // Headless: nothing is drawn until a screenshot asks for a frame.
    renderer_ = std::make_unique<Renderer>(CreateNullBackend());
}

// Names a file by local time to the second and by frame number, so two shots of different frames
// within one second do not collide. Two shots of the same frame in the same second share a name.
std::string GameApp::DefaultScreenshotPath() const {
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return (dataDir_ / "screenshots" / fmt::format("tumblewick-{}-f{}.png", stamp, Time::frameCount)).string();
}

// On return `written` holds the full path after success and the error text after failure, so
// callers can print it either way. It may be null when the caller needs neither.
bool GameApp::WriteScreenshot(const std::string& path, std::string* written) {
    std::string error;
    std::filesystem::path p = std::filesystem::absolute(path);

    if (!renderer_->Screenshot(p.string(), &error)) {
        if (written) *written = "screenshot failed: " + error;
        Debug::LogError("screenshot " + p.string() + " failed: " + error);
        return false;
    }
    if (written) *written = p.string();
    Debug::Log("Screenshot written: " + p.string());
    return true;
}

int GameApp::Run() {
    if (int status = StartUp()) return status;
    // A script wins over the window loop even when a window is open; AdvanceFrame then pumps the
    // window's events between frames.
    if (!options_.script.empty()) return RunScript();
    if (window_) return RunWindow();
    // The default is a count, not a duration: 600 frames last ten seconds at 60 frames a second
    // but five with --fps 120.
    return RunFrames(options_.frames.value_or(kDefaultHeadlessFrames));
}

int GameApp::RunFrames(int frames) {
    int played = 0;
    // The game may quit by itself (yes on the quit prompt).
    for (; played < frames && !Application::quitRequested(); ++played) AdvanceFrame();
    // A plain headless run still shows the player something: its last frame.
    std::string shot = options_.screenshot;
    // An explicit --frames without --screenshot writes no picture. An empty name then counts as a
    // success below.
    if (shot.empty() && !options_.frames) shot = DefaultScreenshotPath();
    std::string written;
    bool shotOk = shot.empty() || WriteScreenshot(shot, &written);
    // The picture is taken before Quit, so it shows the scene as it was before the quit message
    // reached it.
    const bool saved = Quit();
    std::cout << fmt::format(
        "Played {} frames ({:.1f} s of game time) headless in scene '{}' with {} objects.\n"
        "Saves: {}{}\nLog: {}\n",
        played, Time::time, scene_->name(), scene_->objectCount(), store_->File().string(),
        saved ? "" : " (the final save FAILED: see the log)", (dataDir_ / "tumblewick.log").string());
    if (!shot.empty()) std::cout << (shotOk ? "Screenshot: " : "No screenshot: ") << written << "\n";
    return shotOk && saved ? 0 : 1;
}

void GameApp::PumpWindow() {
    if (!window_) return;
    std::vector<WindowEvent> events;
    window_->PollEvents(events);
    for (const WindowEvent& e : events) {
        switch (e.kind) {
            // Only raises a flag, so that RunWindow leaves its loop and still reaches the
            // screenshot and the final save.
            case WindowEvent::Kind::Quit: quitRequested_ = true; break;
            case WindowEvent::Kind::FocusLost: AppEvent("focus_lost"); break;
            case WindowEvent::Kind::FocusGained: AppEvent("focus_gained"); break;
            case WindowEvent::Kind::Minimized: AppEvent("pause"); break;
            case WindowEvent::Kind::Restored: AppEvent("resume"); break;
            case WindowEvent::Kind::Resized:
                // A zero size, as a minimised window can report, is ignored and the last usable
                // size stays.
                if (e.width > 0 && e.height > 0) {
                    Screen::width = e.width;
                    Screen::height = e.height;
                }
                break;
        }
    }
}

int GameApp::RunWindow() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    int frames = 0;
    while (!quitRequested_ && !Application::quitRequested() && (!options_.frames || frames < *options_.frames)) {
        PumpWindow();
        // Tested again because the pump may just have set it; no further frame is played after the
        // window is closed.
        if (quitRequested_) break;
        auto now = clock::now();
        // A stall of 2 s moves the game on by only 0.1 s, so nothing makes a huge jump in one
        // step.
        float dt = std::min(std::chrono::duration<float>(now - last).count(), kMaxWindowFrame);
        last = now;
        // `last` is already updated, so time spent paused is dropped and does not arrive as one
        // long frame on resume. The events are still polled about twenty times a second, which is
        // how the resume gets noticed. Paused turns do not count as frames.
        if (paused_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        scene_->Frame(dt);  // the render system presents at vsync
        ++frames;
        FrameDone();
        // Without vsync (some virtual displays) keep to about the game's target frame rate, or
        // --fps when it was given.
        const int target = Application::TargetFrameRate();
        const float frame = !options_.fpsGiven && target > 0 ? 1.0f / static_cast<float>(target) : frameSeconds_;
        // Nine tenths of the frame, so that the sleep does not overrun the display's own pacing:
        // at 60 frames a second it is 15 ms of 16.7. When presenting has already waited for vsync,
        // more than that is spent and there is no sleep.
        const auto pace = std::chrono::duration<float>(frame * 0.9f);
        auto spent = clock::now() - now;
        if (spent < pace) std::this_thread::sleep_for(pace - spent);
    }
    std::string written;
    bool shotOk = options_.screenshot.empty() || WriteScreenshot(options_.screenshot, &written);
    const bool saved = Quit();
    std::cout << fmt::format("Played {} frames in a window in scene '{}'.\nSaves: {}{}\nLog: {}\n", frames,
                             scene_->name(), store_->File().string(),
                             saved ? "" : " (the final save FAILED: see the log)",
                             (dataDir_ / "tumblewick.log").string());
    if (!options_.screenshot.empty()) std::cout << (shotOk ? "Screenshot: " : "No screenshot: ") << written << "\n";
    return shotOk && saved ? 0 : 1;
}

// The exit status is the harness's own, or 2 when the script file cannot be opened. A closing
// screenshot that fails is logged and leaves the status as it was.
int GameApp::RunScript() {
    Harness harness(*this);
    if (options_.script == "-") return harness.Run(std::cin, std::cout);
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "tumblewick: cannot read the script " << options_.script << "\n";
        return 2;
    }
    int status = harness.Run(in, std::cout);
    if (!options_.screenshot.empty()) WriteScreenshot(options_.screenshot, nullptr);
    return status;
}

float GameApp::NextHeadlessFrame() {
    if (options_.frameJitter <= 0.0) return frameSeconds_;
    // splitmix64: a stream of its own, so that jitter changes no draw the game makes.
    uint64_t z = (jitterState_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The top 53 bits are as many as a double holds exactly, so the scaled value stays below 1.
    const double u = static_cast<double>(z >> 11) * 0x1.0p-53;  // [0, 1)
    // Maps u to a factor from 1 - jitter up to 1 + jitter. With --fps 60 and a jitter of 0.5,
    // frames last from 1/120 s to 1/40 s, and 1/60 s on average.
    return static_cast<float>(frameSeconds_ * (1.0 + options_.frameJitter * (2.0 * u - 1.0)));
}

// Uses the computed frame time and not a clock, so a run can repeat. It does not look at paused_;
// a caller can ask Paused() first.
void GameApp::AdvanceFrame() {
    PumpWindow();
    scene_->Frame(NextHeadlessFrame());
    FrameDone();
}

void GameApp::FrameDone() {
    // A new resolution is taken up between frames, so the size does not change in the middle of
    // one.
    if (int w = 0, h = 0; Application::TakeResolutionRequest(w, h)) {
        // The window stretches the smaller frame over itself; headless frames are simply smaller.
        Screen::width = w;
        Screen::height = h;
        Debug::Log(fmt::format("Drawing at {}x{}", w, h));
    }
    // Everything below runs once. Work needed after each frame belongs above this line.
    if (firstFrameLogged_) return;
    firstFrameLogged_ = true;
    // How long a player waits for a picture; the start-up benchmark reads this line.
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched_).count();
    Debug::Log(fmt::format("First frame {} {:.0f} ms after launch", window_ ? "shown" : "made", ms));
}

// Names other than these four are ignored. Focus events have no guard against repeats, unlike
// pause and resume.
void GameApp::AppEvent(std::string_view event) {
    // A second pause (or a resume while running) changes nothing, as on a phone.
    if (event == "pause") {
        if (paused_) return;
        paused_ = true;
        // The scene hears of the pause before the save, so whatever it stores in answer is
        // included. Resume goes the other way round, with sound running again before the scene is
        // told.
        scene_->SendApplicationPause(true);
        Audio::SetApplicationPaused(true);
        Prefs::Save();
        Prefs::Checkpoint();  // the one fsync, where a pause costs nothing
    } else if (event == "resume") {
        if (!paused_) return;
        paused_ = false;
        Audio::SetApplicationPaused(false);
        scene_->SendApplicationPause(false);
    } else if (event == "focus_lost") {
        scene_->SendApplicationFocus(false);
    } else if (event == "focus_gained") {
        scene_->SendApplicationFocus(true);
    }
}

bool GameApp::Quit() {
    if (quitDone_) return quitSaved_;
    // Set before the scene is told, so a Quit called again from a quit handler returns at once and
    // does not recurse. Later calls get the first call's result.
    quitDone_ = true;
    // Comes before the save, so that values stored in answer to the quit message are still
    // written.
    scene_->SendApplicationQuit();
    quitSaved_ = store_->SaveRetrying(kQuitSaveAttempts, kQuitSavePause);
    if (quitSaved_) Debug::Log("Tumblewick quit");
    else Debug::LogError("Tumblewick quit WITHOUT saving: the final save failed (see above)");
    return quitSaved_;
}

}  // namespace tw
