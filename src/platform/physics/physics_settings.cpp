/*
 * Turns the project's layer names and physics section into settings, and keeps the table of which
 * layers collide in 2D. A symmetric matrix of layer pairs is the source; the sixteen collision
 * bits are derived from it by AssignBits, so a change made through SetPair takes full effect once
 * AssignBits has run again. FromProject relies on this: it clears the listed pairs first and gives
 * out the bits at the end, whichever way it returns. A bad entry is reported and leaves the
 * defaults standing.
 */
#include "platform/physics/physics_settings.h"

#include <string>

#include "platform/base/log.h"
#include "platform/scene/layers.h"

namespace tw {

namespace {
constexpr const char* kFile = "content/project.json";
constexpr const char* kKnownKeys[] = {"gravity", "ignore", "queriesHitTriggers", "queriesStartInColliders",
                                      "autoSyncTransforms", "allowSleeping", "velocityIterations",
                                      "positionIterations"};
}  // namespace

PhysicsSettings::PhysicsSettings() : PhysicsSettings(Layers::All()) {}

PhysicsSettings::PhysicsSettings(std::vector<std::string> layerNames) : names_(std::move(layerNames)) {
    // Keeps names_ no longer than matrix_ and bit_, so an index that Named accepts fits those
    // arrays too.
    if (names_.size() > kLayers) names_.resize(kLayers);
    matrix_.fill(0xFFFFFFFFu);
    AssignBits();
}

bool PhysicsSettings::Named(int layer) const {
    return layer >= 0 && layer < static_cast<int>(names_.size()) && !names_[static_cast<size_t>(layer)].empty();
}

// Numbers the bits afresh from the matrix, so a call can move a layer to another bit. With layers
// 0, 5 and 8 named and 5 ignoring every layer, layer 0 gets bit 0, layer 8 gets bit 1, layer 5
// stays at -1, and unnamed layer 1 then takes bit 2.
void PhysicsSettings::AssignBits() {
    bit_.fill(-1);
    overflow_.clear();
    int next = 0;
    // A layer that collides with itself counts. Named layers are tested against named ones,
    // unnamed layers against all 32.
    auto collidesWithSome = [this](int a, bool namedOnly) {
        for (int b = 0; b < kLayers; ++b)
            if (((matrix_[a] >> b) & 1u) && (!namedOnly || Named(b))) return true;
        return false;
    };
    for (int l = 0; l < kLayers; ++l) {
        if (!Named(l) || !collidesWithSome(l, true)) continue;
        if (next < kCollisionLayers) bit_[l] = static_cast<int8_t>(next++);
        else overflow_.push_back(l);
    }
    // Unnamed layers in the first sixteen keep colliding as they always did, while bits are left.
    for (int l = 0; l < kCollisionLayers && next < kCollisionLayers; ++l)
        if (!Named(l) && bit_[l] < 0 && collidesWithSome(l, false)) bit_[l] = static_cast<int8_t>(next++);
}

std::string PhysicsSettings::OverflowNames() const {
    std::string list;
    for (size_t i = 0; i < overflow_.size(); ++i) {
        // Three names read 'A', 'B' and 'C'; two read 'A' and 'B'.
        if (i > 0) list += i + 1 == overflow_.size() ? " and " : ", ";
        list += "'" + names_[static_cast<size_t>(overflow_[i])] + "'";
    }
    return list;
}

bool PhysicsSettings::Collides(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
    return (matrix_[a] >> b) & 1u;
}

void PhysicsSettings::SetCollides(int a, int b, bool collides) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    SetPair(a, b, collides);
    // Compared with the count after renumbering, so the error appears when a change pushes more
    // layers out, not on later changes that leave the count as it is.
    const size_t before = overflow_.size();
    AssignBits();
    if (overflow_.size() > before)
        Debug::LogError("More than " + std::to_string(kCollisionLayers) + " layers now collide in 2D physics; " +
                        OverflowNames() + " get no collision bit and collide with nothing");
}

void PhysicsSettings::SetPair(int a, int b, bool collides) {
    // Both halves of the pair are written, because Collides reads just the row of its first
    // argument and Box2D lets two shapes touch only if both masks agree.
    if (collides) {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    } else {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    }
}

int PhysicsSettings::CategoryBit(int layer) const { return layer >= 0 && layer < kLayers ? bit_[layer] : -1; }

uint16_t PhysicsSettings::CategoryBits(int layer) const {
    const int b = CategoryBit(layer);
    return b < 0 ? 0 : static_cast<uint16_t>(1u << b);
}

uint16_t PhysicsSettings::CollisionMask(int layer) const {
    if (CategoryBit(layer) < 0) return 0;
    uint16_t mask = 0;
    // A colliding layer without a bit adds 0 here, so it drops out of the mask.
    for (int other = 0; other < kLayers; ++other)
        if (Collides(layer, other)) mask |= CategoryBits(other);
    return mask;
}

