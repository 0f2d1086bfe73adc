/*
 * Gives a test a scene with animated panels, a manager over them, and ways to run frames and read
 * the result. MakePanel adds panels under an inactive root, and Build then attaches the manager
 * and wakes everything together, so panels come first and the manager pointer is usable only after
 * Build. From there a test calls the manager, lets Settle play the clips out, and compares History
 * and Active with lists of names. LogMark and ErrorsSince work as a pair around the calls whose
 * messages matter.
 */
#pragma once
// A panel manager with real panels: each has an animator whose "Off" clip ends by calling
// DisablePanel after 0.2 s, as the game's panel template does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/base/log.h"
#include "platform/gui/canvas.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "ui/panel.h"
#include "ui/panel_manager.h"

namespace tw::test {

// Each event sits at the very end of its clip: at 1/60 s a frame, 0.2 s is 12 frames, well within
// the 20 that Settle runs.
inline const nlohmann::json kPanelController = nlohmann::json::parse(R"({
  "defaultState": "OffIdle",
  "states": [{"name": "OffIdle"}, {"name": "On", "clip": "on"}, {"name": "OnIdle"}, {"name": "Off", "clip": "off"}],
  "clips": [{"name": "on", "length": 0.2, "events": [{"time": 0.2, "method": "TransitionComplete"}]},
            {"name": "off", "length": 0.2, "events": [{"time": 0.2, "method": "DisablePanel"}]}]
})");

class PanelsTest : public ::testing::Test {
protected:
    Scene scene{"panels"};
    GameObject* root = nullptr;
    PanelManager* manager = nullptr;

    void TearDown() override { scene.DestroyImmediate(root); }

    // Panels are made under an inactive root; Build() wakes the manager over them.
    void MakeRoot() {
        root = scene.CreateGameObject("UI");
        // While the root is inactive nothing under it wakes, so panels can be added and set up in
        // any order.
        root->SetActive(false);
    }
    Panel* MakePanel(PanelID id, std::string name = {}) {
        if (!root) MakeRoot();
        GameObject* g = scene.CreateGameObject(name.empty() ? std::string(PanelName(id)) : name, root->transform());
        g->SetActive(false);
        g->AddComponent<CanvasGroup>();
        auto* anim = g->AddComponent<Animator>();
        anim->SetController(AnimationLibrary::Get().ParseController(kPanelController, "panel-test", "test/panel.json"));
        auto* p = g->AddComponent<Panel>();
        p->id = id;
        return p;
    }
    PanelManager* Build(std::vector<PanelID> initial = {}) {
        if (!root) MakeRoot();
        manager = root->AddComponent<PanelManager>();
        // The list must be set before the root is activated, because the manager reads it when it
        // starts.
        manager->initialPanels = std::move(initial);
        root->SetActive(true);
        Frames(1);
        return manager;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(1.0f / 60.0f);
    }
    // Long enough for every transition clip to end.
    void Settle() { Frames(20); }
    std::vector<std::string> History() const {
        std::vector<std::string> names;
        for (PanelID id : manager->navHistory()) names.emplace_back(PanelName(id));
        return names;
    }
    // Goes through the ids in ascending order, so expected lists must follow that order. A panel
    // still animating out is included.
    std::vector<std::string> Active() const {
        std::vector<std::string> names;
        for (int i = 0; i < kPanelCount; ++i)
            if (manager->IsScreenEnabled(static_cast<PanelID>(i))) names.emplace_back(PanelName(static_cast<PanelID>(i)));
        return names;
    }
    // The log is asked at Warning level, so expected lists must account for warnings as well as
    // errors.
    static std::vector<std::string> ErrorsSince(uint64_t seq) {
        std::vector<std::string> lines;
        for (const LogLine& l : LogSystem::Since(seq, LogLevel::Warning)) lines.push_back(l.text);
        return lines;
    }
    // Returns the number of the newest log line, or 0 for an empty log, so that ErrorsSince
    // reports only what comes later.
    static uint64_t LogMark() {
        std::vector<LogLine> recent = LogSystem::Recent();
        return recent.empty() ? 0 : recent.back().seq;
    }
};

}  // namespace tw::test
