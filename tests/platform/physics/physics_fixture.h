/*
 * Gives each test a fresh scene and physics world, with one-call helpers that add walls, triggers
 * and bodies. Tests build a course first, then advance whole scene frames, then read positions or
 * logged contacts. A log component writes each message to its own list and, through a static
 * pointer, to the fixture's journal, so messages from several objects end up in one list in order
 * of arrival. The pointer is live only between SetUp and TearDown.
 */
#pragma once
// A scene with a physics world and helpers to build small courses in code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/collision2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"

namespace tw::test {

// The position in this list is the layer number: Default is 0, UI is 12, Ignore Raycast is 15. The
// settings tests index into it, so reordering or adding names changes what they check.
inline const std::vector<std::string> kGameLayers = {
    "Default", "Ground", "NoJumpCollision", "Death", "Water", "Vine", "Sand", "SlowMo",
    "Player",  "Rope",   "Lava",            "Jackpot", "UI",  "Open", "Closed", "Ignore Raycast"};

// Writes every contact message it gets as "label:Kind:other", and keeps the last collision.
class ContactLog : public Behaviour {
public:
    // Shared by every log component. While it is null, messages are still kept in each component's
    // own events.
    static inline std::vector<std::string>* sink = nullptr;
    std::string label;
    Collision2D last;
    std::vector<Collision2D> enters;
    std::function<void(Collision2D&)> onEnter, onStay;
    std::function<void(Collider2D&)> onTriggerEnter;

    // The message is noted and the collision copied before the callback runs, so a callback that
    // destroys or moves things cannot lose the record.
    void OnCollisionEnter2D(Collision2D& c) override {
        Note("Enter", c.collider.get());
        last = c;
        enters.push_back(c);
        if (onEnter) onEnter(c);
    }
    void OnCollisionStay2D(Collision2D& c) override {
        Note("Stay", c.collider.get());
        last = c;
        if (onStay) onStay(c);
    }
    void OnCollisionExit2D(Collision2D& c) override { Note("Exit", c.collider.get()); }
    void OnTriggerEnter2D(Collider2D& o) override {
        Note("TriggerEnter", &o);
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(Collider2D& o) override { Note("TriggerStay", &o); }
    void OnTriggerExit2D(Collider2D& o) override { Note("TriggerExit", &o); }

    int Count(const std::string& kind) const {
        int n = 0;
        for (const auto& e : events)
            if (e == kind) ++n;
        return n;
    }
    std::vector<std::string> events;  // kinds only, for counting

private:
    // With label "Player", an Enter from the ground is written as "Player:Enter:Ground". An empty
    // label falls back to the object's name, and a null collider is written as "?".
    void Note(const char* kind, Collider2D* other) {
        events.push_back(kind);
        if (sink) sink->push_back((label.empty() ? name() : label) + ":" + kind + ":" + (other ? other->name() : "?"));
    }
};

class PhysicsTest : public ::testing::Test {
public:
    void SetUp() override {
        Time::Reset();
        Layers::Define(kGameLayers);
        ContactLog::sink = &journal;
        scene = std::make_unique<Scene>("physics-test");
        world = std::make_unique<PhysicsWorld>(*scene, Settings());
    }
    void TearDown() override {
        // The world was built on a reference to the scene, so it goes first. The sink is cleared
        // last, so messages sent during teardown still have a journal to go to.
        world.reset();
        scene.reset();
        ContactLog::sink = nullptr;
    }
    // SetUp calls this, not a constructor, so an override in a derived fixture takes effect.
    virtual PhysicsSettings Settings() { return PhysicsSettings{}; }

    GameObject* Object(const std::string& name, Vector2 at, const std::string& layer = "Default") {
        GameObject* g = scene->CreateGameObject(name);
        g->transform()->SetPosition(Vector3(at));
        g->SetLayer(layer);
        return g;
    }
    // A static box (no body).
    BoxCollider2D* Wall(const std::string& name, Vector2 at, Vector2 size, const std::string& layer = "Ground",
                        float angleDegrees = 0.0f) {
        GameObject* g = Object(name, at, layer);
        g->transform()->SetEulerAngles({0, 0, angleDegrees});
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    BoxCollider2D* Trigger(const std::string& name, Vector2 at, Vector2 size, const std::string& layer = "Water") {
        BoxCollider2D* box = Wall(name, at, size, layer);
        box->SetIsTrigger(true);
        return box;
    }
    // A box with a body.
    Rigidbody2D* Body(const std::string& name, Vector2 at, Vector2 size = {1, 1}, const std::string& layer = "Player",
                      RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* g = Object(name, at, layer);
        g->AddComponent<BoxCollider2D>()->SetSize(size);
        auto* rb = g->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        return rb;
    }
    ContactLog* Log(GameObject* g, const std::string& label = "") {
        auto* log = g->AddComponent<ContactLog>();
        log->label = label.empty() ? g->name() : label;
        return log;
    }
    // A frame lasts exactly one fixed step, so n counts physics steps too: with a step of 0.02 s,
    // Steps(50) is one second.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(Time::fixedDeltaTime);
    }
    // Compares the whole entry, label and other name included, unlike the log's own count, which
    // looks at kinds alone.
    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : journal)
            if (e == entry) ++n;
        return n;
    }
    std::string Journal() const {
        std::string s;
        for (const auto& e : journal) s += e + "\n";
        return s;
    }

    std::vector<std::string> journal;
    std::unique_ptr<Scene> scene;
    // Declared after the scene and the journal, so it is also destroyed before them if TearDown
    // has not reset it.
    std::unique_ptr<PhysicsWorld> world;
};

inline LayerMask Mask(std::initializer_list<std::string_view> names) { return LayerMask::GetMask(names); }

}  // namespace tw::test
