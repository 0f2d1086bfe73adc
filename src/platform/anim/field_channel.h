#pragma once
// One number inside a component's serialised fields, read and written through its Fields
// declaration: "localPosition.y", "color.a", "enabled", "settings.speed", "points.2.x".
// Vectors have channels x, y, z; colours r, g, b, a; rectangles x, y, width, height;
// rotations (quaternions) their Euler angles x, y, z in degrees.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/fields.h"

namespace tw {

class Component;

class FieldChannel {
public:
    enum class Kind { None, Bool, Integer, Number };

    FieldChannel() = default;
    explicit FieldChannel(std::string_view path);

    const std::string& path() const { return path_; }
    bool empty() const { return segments_.empty(); }

    // What the path names on this component: None (with a reason) when it names nothing
    // a single number can drive.
    Kind Probe(Component& target, std::string* why = nullptr) const;
    bool Read(Component& target, double& out) const;
    bool Write(Component& target, double value) const;

private:
    std::string path_;
    std::vector<std::string> segments_;
};

}  // namespace tw
