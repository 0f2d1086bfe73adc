#include "game_app.h"

#include <fstream>
#include <iostream>

#include "game/register.h"
#include "platform/base/log.h"
#include "platform/base/paths.h"
#include "platform/base/random.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"

namespace tw {

namespace {
constexpr int kDefaultHeadlessFrames = 600;  // ten seconds of play
}

GameApp::GameApp(Options options) : options_(std::move(options)) {}

GameApp::~GameApp() {
    scene_.reset();
    Prefs::Use(nullptr);
    store_.reset();
    LogSystem::Shutdown();
}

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
    Debug::Log(fmt::format("Tumblewick starting: data folder {}, content {}, seed {}", dataDir_.string(),
                           options_.contentDir, Random::Seed()));

    store_ = std::make_unique<SettingsStore>(dataDir_ / "settings.sqlite");
    Prefs::Use(store_.get());

    RegisterGameComponents();
    Time::Reset();
    content_ = std::make_unique<Content>(options_.contentDir);
    auto failStart = [&](const char* what) {
        std::cerr << "tumblewick: " << what << " failed:\n";
        for (const auto& e : content_->errors()) std::cerr << "  " << e.ToString() << "\n";
        return 2;
    };
    if (!content_->LoadProject()) return failStart("loading the project file");
    scene_ = std::make_unique<Scene>(options_.scene);
    scene_->AddSystem(&input_);
    if (!content_->LoadScene(*scene_, options_.scene)) return failStart("loading the scene");
    return 0;
}

int GameApp::Run() {
    if (int status = StartUp()) return status;
    if (!options_.headless)
        Debug::Log("This build has no window yet; playing headless.");
    if (!options_.script.empty()) return RunScript();
    return RunFrames(options_.frames.value_or(kDefaultHeadlessFrames));
}

int GameApp::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) AdvanceFrame();
    Quit();
    std::cout << fmt::format(
        "Played {} frames ({:.1f} s of game time) headless in scene '{}' with {} objects.\n"
        "Saves: {}\nLog: {}\n",
        frames, Time::time, scene_->name(), scene_->objectCount(), store_->File().string(),
        (dataDir_ / "tumblewick.log").string());
    return 0;
}

int GameApp::RunScript() {
    Harness harness(*this);
    if (options_.script == "-") return harness.Run(std::cin, std::cout);
    std::ifstream in(options_.script);
    if (!in) {
        std::cerr << "tumblewick: cannot read the script " << options_.script << "\n";
        return 2;
    }
    return harness.Run(in, std::cout);
}

void GameApp::AdvanceFrame() { scene_->Frame(kHeadlessFrame); }

void GameApp::AppEvent(std::string_view event) {
    if (event == "pause") {
        scene_->SendApplicationPause(true);
        Prefs::Save();
    } else if (event == "resume") {
        scene_->SendApplicationPause(false);
    } else if (event == "focus_lost") {
        scene_->SendApplicationFocus(false);
    } else if (event == "focus_gained") {
        scene_->SendApplicationFocus(true);
    }
}

void GameApp::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    scene_->SendApplicationQuit();
    Prefs::Save();
    Debug::Log("Tumblewick quit");
}

}  // namespace tw
