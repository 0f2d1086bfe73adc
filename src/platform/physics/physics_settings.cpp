/*
 * Turns the project's JSON physics section into a PhysicsSettings value and keeps the table of
 * which layers collide. Reading starts from the defaults, and a flag or count is overwritten only
 * when its value passes the check, so one bad entry does not cost the others. Errors go through
 * one lambda, which logs each and also appends it to the caller's list if there is one. The table
 * holds one 16-bit mask per layer.
 */
#include "platform/physics/physics_settings.h"

#include <string>

#include "platform/base/log.h"

namespace tw {

namespace {
constexpr const char* kFile = "content/project.json";
constexpr const char* kKnownKeys[] = {"gravity", "ignore", "queriesHitTriggers", "queriesStartInColliders",
                                      "autoSyncTransforms", "allowSleeping", "velocityIterations",
                                      "positionIterations"};
}  // namespace

// Bit b of masks_[a] says whether layers a and b collide; all bits start set, so every pair does
// until told otherwise.
PhysicsSettings::PhysicsSettings() { masks_.fill(0xFFFF); }

bool PhysicsSettings::Collides(int a, int b) const {
    if (a < 0 || b < 0 || a >= kCollisionLayers || b >= kCollisionLayers) return false;
    return (masks_[a] >> b) & 1u;
}

// Both halves of the pair change together, so masks_ stays symmetric and Collides(a, b) equals
// Collides(b, a). Switching off 2 and 5 in a full table leaves masks_[2] = 0xFFDF and masks_[5] =
// 0xFFFB. A layer outside 0 to 15 is ignored.
void PhysicsSettings::SetCollides(int a, int b, bool collides) {
    if (a < 0 || b < 0 || a >= kCollisionLayers || b >= kCollisionLayers) return;
    if (collides) {
        masks_[a] |= static_cast<uint16_t>(1u << b);
        masks_[b] |= static_cast<uint16_t>(1u << a);
    } else {
        masks_[a] &= static_cast<uint16_t>(~(1u << b));
        masks_[b] &= static_cast<uint16_t>(~(1u << a));
    }
}

uint16_t PhysicsSettings::CollisionMask(int layer) const {
    return layer >= 0 && layer < kCollisionLayers ? masks_[layer] : 0;
}

PhysicsSettings PhysicsSettings::FromProject(const ProjectSettings& project, std::vector<ContentError>* errors) {
    PhysicsSettings s;
    // Gravity arrives already parsed in the project, though its key still counts as known below.
    s.gravity = project.gravity;
    auto error = [&](std::string path, std::string message) {
        ContentError e{kFile, std::move(path), std::move(message)};
        Debug::LogError(e.ToString());
        if (errors) errors->push_back(std::move(e));
    };

    for (size_t i = kCollisionLayers; i < project.layers.size(); ++i)
        if (!project.layers[i].empty())
            error("/layers/" + std::to_string(i), "'" + project.layers[i] + "' is past the " +
                                                      std::to_string(kCollisionLayers) +
                                                      " layers that can collide; its objects collide as Default");

    const nlohmann::json& p = project.physics;
    if (!p.is_object()) return s;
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
        // The range is checked as long long before the narrowing to int, so a huge number is
        // refused instead of wrapping into range.
        if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 100)
            out = it->get<int>();
        else error(std::string("/physics/") + key, "expected a whole number from 1 to 100");
    };
    count("velocityIterations", s.velocityIterations);
    count("positionIterations", s.positionIterations);

    auto it = p.find("ignore");
    if (it == p.end()) return s;
    if (!it->is_array()) {
        error("/physics/ignore", "expected a list of layer pairs, e.g. [[\"Player\", \"UI\"]]");
        return s;
    }
    // Appends the layer numbers that n stands for: one for a name, 0 to 15 for "*". On false it
    // has logged the reason and out is unchanged.
    auto layerOf = [&](const nlohmann::json& n, const std::string& path, std::vector<int>& out) {
        if (!n.is_string()) {
            error(path, "expected a layer name or \"*\"");
            return false;
        }
        std::string name = n.get<std::string>();
        if (name == "*") {
            for (int l = 0; l < kCollisionLayers; ++l) out.push_back(l);
            return true;
        }
        // A name listed twice gives the lower layer. The empty check stops an empty entry from
        // matching an unnamed slot.
        for (size_t l = 0; l < project.layers.size(); ++l)
            if (project.layers[l] == name && !name.empty()) {
                if (l >= static_cast<size_t>(kCollisionLayers)) {
                    error(path, "'" + name + "' is past the " + std::to_string(kCollisionLayers) +
                                    " layers that can collide");
                    return false;
                }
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
        bool okA = layerOf(pair[0], path + "/0", a);
        bool okB = layerOf(pair[1], path + "/1", b);
        // Both sides are resolved first, so a pair with two bad names reports both. ["UI", "*"]
        // makes 16 calls, one of them UI with itself.
        if (!okA || !okB) continue;
        for (int la : a)
            for (int lb : b) s.SetCollides(la, lb, false);
    }
    return s;
}

}  // namespace tw
