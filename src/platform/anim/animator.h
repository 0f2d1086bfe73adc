#pragma once
// Animator: plays an animator controller (by content name, see animator_controller.h) on its
// object. It steps in LateUpdate, after every Update of the frame, so parameters set in any
// Update take effect in the same frame; with updateMode UnscaledTime it ignores the time scale.
// A disabled animator is not stepped: its owner calls Update(dt) by hand.
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/scene/component.h"

namespace tw {

struct AnimatorStateInfo {
    std::string name;       // empty when nothing plays
    std::string layerName;
    float normalizedTime = 0.0f;  // passes since the state began: 1.0 is the end of the first pass
    float length = 0.0f;          // seconds of one pass
    float speed = 1.0f;
    bool loop = false;
    // The state's name, or "Layer.State".
    bool IsName(std::string_view n) const {
        if (name.empty()) return false;
        if (n == name) return true;
        return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
               n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
    }
};

class Animator final : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };
    TW_ENUM_IN_CLASS(UpdateMode, Normal, UnscaledTime)

    std::string controller;  // content/animators/NAME.json
    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;
    bool keepStateOnDisable = false;  // otherwise re-activation starts again from the default states

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);

    void SetController(std::string_view name);
    void SetController(std::shared_ptr<const AnimatorController> c);
    const AnimatorController* runtimeController();
    bool hasController() { return runtimeController() != nullptr; }

    // Jumps to a state. layer -1: the first layer that has it. normalizedTime below 0 (the default)
    // keeps the time when the state already plays, else starts it from the beginning.
    void Play(std::string_view state, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name);  // a trigger reads as set or not
    float GetFloat(std::string_view name);
    int GetInteger(std::string_view name);
    bool HasParameter(std::string_view name);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    bool IsInTransition(int layer) const { return false; }  // transitions are immediate
    int layerCount();

    // One step by hand (the automatic step calls this too), in seconds before `speed`.
    void Update(float dt);
    // Back to the default states and parameter values.
    void Rebind();

    void OnConstructed() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct LayerRun {
        int state = -1;
        float time = 0.0f;   // seconds since the state began (before wrapping)
        bool fresh = true;   // events exactly at the start time still fire
    };
    struct Binding {
        Ref<GameObject> object;
        Ref<Component> component;
        enum class Target { Field, Active, Enabled } target = Target::Field;
        FieldChannel::Kind kind = FieldChannel::Kind::None;
        bool reported = false;
    };

    // Content-facing forms of the operations (texts by value); a name the controller lacks is
    // the caller's failure.
    MethodStatus PlayName(std::string state) { return PlayFromContent(state, 0.0f); }
    MethodStatus PlayNameAt(std::string state, float normalizedTime) { return PlayFromContent(state, normalizedTime); }
    MethodStatus SetTriggerName(std::string n);
    MethodStatus ResetTriggerName(std::string n);
    MethodStatus SetBoolName(std::string n, bool v);
    MethodStatus SetFloatName(std::string n, float v);
    MethodStatus SetIntegerName(std::string n, int v);
    MethodStatus PlayFromContent(std::string_view state, float normalizedTime);
    MethodStatus MissingParameter(std::string_view name);

    bool EnsureController();
    void Enter(int layer, int state, float time);
    void StepLayer(int layer, float dt);
    void ApplyPose(int layer, int state, float time);
    void Apply(const ClipTrack& track, Binding& binding, float clipTime);
    void ResetBindings();
    bool Bind(const ClipTrack& track, Binding& b);
    bool FireEvents(int layer, const AnimatorState& st, float prev, float cur, bool inclusive);
    bool CheckTransitions(int layer, float prevN, float curN, bool inclusive);
    bool ConditionsHold(const AnimatorTransition& t) const;
    int Param(std::string_view name, const char* op);
    void WarnOnce(std::string message);

    std::shared_ptr<const AnimatorController> ctrl_;
    std::string loadedName_;
    bool loadFailed_ = false;
    std::vector<LayerRun> layers_;
    std::vector<float> params_;
    std::vector<Binding> bindings_;       // the tracks of every state, state after state
    std::vector<uint32_t> firstBinding_;  // per state (layer after layer): its first binding
    std::set<const AnimationEvent*> failedEvents_;
    std::set<std::string, std::less<>> warned_;
    uint64_t serial_ = 0;       // bumped by every state change, so events can tell
    bool resetOnEnable_ = false;
};

}  // namespace tw
