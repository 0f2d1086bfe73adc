#pragma once
// The frame-rate target (60, with vsync in the window) and a developer label with the recent and
// the overall frame rate, switched on and off with Toggle().
#include <string>

#include "platform/gui/text_label.h"
#include "platform/scene/component.h"

namespace tw {

class Framerate : public Behaviour {
public:
    float fpsUpdateInterval = 0.5f;
    static constexpr const char* FORMAT = "{:.1f}\n{:.1f}";  // recent, overall
    Ref<GameObject> display;  // the label and its shadow copy
    Ref<Text> label, shadow;

    static inline Framerate* Inst = nullptr;

    float recentRate() const { return recent_; }
    float overallRate() const { return overall_; }
    const std::string& text() const { return text_; }
    void Toggle();
    bool shown() const { return display && display->activeSelf(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

private:
    double startTime_ = 0.0, lastTime_ = 0.0;
    int startFrame_ = 0, lastFrame_ = 0;
    float recent_ = 0.0f, overall_ = 0.0f;
    std::string text_;
};

}  // namespace tw
