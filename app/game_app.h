#pragma once
// The game's lifecycle around the frame loop: start-up, the frames, application events, quit.
#include <chrono>
#include <memory>

#include "options.h"
#include "platform/automation/harness.h"
#include "platform/content/content.h"
#include "platform/gui/event_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/store/settings_store.h"

namespace tw {

class GameApp final : public HarnessHost {
public:
    explicit GameApp(Options options);
    ~GameApp() override;

    int Run();  // the exit status

    // HarnessHost
    void AdvanceFrame() override;
    float FrameSeconds() const override { return frameSeconds_; }
    Scene& scene() override { return *scene_; }
    void AppEvent(std::string_view event) override;
    bool Quit() override;
    bool Paused() const override { return paused_; }

private:
    int StartUp();
    void ChooseBackend();
    int RunFrames(int frames);
    int RunWindow();
    int RunScript();
    void PumpWindow();
    float NextHeadlessFrame();  // the nominal frame time, jittered when asked
    void FrameDone();
    bool WriteScreenshot(const std::string& path, std::string* written);
    std::string DefaultScreenshotPath() const;

    Options options_;
    std::filesystem::path dataDir_;
    std::unique_ptr<SettingsStore> store_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<PhysicsWorld> physics_;  // before the scene goes
    InputSystem input_;
    GuiSystem gui_;
    std::unique_ptr<Renderer> renderer_;
    WindowBackend* window_ = nullptr;  // owned by renderer_ when the game has a window
    bool quitRequested_ = false;
    bool paused_ = false;
    bool quitDone_ = false;
    bool quitSaved_ = true;  // the final save went through
    float frameSeconds_ = 1.0f / 60.0f;
    uint64_t jitterState_ = 0;  // the jitter's own generator: the game's shared one stays untouched
    std::chrono::steady_clock::time_point launched_ = std::chrono::steady_clock::now();
    bool firstFrameLogged_ = false;
};

}  // namespace tw
