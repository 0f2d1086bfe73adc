#pragma once
// An animator controller: parameters, layers of states with clips, and transitions.
// Content form (content/animators/NAME.json):
//   {"parameters": [{"name": "Run", "type": "Bool"}, {"name": "AnimSpeed", "type": "Float", "default": 1},
//                   {"name": "Landing", "type": "Trigger"}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "player_idle",
//                "transitions": [{"to": "Run", "conditions": [{"parameter": "Run", "mode": "True"}]}]},
//               {"name": "Jumping", "clip": "player_jump", "speedParameter": "AnimSpeed",
//                "transitions": [{"to": "Idle", "exitTime": 1}]}],
//    "anyStateTransitions": [{"to": "Jumping", "conditions": [{"parameter": "Jump", "mode": "True"}]}],
//    "clips": [{"name": "player_idle", "loop": true, "tracks": [...]}]}
// or, with several layers, "layers": [{"name": "Base", "defaultState": ..., "states": [...],
// "anyStateTransitions": [...]}] in place of the three top-level keys.
// A state's "clip" names a clip of "clips" or a file content/animations/NAME.json; no clip is an
// empty state of one nominal second. Condition modes: Greater, Less, Equals, NotEquals (float or
// int), True, False (bool or trigger), Trigger. "exitTime" is in normalised state time; without
// it a transition waits for its conditions only. Transitions are immediate (no cross-fade) and
// start the target at "offset" (normalised). Triggers are consumed by the transition they fire.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.h"
#include "platform/scene/fields.h"

namespace tw {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
TW_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

enum class AnimatorConditionMode { Greater, Less, Equals, NotEquals, True, False, Trigger };
TW_ENUM(AnimatorConditionMode, Greater, Less, Equals, NotEquals, True, False, Trigger)

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    nlohmann::json defaultValue;  // a number, or true/false for bools
    float initial = 0.0f;         // the default as a number (bools 0 or 1)
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("type", type);
        v("default", defaultValue);
    }
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0.0f;
    int param = -1;  // resolved
    void Fields(FieldVisitor& v) {
        v("parameter", parameter);
        v("mode", mode);
        v("threshold", threshold);
    }
};

struct AnimatorTransition {
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  // below 0: none
    float offset = 0.0f;
    bool canTransitionToSelf = false;  // any-state transitions only
    int target = -1;                   // resolved
    bool hasExitTime() const { return exitTime >= 0.0f; }
    void Fields(FieldVisitor& v) {
        v("to", to);
        v("conditions", conditions);
        v("exitTime", exitTime);
        v("offset", offset);
        v("canTransitionToSelf", canTransitionToSelf);
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter that multiplies the speed
    std::vector<AnimatorTransition> transitions;
    std::shared_ptr<const AnimationClip> motion;  // resolved
    int speedParam = -1;                           // resolved
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("clip", clip);
        v("speed", speed);
        v("speedParameter", speedParameter);
        v("transitions", transitions);
    }
    // Seconds of one pass: the clip's length, or one second for an empty state.
    float Length() const {
        float l = motion ? motion->Length() : 0.0f;
        return l > 0.0f ? l : 1.0f;
    }
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    int defaultIndex = 0;  // resolved
    void Fields(FieldVisitor& v) {
        v("name", name);
        v("defaultState", defaultState);
        v("states", states);
        v("anyStateTransitions", anyStateTransitions);
    }
    int FindState(std::string_view stateName) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return static_cast<int>(i);
        return -1;
    }
};

struct AnimatorController {
    std::string name;
    std::string file;  // relative to the data folder
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    std::vector<std::shared_ptr<const AnimationClip>> clips;  // the inline ones

    int FindParameter(std::string_view parameterName) const {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].name == parameterName) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace tw
