/*
 * Plays a controller's states on the animator's object: each step advances a clock per layer,
 * writes the sampled clip values into the scene, fires the clip events just passed and then looks
 * for a transition. Nearly every entry point goes through EnsureController first, which loads the
 * controller by name and sizes the tables that run in parallel with it. Pose writes and events can
 * call back into this same animator, so the step holds the controller by shared pointer and
 * compares a serial number to notice that the ground has moved.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/anim_library.h"
#include "platform/base/log.h"
#include "platform/scene/invoke.h"
#include "platform/scene/time.h"
#include "platform/scene/transform.h"

namespace tw {

namespace {
// A frame can jump over many passes of a short loop; events fire for at most this many.
constexpr int kMaxPassesPerStep = 64;

// Switches must not be blended, so Apply samples them with StepValue and compares the result with
// 0.5.
bool IsSwitch(FieldChannel::Kind k) { return k == FieldChannel::Kind::Bool; }
}  // namespace

void Animator::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    // A name written here needs no setter: the next EnsureController sees that it differs from
    // loadedName_ and loads it.
    v("controller", controller);
    v("speed", speed);
    v("updateMode", updateMode);
    v("keepStateOnDisable", keepStateOnDisable);
}

void Animator::Methods(MethodTable& m) {
    // From content a Play starts the state from its beginning, as panels and buttons expect.
    m.Add("Play", &Animator::PlayName);
    m.Add("PlayAt", &Animator::PlayNameAt);
    // The Name forms are bound, not the C++ setters, because they return a MethodStatus the caller
    // can report instead of only logging a warning.
    m.Add("SetTrigger", &Animator::SetTriggerName);
    m.Add("ResetTrigger", &Animator::ResetTriggerName);
    m.Add("SetBool", &Animator::SetBoolName);
    m.Add("SetFloat", &Animator::SetFloatName);
    m.Add("SetInteger", &Animator::SetIntegerName);
    m.Add("Rebind", &Animator::Rebind);
}

// The full text is the key, so each distinct message is logged once per animator, even when a bad
// name is used every frame. The set outlives a change of controller.
void Animator::WarnOnce(std::string message) {
    if (warned_.insert(message).second) Debug::LogWarning(message);
}

// ---- controller -----------------------------------------------------------------------------

void Animator::SetController(std::string_view name) {
    controller = std::string(name);
    // Dropping the pointer and the failure flag forces a fresh lookup, even for the same name or
    // one that failed before.
    ctrl_.reset();
    loadedName_.clear();
    loadFailed_ = false;
    EnsureController();
}

// Takes a ready-made controller, bypassing the library. Null is allowed and leaves no layers,
// parameters or bindings.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    ctrl_ = std::move(c);
    controller = ctrl_ ? ctrl_->name : std::string();
    // Both names must match, or the next EnsureController would take this controller for an
    // outdated one and look its name up in the library.
    loadedName_ = controller;
    loadFailed_ = false;
    ResetBindings();
    failedEvents_.clear();
    Rebind();
}

const AnimatorController* Animator::runtimeController() {
    EnsureController();
    return ctrl_.get();
}

// Brings ctrl_ in line with the controller field and returns whether there is one to play. It is
// cheap when nothing changed, so callers use it freely; when it does load, all layers and
// parameters start from their defaults.
bool Animator::EnsureController() {
    if (ctrl_ && loadedName_ == controller) return true;
    if (controller.empty()) {
        if (ctrl_) {
            ctrl_.reset();
            layers_.clear();
            params_.clear();
        }
        return false;
    }
    // A name that failed is not looked up again on every call; another name or SetController opens
    // the way for a new attempt.
    if (loadFailed_ && loadedName_ == controller) return false;
    loadedName_ = controller;
    ctrl_ = AnimationLibrary::Get().Controller(controller);
    loadFailed_ = !ctrl_;
    ResetBindings();
    // The set holds addresses of events inside the old controller, which mean nothing for the new
    // one.
    failedEvents_.clear();
    if (!ctrl_) {
        layers_.clear();
        params_.clear();
        return false;
    }
    Rebind();
    return true;
}

void Animator::ResetBindings() {
    // One binding per track of every state, laid out once per controller, so applying a pose
    // looks its targets up by index and never grows a table while playing.
    bindings_.clear();
    firstBinding_.clear();
    if (!ctrl_) return;
    size_t tracks = 0, states = 0;
    for (const auto& layer : ctrl_->layers) {
        states += layer.states.size();
        for (const auto& st : layer.states) tracks += st.motion ? st.motion->tracks.size() : 0;
    }
    bindings_.resize(tracks);
    firstBinding_.reserve(states);
    size_t next = 0;
    for (const auto& layer : ctrl_->layers)
        for (const auto& st : layer.states) {
            // A state without a clip takes no slots but still gets an entry, so the index stays
            // aligned with the states: track counts 2, 0, 3 give first bindings 0, 2, 2.
            firstBinding_.push_back(static_cast<uint32_t>(next));
            next += st.motion ? st.motion->tracks.size() : 0;
        }
}

// Restarts the run without touching the bindings, which depend on the controller alone. No pose is
// written here; the default states show with the next step.
void Animator::Rebind() {
    // Tells a step in progress that its state is gone, for instance when an event calls Rebind.
    ++serial_;
    layers_.clear();
    params_.clear();
    if (!ctrl_) return;
    // params_ has the same order as the controller's parameters, so the resolved indices in
    // conditions and states address it directly.
    for (const auto& p : ctrl_->parameters) params_.push_back(p.initial);
    layers_.resize(ctrl_->layers.size());
    for (size_t l = 0; l < layers_.size(); ++l) {
        layers_[l].state = ctrl_->layers[l].defaultIndex;
        layers_[l].time = 0.0f;
        layers_[l].fresh = true;
    }
}

int Animator::layerCount() {
    EnsureController();
    return static_cast<int>(layers_.size());
}

// ---- lifecycle ------------------------------------------------------------------------------

// The controller and its binding slots are laid out as soon as the object is built, so a copy
// made ahead of play wakes without allocating.
void Animator::OnConstructed() { EnsureController(); }

// Picks up a name changed since construction; otherwise this returns at once.
void Animator::Awake() { EnsureController(); }

void Animator::OnEnable() {
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        // The reset waits until here so that the object wakes in its default states; the flag is
        // cleared first, so it happens once per deactivation.
        if (EnsureController()) Rebind();
    }
}

void Animator::OnDisable() {
    // Only a deactivated object starts over; disabling the component just stops the steps.
    if (!keepStateOnDisable && gameObject() && !gameObject()->activeInHierarchy()) resetOnEnable_ = true;
}

void Animator::LateUpdate() {
    Update(updateMode == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

// ---- parameters -----------------------------------------------------------------------------

int Animator::Param(std::string_view name, const char* op) {
    // Shared lookup of the setters and getters: -1 means the problem was already reported, and the
    // callers then do nothing or return false or zero.
    if (!EnsureController()) {
        WarnOnce("Animator on '" + this->name() + "': " + op + "('" + std::string(name) +
                 "') without a controller");
        return -1;
    }
    int i = ctrl_->FindParameter(name);
    if (i < 0)
        WarnOnce("Animator on '" + this->name() + "': the controller '" + ctrl_->name + "' has no parameter '" +
                 std::string(name) + "'");
    return i;
}

// All parameters live as floats whatever their declared type, and the setters do not check that
// type: a bool is 1 or 0 and reads as true above 0.5.
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Param(name, "SetBool"); i >= 0) params_[i] = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Param(name, "SetFloat"); i >= 0) params_[i] = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    // A float holds whole numbers exactly up to 16777216; larger ones may be rounded, which
    // matters to Equals conditions.
    if (int i = Param(name, "SetInteger"); i >= 0) params_[i] = static_cast<float>(value);
}
// The trigger stays set across frames until a transition that lists it fires, ResetTrigger is
// called or Rebind restores the defaults.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Param(name, "SetTrigger"); i >= 0) params_[i] = 1.0f;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Param(name, "ResetTrigger"); i >= 0) params_[i] = 0.0f;
}
bool Animator::GetBool(std::string_view name) {
    int i = Param(name, "GetBool");
    return i >= 0 && params_[i] > 0.5f;
}
float Animator::GetFloat(std::string_view name) {
    int i = Param(name, "GetFloat");
    return i >= 0 ? params_[i] : 0.0f;
}
int Animator::GetInteger(std::string_view name) {
    int i = Param(name, "GetInteger");
    // Rounds to nearest with halves away from zero, so a stored 2.5 reads as 3 and -2.5 as -3.
    return i >= 0 ? static_cast<int>(std::lround(params_[i])) : 0;
}
bool Animator::HasParameter(std::string_view name) {
    return EnsureController() && ctrl_->FindParameter(name) >= 0;
}

// Checks the name before the real setter runs, so the failure goes back to the caller as a status
// and Param has nothing to warn about.
MethodStatus Animator::MissingParameter(std::string_view n) {
    if (!EnsureController()) return MethodStatus::Failed("'" + name() + "' has no animator controller");
    if (ctrl_->FindParameter(n) >= 0) return {};
    return MethodStatus::Failed("the controller '" + ctrl_->name + "' has no parameter '" + std::string(n) + "'");
}
MethodStatus Animator::SetTriggerName(std::string n) {
    MethodStatus s = MissingParameter(n);
    if (s.ok()) SetTrigger(n);
    return s;
}
MethodStatus Animator::ResetTriggerName(std::string n) {
    MethodStatus s = MissingParameter(n);
    if (s.ok()) ResetTrigger(n);
    return s;
}
MethodStatus Animator::SetBoolName(std::string n, bool v) {
    MethodStatus s = MissingParameter(n);
    if (s.ok()) SetBool(n, v);
    return s;
}
MethodStatus Animator::SetFloatName(std::string n, float v) {
    MethodStatus s = MissingParameter(n);
    if (s.ok()) SetFloat(n, v);
    return s;
}
MethodStatus Animator::SetIntegerName(std::string n, int v) {
    MethodStatus s = MissingParameter(n);
    if (s.ok()) SetInteger(n, v);
    return s;
}

// ---- states ---------------------------------------------------------------------------------

MethodStatus Animator::PlayFromContent(std::string_view state, float normalizedTime) {
    // The state is looked up before Play is called, because Play itself only logs a missing state
    // and returns nothing.
    if (!EnsureController()) return MethodStatus::Failed("'" + name() + "' has no animator controller");
    for (const auto& layer : ctrl_->layers)
        if (layer.FindState(state) >= 0) {
            // Layer -1 makes Play search in the same order, so it lands in the layer just found.
            Play(state, -1, normalizedTime);
            return {};
        }
    return MethodStatus::Failed("the controller '" + ctrl_->name + "' has no state '" + std::string(state) + "'");
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    AnimatorStateInfo info;
    // A bad layer, or no controller, yields the default info, whose empty name makes IsName false.
    if (!EnsureController() || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
    const LayerRun& run = layers_[layer];
    const AnimatorLayer& def = ctrl_->layers[layer];
    if (run.state < 0) return info;
    const AnimatorState& st = def.states[run.state];
    info.name = st.name;
    info.layerName = def.name;
    info.length = st.Length();
    // Not wrapped: 2.5 seconds into a looping one-second clip reads as 2.5. Length is never zero,
    // as empty states count as one second.
    info.normalizedTime = run.time / info.length;
    // The state's own speed only, without its speed parameter or the animator's speed.
    info.speed = st.speed;
    info.loop = st.motion && st.motion->loop;
    return info;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    if (!EnsureController()) {
        WarnOnce("Animator on '" + name() + "': Play('" + std::string(state) + "') without a controller");
        return;
    }
    int found = -1, index = -1;
    for (int l = 0; l < static_cast<int>(ctrl_->layers.size()); ++l) {
        // A layer index beyond the last one matches nothing and ends in the warning below.
        if (layer >= 0 && l != layer) continue;
        index = ctrl_->layers[l].FindState(state);
        if (index >= 0) {
            found = l;
            break;
        }
    }
    if (found < 0) {
        WarnOnce("Animator on '" + name() + "': the controller '" + ctrl_->name + "' has no state '" +
                 std::string(state) + "'" + (layer >= 0 ? " in layer " + std::to_string(layer) : ""));
        return;
    }
    const AnimatorState& st = ctrl_->layers[found].states[index];
    float time = 0.0f;
    // From passes to seconds: 0.5 in a two-second state starts at 1.0. A negative value falls
    // through to the kept time, or to zero for a state that is not playing.
    if (normalizedTime >= 0.0f) time = normalizedTime * st.Length();
    else if (layers_[found].state == index) time = layers_[found].time;
    // Even when the state and time stay the same this counts as a new entry, so events exactly at
    // that time can fire on the next step.
    Enter(found, index, time);
}

// The single way into a state, for Play and for transitions. Events wait for the next step; the
// run is filled in before the pose is written, because that write may call back into this
// animator.
void Animator::Enter(int layer, int state, float time) {
    ++serial_;
    LayerRun& run = layers_[layer];
    run.state = state;
    run.time = time;
    run.fresh = true;
    // The new pose shows at once, so a Play followed by a read sees it.
    ApplyPose(layer, state, time);
}

void Animator::Update(float dt) {
    if (!EnsureController()) return;
    // A NaN or infinite step would stick in the layer's time for good. Negative steps pass and run
    // the state backwards.
    if (!std::isfinite(dt)) return;
    std::shared_ptr<const AnimatorController> keep = ctrl_;  // an event may swap the controller
    float scaled = dt * speed;
    // Size and controller are tested again for each layer, since the previous layer's events may
    // have changed both.
    for (size_t l = 0; l < layers_.size() && ctrl_ == keep; ++l) StepLayer(static_cast<int>(l), scaled);
}

// Order matters: the pose is written first, so event handlers see the object as it is at the new
// time, and transitions are judged last, over the same span of time.
void Animator::StepLayer(int layer, float dt) {
    LayerRun& run = layers_[layer];
    if (run.state < 0) return;
    const AnimatorState& st = ctrl_->layers[layer].states[run.state];
    // The speed parameter multiplies the state's speed: speed 2 with a parameter of 0.5 runs at
    // the normal rate, and a parameter of 0 freezes the state.
    float rate = st.speed * (st.speedParam >= 0 ? params_[st.speedParam] : 1.0f);
    float prev = run.time;
    bool inclusive = run.fresh;
    // Cleared before anything can call back, so that an Enter from a callback can set it again for
    // its own first step.
    run.fresh = false;
    run.time += dt * rate;
    float cur = run.time;
    ApplyPose(layer, run.state, cur);
    uint64_t serial = serial_;
    // After a state change prev and cur belong to the old state, so testing transitions with them
    // would be wrong.
    if (!FireEvents(layer, st, prev, cur, inclusive) || serial != serial_) return;
    float len = st.Length();
    CheckTransitions(layer, prev / len, cur / len, inclusive);
}

// Fires the events in the span from prev to cur, without prev itself unless the state was just
// entered, so that neighbouring steps do not fire an event twice. Backward steps fire none.
// Returns false when a handler changed what is playing.
bool Animator::FireEvents(int layer, const AnimatorState& st, float prev, float cur, bool inclusive) {
    if (!st.motion || st.motion->events.empty() || cur < prev) return true;
    const AnimationClip& clip = *st.motion;
    float len = clip.Length();
    auto passed = [&](float t) { return (inclusive ? t >= prev : t > prev) && t <= cur; };
    int firstPass = 0, lastPass = 0;
    if (clip.loop && len > 0.0f) {
        // A loop's events recur in each pass: with length 1, prev 0.9 and cur 2.2, passes 0 to 2
        // are scanned and an event at 0.1 fires at 1.1 and 2.1. Clips that do not loop have pass 0
        // only.
        firstPass = std::max(0, static_cast<int>(std::floor(prev / len)));
        lastPass = static_cast<int>(std::floor(cur / len));
        // After a huge step the latest passes are kept and the oldest are dropped.
        if (lastPass - firstPass > kMaxPassesPerStep) firstPass = lastPass - kMaxPassesPerStep;
    }
    uint64_t serial = serial_;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : clip.events) {
            float t = pass * len + e.time;
            if (!passed(t)) continue;
            std::string error;
            // Every failing call is still attempted again, but each event's failure is logged once
            // per controller.
            if (!InvokeMethod(gameObject(), e.component, e.method, e.args, &error) &&
                failedEvents_.insert(&e).second)
                Debug::LogError(e.where + ": the event '" + e.method + "' on '" + name() + "' failed: " + error);
            // The call may have played another state or switched this animator off.
            if (serial != serial_ || !ctrl_ || layer >= static_cast<int>(layers_.size())) return false;
        }
    }
    return true;
}

// All conditions must hold, so an empty list holds at once. Triggers are only read here; they are
// cleared when the transition fires.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = params_[c.param];
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::Greater: ok = v > c.threshold; break;
            case AnimatorConditionMode::Less: ok = v < c.threshold; break;
            // Exact comparison, which suits integers and set values but rarely a computed float.
            case AnimatorConditionMode::Equals: ok = v == c.threshold; break;
            case AnimatorConditionMode::NotEquals: ok = v != c.threshold; break;
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::Trigger: ok = v > 0.5f; break;
            case AnimatorConditionMode::False: ok = v <= 0.5f; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per step. Any-state transitions come before the state's own, and
// within a list the first match wins, so order in the content is priority.
bool Animator::CheckTransitions(int layer, float prevN, float curN, bool inclusive) {
    const AnimatorLayer& def = ctrl_->layers[layer];
    int current = layers_[layer].state;
    auto exitReached = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime()) return true;
        // Counted from the state's start, so 2.5 means halfway through the third pass, and it
        // stays reached from then on.
        if (t.exitTime >= 1.0f) return curN >= t.exitTime;
        // Below one pass, the exit point comes round once per pass.
        double k = inclusive ? std::ceil(prevN - t.exitTime) : std::floor(prevN - t.exitTime) + 1.0;
        // k is the first pass whose exit point lies beyond prevN: exit 0.75 with prevN 1.7 gives k
        // 1, so the point 1.75 is reached at curN 1.8. From prevN 1.8 the next is 2.75, so a
        // condition that comes true late waits for another pass. Negative passes do not count.
        k = std::max(0.0, k);
        return t.exitTime + k <= curN;
    };
    auto fire = [&](const AnimatorTransition& t) {
        // Cleared before Enter, so a trigger set again by a callback of the new pose survives.
        for (const auto& c : t.conditions)
            if (ctrl_->parameters[c.param].type == AnimatorParameterType::Trigger) params_[c.param] = 0.0f;
        const AnimatorState& target = def.states[t.target];
        Enter(layer, t.target, t.offset * target.Length());
    };
    for (const auto& t : def.anyStateTransitions) {
        // Without this, a condition that stays true would restart the state on every step.
        if (t.target == current && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && exitReached(t)) {
            fire(t);
            return true;
        }
    }
    for (const auto& t : def.states[current].transitions) {
        if (ConditionsHold(t) && exitReached(t)) {
            fire(t);
            return true;
        }
    }
    return false;
}

// ---- poses ----------------------------------------------------------------------------------

void Animator::ApplyPose(int layer, int state, float time) {
    // Held: a field written here may switch objects on or off, and their callbacks may swap
    // this animator's controller.
    std::shared_ptr<const AnimatorController> keep = ctrl_;
    const AnimatorState& st = keep->layers[layer].states[state];
    if (!st.motion) return;
    size_t slot = static_cast<size_t>(state);
    // States are numbered across layers, as ResetBindings laid them out: with 3 states in layer 0,
    // state 1 of layer 1 is slot 4.
    for (int l = 0; l < layer; ++l) slot += keep->layers[l].states.size();
    const size_t first = firstBinding_[slot];
    const float clipTime = st.motion->ClipTime(time);
    const auto& tracks = st.motion->tracks;
    // Stops as soon as the controller changes, because bindings_ then belongs to other tracks.
    for (size_t i = 0; i < tracks.size() && ctrl_ == keep; ++i) Apply(tracks[i], bindings_[first + i], clipTime);
}

// Finds what a track writes to and keeps it in the slot. Returns false when the target cannot be
// found; the next pose tries again, so an object that appears later is picked up.
bool Animator::Bind(const ClipTrack& track, Binding& b) {
    // A kept target is used while its reference still tests true; once it no longer does, the
    // lookup runs anew.
    if (b.target == Binding::Target::Active ? bool(b.object) : bool(b.component)) return true;
    GameObject* go = gameObject();
    if (!track.path.empty()) {
        Transform* t = transform()->Find(track.path);
        go = t ? t->gameObject() : nullptr;
    }
    // The message is built only the first time: a track that cannot bind is tried every frame.
    auto fail = [&](auto why) {
        if (!b.reported) {
            b.reported = true;
            Debug::LogWarning(track.where + ": " + why() + " (animator on '" + name() + "')");
        }
        return false;
    };
    if (!go) return fail([&] { return "no object at '" + track.path + "'"; });
    b.object = go;
    if (track.component == "GameObject") {
        b.target = Binding::Target::Active;
        b.kind = FieldChannel::Kind::Bool;
        return true;
    }
    Component* c = nullptr;
    if (track.component == "Transform") {
        c = go->transform();
    } else if (const ComponentType* type = ComponentRegistry::Get().Find(track.component)) {
        c = go->GetComponent(*type);
    }
    if (!c) return fail([&] { return "'" + go->name() + "' has no " + track.component; });
    b.component = c;
    if (track.field == "enabled" && dynamic_cast<Behaviour*>(c)) {
        // Through SetEnabled, so the component gets its callbacks.
        b.target = Binding::Target::Enabled;
        b.kind = FieldChannel::Kind::Bool;
        return true;
    }
    std::string why;
    b.kind = track.channel.Probe(*c, &why);
    if (b.kind == FieldChannel::Kind::None) {
        // Otherwise the test at the top would take this slot for bound although it has no usable
        // kind.
        b.component = nullptr;
        return fail([&] { return track.component + "." + track.field + ": " + why; });
    }
    b.target = Binding::Target::Field;
    return true;
}

void Animator::Apply(const ClipTrack& track, Binding& b, float clipTime) {
    if (!Bind(track, b)) return;
    float value = IsSwitch(b.kind) ? track.StepValue(clipTime) : track.curve.Evaluate(clipTime);
    switch (b.target) {
        case Binding::Target::Active:
            // Called only on a real change, as the pose is written every step.
            if (GameObject* go = b.object.get(); go && go->activeSelf() != (value > 0.5f)) go->SetActive(value > 0.5f);
            break;
        case Binding::Target::Enabled:
            if (auto* beh = dynamic_cast<Behaviour*>(b.component.get())) beh->SetEnabled(value > 0.5f);
            break;
        case Binding::Target::Field:
            if (Component* c = b.component.get()) track.channel.Write(*c, value);
            break;
    }
}

}  // namespace tw