PhysicsSettings PhysicsSettings::FromProject(const ProjectSettings& project, std::vector<ContentError>* errors) {
    PhysicsSettings s(project.layers);
    s.gravity = project.gravity;
    auto error = [&](std::string path, std::string message) {
        ContentError e{kFile, std::move(path), std::move(message)};
        // Logged before the move below empties e.
        Debug::LogError(e.ToString());
        if (errors) errors->push_back(std::move(e));
    };

    for (size_t i = kLayers; i < project.layers.size(); ++i)
        if (!project.layers[i].empty())
            error("/layers/" + std::to_string(i), "'" + project.layers[i] + "' is past the " + std::to_string(kLayers) +
                                                      " layers a project can name");
    // Once the matrix is read: the bits, and whether the colliding layers fit them.
    auto finish = [&]() -> PhysicsSettings {
        // The bits must be given out before overflow_ is read. With 18 colliding layers two are
        // left over, and the message counts 16 + 2.
        s.AssignBits();
        if (!s.overflow_.empty())
            error("/layers", std::to_string(kCollisionLayers + static_cast<int>(s.overflow_.size())) +
                                 " layers collide in 2D physics, past the " + std::to_string(kCollisionLayers) +
                                 " collision bits Box2D has; " + s.OverflowNames() +
                                 " get none and collide with nothing (a layer 2D physics does not use needs an "
                                 "ignore entry such as [\"Name\", \"*\"])");
        return s;
    };

    const nlohmann::json& p = project.physics;
    // A missing or malformed section still needs its bits, so this return goes through finish as
    // well.
    if (!p.is_object()) return finish();
    for (auto it = p.begin(); it != p.end(); ++it) {
        bool known = false;
        for (const char* k : kKnownKeys) known = known || it.key() == k;
        if (!known) {
            std::string list;
            for (const char* k : kKnownKeys) list += std::string(list.empty() ? "" : ", ") + k;
            error("/physics/" + it.key(), "unknown setting (known: " + list + ")");
        }
    }

    auto flag = [&](const char* key, bool& out) {
        auto it = p.find(key);
        if (it == p.end()) return;
        if (it->is_boolean()) out = it->get<bool>();
        else error(std::string("/physics/") + key, "expected true or false");
    };
    flag("queriesHitTriggers", s.queriesHitTriggers);
    flag("queriesStartInColliders", s.queriesStartInColliders);
    flag("autoSyncTransforms", s.autoSyncTransforms);
    flag("allowSleeping", s.allowSleeping);
    auto count = [&](const char* key, int& out) {
        auto it = p.find(key);
        if (it == p.end()) return;
        // The range is checked on the wide value before narrowing to int, so 4294967297 is refused
        // instead of wrapping to 1. A number written as 8.0 is not an integer here and is refused
        // too.
        if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 100)
            out = it->get<int>();
        else error(std::string("/physics/") + key, "expected a whole number from 1 to 100");
    };
    count("velocityIterations", s.velocityIterations);
    count("positionIterations", s.positionIterations);

    auto it = p.find("ignore");
    if (it == p.end()) return finish();
    if (!it->is_array()) {
        error("/physics/ignore", "expected a list of layer pairs, e.g. [[\"Player\", \"UI\"]]");
        return finish();
    }
    // Appends the layer numbers that one side of a pair stands for; the first of two layers with
    // the same name wins, and an empty name matches nothing.
    auto layerOf = [&](const nlohmann::json& n, const std::string& path, std::vector<int>& out) {
        if (!n.is_string()) {
            error(path, "expected a layer name or \"*\"");
            return false;
        }
        std::string name = n.get<std::string>();
        if (name == "*") {
            // Covers the unnamed layers as well, so "*" clears a whole row of the matrix.
            for (int l = 0; l < kLayers; ++l) out.push_back(l);
            return true;
        }
        for (size_t l = 0; l < project.layers.size() && l < static_cast<size_t>(kLayers); ++l)
            if (project.layers[l] == name && !name.empty()) {
                out.push_back(static_cast<int>(l));
                return true;
            }
        error(path, "unknown layer '" + name + "' (not in /layers)");
        return false;
    };
    for (size_t i = 0; i < it->size(); ++i) {
        const nlohmann::json& pair = (*it)[i];
        std::string path = "/physics/ignore/" + std::to_string(i);
        if (!pair.is_array() || pair.size() != 2) {
            error(path, "expected a pair of layer names, e.g. [\"Player\", \"UI\"]");
            continue;
        }
        std::vector<int> a, b;
        // Both sides are read before either result is tested, so a pair with two bad names reports
        // both.
        bool okA = layerOf(pair[0], path + "/0", a);
        bool okB = layerOf(pair[1], path + "/1", b);
        if (!okA || !okB) continue;
        // Clears each combination of the two sides: for ["UI", "*"] that is 1 x 32 pairs.
        for (int la : a)
            for (int lb : b) s.SetPair(la, lb, false);
    }
    return finish();
}

}  // namespace tw
