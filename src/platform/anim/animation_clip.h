#pragma once
// A clip: curves that drive fields of objects under the animated object, and events that call
// operations on it. Content form (content/animations/NAME.json, or inline in a controller):
//   {"length": 0.5, "loop": false,
//    "tracks": [{"path": "Body/Head", "component": "Transform", "field": "localPosition.y",
//                "keys": [[0, 0], [0.25, 1, 0, 0], [0.5, 0]]},
//               {"path": "Sparkle", "component": "GameObject", "field": "active", "keys": [[0, 0], [0.2, 1]]}],
//    "events": [{"time": 0.5, "method": "DisablePanel", "args": []}]}
// "path" is relative to the animated object ("" is the object itself). "component" is a content
// type name, "Transform", or "GameObject" (whose one field is "active"). Bool fields, "active"
// and "enabled" take the value of the latest key at or before the time (above 0.5 is true).
// "length" defaults to the last key or event time.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/curve.h"
#include "platform/anim/field_channel.h"
#include "platform/scene/fields.h"

namespace tw {

struct AnimationEvent {
    float time = 0.0f;
    std::string method;
    std::string component;  // optional: the component type that should answer
    nlohmann::json args = nlohmann::json::array();
    std::string where;  // file and JSON path, for messages
    void Fields(FieldVisitor& v) {
        v("time", time);
        v("method", method);
        v("component", component);
        v("args", args);
    }
};

struct ClipTrack {
    std::string path;
    std::string component = "Transform";
    std::string field;
    AnimationCurve curve;
    FieldChannel channel;  // built from `field` at load
    std::string where;
    void Fields(FieldVisitor& v) {
        v("path", path);
        v("component", component);
        v("field", field);
        VisitKeys(v, "keys", curve.keys);
    }
    // The value of the latest key at or before t: for switches.
    float StepValue(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = -1.0f;  // below 0: taken from the keys and events
    bool loop = false;
    std::vector<ClipTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time at load
    std::string where;

    void Fields(FieldVisitor& v) {
        v("name", name);
        v("length", length);
        v("loop", loop);
        v("tracks", tracks);
        v("events", events);
    }
    float Length() const;
    // Time inside the clip for a time since the state began: wrapped when looping, else clamped.
    float ClipTime(float stateTime) const;
};

}  // namespace tw
