#pragma once
// A behaviour that writes its callbacks to a shared journal, with hooks to act inside them.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"

namespace tw::test {

using Journal = std::vector<std::string>;

class Recorder : public Behaviour {
public:
    static inline Journal* defaultJournal = nullptr;  // set by fixtures: Awake runs inside AddComponent
    Journal* journal = defaultJournal;
    std::string label;
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    int updates = 0;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", onEnable); }
    void Start() override { Note("Start", onStart); }
    void Update() override {
        ++updates;
        Note("Update", onUpdate);
    }
    void OnDisable() override { Note("OnDisable", onDisable); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    void Note(const char* what, const std::function<void(Recorder&)>& hook) {
        if (journal) journal->push_back((label.empty() ? name() : label) + "." + what);
        if (hook) hook(*this);
    }
};

// Records only the callbacks that matter for ordering tests, without Update noise.
inline Journal Without(const Journal& j, const std::string& what) {
    Journal out;
    for (const auto& e : j)
        if (e.size() < what.size() || e.compare(e.size() - what.size(), what.size(), what) != 0) out.push_back(e);
    return out;
}

}  // namespace tw::test
