/*
 * Checks when a scene calls its behaviours' hooks, and in what order, as objects are made, shown,
 * hidden, copied, destroyed and stepped through frames. Many tests add Recorder components, which
 * write entries such as "A.Awake" into the fixture's journal, and compare that journal with an
 * expected list. Where only later events matter, the journal is cleared first. Hooks set on a
 * Recorder change the scene while it is still walking its objects, which covers changes made in
 * the middle of an activation, a disable or an update.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/scene/time.h"
#include "support/recorder.h"

namespace tw::test {
namespace {

class LifecycleTest : public ::testing::Test {
protected:
    // The clock and the default journal are static and outlast a test, so both are set afresh
    // here, before a test adds its first Recorder.
    void SetUp() override {
        Time::Reset();
        Recorder::defaultJournal = &journal;
    }
    // The journal dies with the fixture; the static pointer must not be left pointing at it.
    void TearDown() override { Recorder::defaultJournal = nullptr; }

    // The label is set only after AddComponent returns. On an active object Awake and OnEnable
    // have already run by then, so a test that needs a label or a hook in place for them builds
    // the object with CreateSuspended or under an inactive parent. With no label, entries carry
    // the object's name.
    Recorder* Add(GameObject* g, std::string label = {}) {
        auto* r = g->AddComponent<Recorder>();
        r->label = std::move(label);
        return r;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Frame(1.0f / 60.0f);
    }

    Journal journal;  // outlives the scene, whose teardown still reports
    Scene scene;
};

// Counts its construction hook and its wake, and what its field held when it was built.
class BuildProbe : public Behaviour {
public:
    int size = 0;
    int constructed = 0, awoken = 0, sizeWhenConstructed = -1;
    // Listing size here is what lets a copy receive the template's value. The counters are left
    // out, so a copy counts from its own start.
    void Fields(FieldVisitor& v) override {
        Behaviour::Fields(v);
        v("size", size);
    }
    // Keeps the value seen at this moment: 7 means the fields were filled in before the hook ran,
    // 0 would mean the hook came first.
    void OnConstructed() override {
        ++constructed;
        sizeWhenConstructed = size;
    }
    void Awake() override { ++awoken; }
};

TEST_F(LifecycleTest, ACopyIsToldOnceItIsBuiltEvenHiddenAndBeforeItWakes) {
    GameObject* tpl = scene.CreateGameObject("Template");
    // Switched off before the part is added, so the template's own probe does not wake and the
    // copy starts out hidden as well.
    tpl->SetActive(false);
    GameObject* part = scene.CreateGameObject("Part", tpl->transform());
    part->AddComponent<BuildProbe>()->size = 7;

    GameObject* copy = scene.Instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    // The argument asks for inactive objects too; without it the hidden copy's probe would not be
    // found.
    auto* probe = copy->GetComponentInChildren<BuildProbe>(true);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->constructed, 1);
    EXPECT_EQ(probe->sizeWhenConstructed, 7) << "its fields are in place";
    EXPECT_EQ(probe->awoken, 0) << "hidden: not woken";
    // Shown twice with a hide between, so a second Awake or a second construction call would show
    // up in the counts.
    copy->SetActive(true);
    copy->SetActive(false);
    copy->SetActive(true);
    Step();
    EXPECT_EQ(probe->awoken, 1);
    EXPECT_EQ(probe->constructed, 1) << "once, not on each showing";
}

// Awake and OnEnable run inside AddComponent, since the object is already active; Start waits for
// the first frame. The second frame shows that Update repeats and Start does not.
TEST_F(LifecycleTest, AwakeEnableAtOnceStartBeforeFirstUpdate) {
    GameObject* g = scene.CreateGameObject("A");
    Add(g);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable"}));
    Step(2);
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.Update"}));
}

// The child's own switch stays on throughout; only the parent's hides it. No frame runs between
// the first showing and the hiding, so Start is still owed then and comes once, in the last Step.
TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* parent = scene.CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = scene.CreateGameObject("C", parent->transform());
    Add(child);
    Step();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable"}));
    parent->SetActive(false);
    parent->SetActive(true);
    Step();
    // Awake and Start happen once; OnEnable and OnDisable every time.
    EXPECT_EQ(journal, (Journal{"C.Awake", "C.OnEnable", "C.OnDisable", "C.OnEnable", "C.Start", "C.Update"}));
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButIsNotEnabled) {
    // A suspended object holds its callbacks back until FinishConstruction, which leaves time to
    // disable the component before it would have been enabled.
    GameObject* g = scene.CreateSuspended("A");
    auto* r = Add(g);
    r->SetEnabled(false);
    scene.FinishConstruction(g);
    Step();
    EXPECT_EQ(journal, (Journal{"A.Awake"}));
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (Journal{"A.Awake", "A.OnEnable", "A.Start", "A.Update"}));
}

TEST_F(LifecycleTest, ActivationFromInsideCallbacks) {
    // Parent's OnEnable switches its second child off before that child is reached: the child
    // never wakes. The first child's Awake switches the whole parent off: later components of
    // the tree get nothing, and what was enabled is disabled again.
    GameObject* parent = scene.CreateSuspended("P");
    // A is attached before B, and children are reached in that order, so the parent's hook can
    // still switch B off before its turn comes.
    GameObject* a = scene.CreateSuspended("A");
    GameObject* b = scene.CreateSuspended("B");
    a->transform()->SetParent(parent->transform());
    b->transform()->SetParent(parent->transform());
    Add(parent)->onEnable = [&](Recorder&) { b->SetActive(false); };
    Add(a);
    Add(b);
    scene.FinishConstruction(parent);
    EXPECT_EQ(journal, (Journal{"P.Awake", "P.OnEnable", "A.Awake", "A.OnEnable"}));
    EXPECT_FALSE(b->activeInHierarchy());

    journal.clear();
    // B missed its Awake during the first walk, so it gets it now, on its first real activation.
    b->SetActive(true);
    EXPECT_EQ(journal, (Journal{"B.Awake", "B.OnEnable"}));

    journal.clear();
    GameObject* q = scene.CreateSuspended("Q");
    GameObject* c = scene.CreateSuspended("C");
    c->transform()->SetParent(q->transform());
    Add(q);
    Add(c)->onAwake = [&](Recorder&) { q->SetActive(false); };
    Add(c, "C2");
    scene.FinishConstruction(q);
    // C woke but was never enabled, so it gets no OnDisable; Q had been enabled and does. C2 comes
    // after C on the same object and hears nothing at all.
    EXPECT_EQ(journal, (Journal{"Q.Awake", "Q.OnEnable", "C.Awake", "Q.OnDisable"}));
    EXPECT_FALSE(c->activeInHierarchy());
}

TEST_F(LifecycleTest, ReactivatedDuringItsOwnDisableStaysConsistent) {
    GameObject* g = scene.CreateGameObject("A");
    auto once = std::make_shared<bool>(true);  // the hook outlives this body: the scene's teardown calls it
    Add(g)->onDisable = [once](Recorder& r) {
        // The flag limits this to the first OnDisable. Without it, each later one, the teardown's
        // included, would switch the object on again.
        if (*once) { *once = false; r.gameObject()->SetActive(true); }
    };
    Add(g, "A2");
    journal.clear();
    g->SetActive(false);
    // The first component saw OnDisable and turned the object back on: it is enabled again, and
    // the second component was never disabled.
    EXPECT_TRUE(g->activeInHierarchy());
    EXPECT_EQ(journal, (Journal{"A.OnDisable", "A.OnEnable"}));
    Step();
    // No frame had run before, so both components still owe their Start. A2 gets its Start without
    // a new OnEnable, because its first one was never undone.
    EXPECT_EQ(Without(journal, ".Update"), (Journal{"A.OnDisable", "A.OnEnable", "A.Start", "A2.Start"}));
}

// Trees whose first child's OnEnable (or OnDisable) switches the next tree on (or off). The
// nesting goes deeper than any walk before it, while every level still has its second child to
// reach once the deeper walks return.
class NestedActivationTest : public LifecycleTest {
protected:
    struct Link {
        GameObject* root;
        GameObject* first;
        GameObject* second;
    };
    // Builds the trees first and the hooks second, because the hook of tree i needs the root of
    // tree i + 1. The roots are switched off while this happens, so adding a Recorder wakes
    // nothing and the hooks are in place before the first OnEnable.
    std::vector<Link> Chain(int depth, bool onDisable) {
        std::vector<Link> links;
        for (int i = 0; i < depth; ++i) {
            const std::string n = std::to_string(i);
            GameObject* root = scene.CreateGameObject("R" + n);
            root->SetActive(false);
            links.push_back({root, scene.CreateGameObject("F" + n, root->transform()),
                             scene.CreateGameObject("S" + n, root->transform())});
        }
        for (int i = 0; i < depth; ++i) {
            GameObject* next = i + 1 < depth ? links[static_cast<size_t>(i) + 1].root : nullptr;
            Recorder* r = Add(links[static_cast<size_t>(i)].first);
            // The last tree has nothing to switch and ends here, so its second child gets no
            // Recorder and never appears in the journal.
            if (!next) continue;
            if (onDisable) r->onDisable = [next](Recorder&) { next->SetActive(false); };
            else r->onEnable = [next](Recorder&) { next->SetActive(true); };
            Add(links[static_cast<size_t>(i)].second);
        }
        return links;
    }
    // First children report on the way down, second children as the walks return. Depth 3 gives
    // F0, F1, F2, S1, S0; S2 is absent because the last tree's second child has no Recorder.
    static Journal Expected(int depth, const char* what) {
        Journal j;
        for (int i = 0; i < depth; ++i) j.push_back("F" + std::to_string(i) + "." + what);
        for (int i = depth - 2; i >= 0; --i) j.push_back("S" + std::to_string(i) + "." + what);
        return j;
    }
};

TEST_F(NestedActivationTest, EveryTreeOfADeeperNestingThanBeforeIsEnabledOnce) {
    // A shallow nesting first, so that the deep one outgrows the work lists already made.
    auto shallow = Chain(2, false);
    // Switching on the first root is enough: its first child's hook switches on the second tree.
    shallow[0].root->SetActive(true);
    journal.clear();
    constexpr int kDepth = 12;
    auto links = Chain(kDepth, false);
    journal.clear();
    links[0].root->SetActive(true);
    EXPECT_EQ(Without(journal, ".Awake"), Expected(kDepth, "OnEnable"));
    for (const Link& l : links) EXPECT_TRUE(l.first->activeInHierarchy() && l.root->activeInHierarchy());
}

TEST_F(NestedActivationTest, EveryTreeOfADeepNestingIsDisabledOnce) {
    constexpr int kDepth = 12;
    auto links = Chain(kDepth, true);
    // These hooks pass on only the switching off, so each root has to be switched on by hand.
    for (const Link& l : links) l.root->SetActive(true);
    journal.clear();
    links[0].root->SetActive(false);
    EXPECT_EQ(journal, Expected(kDepth, "OnDisable"));
    // Looks at the objects themselves, which also covers the last tree's second child, silent in
    // the journal.
    for (const Link& l : links) EXPECT_FALSE(l.second->activeInHierarchy());
}

// Each N makes a separate class with a type of its own, a cheap way to get many classes to ask
// about.
template <int N>
struct Part : Behaviour {};
struct Shape : Behaviour {};
struct Round : Shape {};
struct Square : Shape {};

template <int... N>
void AddParts(GameObject* g, std::integer_sequence<int, N...>) {
    (g->AddComponent<Part<N>>(), ...);
}
// Compares the address of the found component's type with that of the class asked for, so a
// component of a different class is caught. The null check comes first, as type() is called
// through the pointer.
template <int... N>
bool FindsEachPart(GameObject* g, std::integer_sequence<int, N...>) {
    return ((g->GetComponent<Part<N>>() && &g->GetComponent<Part<N>>()->type() == &ComponentType::Of<Part<N>>()) &&
            ...);
}

TEST(ComponentLookup, ClassesAndTheirBasesAnswerRightAfterManyOtherClassesWereAskedAbout) {
    // More classes than a type remembers answers for, asked about over and over.
    Scene scene;
    GameObject* g = scene.CreateGameObject("G");
    using Parts = std::make_integer_sequence<int, 24>;
    AddParts(g, Parts{});
    auto* round = g->AddComponent<Round>();
    auto* square = g->AddComponent<Square>();
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_TRUE(FindsEachPart(g, Parts{}));
        // Both Round and Square are Shapes; a single lookup gives the one added first.
        EXPECT_EQ(g->GetComponent<Shape>(), round);
        EXPECT_EQ(g->GetComponent<Square>(), square);
        EXPECT_EQ(g->GetComponents<Shape>(), (std::vector<Shape*>{round, square}));
        // The 24 parts plus Round and Square.
        EXPECT_EQ(g->GetComponents<Behaviour>().size(), 26u);
        // A class the object does not have must still answer null after all the other questions.
        EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    }
}

TEST(ComponentLookup, WalkingComponentsInPlaceMeetsThemInTheOrderTheyAreListed) {
    Scene scene;
    GameObject* root = scene.CreateGameObject("Root");
    GameObject* a = scene.CreateGameObject("A", root->transform());
    GameObject* hidden = scene.CreateGameObject("Hidden", a->transform());
    GameObject* b = scene.CreateGameObject("B", root->transform());
    // The adding order (B, Hidden, Root, A) differs from the tree's, so a walk that followed the
    // order of adding would not pass for one that followed the tree.
    for (GameObject* o : {b, hidden, root, a}) o->AddComponent<Round>();
    a->AddComponent<Square>();
    hidden->SetActive(false);
    for (bool includeInactive : {false, true}) {
        SCOPED_TRACE(includeInactive);
        std::vector<Shape*> walked;
        root->ForEachComponentInChildren<Shape>(includeInactive, [&](Shape* s) { walked.push_back(s); });
        EXPECT_EQ(walked, root->GetComponentsInChildren<Shape>(includeInactive));
        // Four Rounds and A's Square make five; leaving out Hidden's Round gives four.
        EXPECT_EQ(walked.size(), includeInactive ? 5u : 4u);
    }
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* g = scene.CreateGameObject("A");
    GameObject* child = scene.CreateGameObject("Child", g->transform());
    Add(g);
    Add(child);
    // Handles can still be asked after the objects are gone, when the plain pointers can no longer
    // be used.
    Ref<GameObject> ref(g), childRef(child);
    Step();
    journal.clear();
    scene.Destroy(g);
    EXPECT_TRUE(ref);  // still there until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // The whole tree is disabled before any of it is destroyed, parent before child in both
    // passes.
    EXPECT_EQ(Without(journal, ".Update"),
              (Journal{"A.OnDisable", "Child.OnDisable", "A.OnDestroy", "Child.OnDestroy"}));
    EXPECT_EQ(scene.objectCount(), 0u);
}

TEST_F(LifecycleTest, DestructionDuringIterationSkipsTheDeadAndKeepsTheRest) {
    // Each updater destroys the next one, immediately and deferred; nobody is called after death.
    std::vector<GameObject*> objects;
    std::vector<Recorder*> recs;
    for (int i = 0; i < 6; ++i) {
        objects.push_back(scene.CreateGameObject("O" + std::to_string(i)));
        recs.push_back(Add(objects.back()));
    }
    Ref<GameObject> victimNow(objects[1]), victimLater(objects[3]);
    // The hook runs again in the second frame, when the victim is long gone. The handle then reads
    // false, where the plain pointer in objects would dangle.
    recs[0]->onUpdate = [&](Recorder&) { if (victimNow) scene.DestroyImmediate(victimNow.get()); };
    recs[2]->onUpdate = [&](Recorder&) { if (victimLater) scene.Destroy(victimLater.get()); };
    recs[4]->onUpdate = [&](Recorder&) {  // creates during iteration: starts next frame
        if (scene.objectCount() < 10) Add(scene.CreateGameObject("New"));
    };
    journal.clear();
    Step();
    Journal updates;
    for (const auto& e : journal)
        if (e.find(".Update") != std::string::npos) updates.push_back(e);
    // O1 is missing because it died before its turn. O3 was only marked, so it still gets this
    // frame's Update and is gone by the next.
    EXPECT_EQ(updates, (Journal{"O0.Update", "O2.Update", "O3.Update", "O4.Update", "O5.Update"}));
    EXPECT_FALSE(victimNow);
    EXPECT_FALSE(victimLater);
    journal.clear();
    Step();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "New.Start"), journal.end());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "O3.Update"), 0);
}

TEST_F(LifecycleTest, HandlesReadNullOnceDestroyedAndNeverResolveToAReusedSlot) {
    GameObject* a = scene.CreateGameObject("A");
    auto* rec = Add(a);
    Ref<GameObject> ra(a);
    Ref<Recorder> rr(rec);
    Ref<Transform> rt(a->transform());
    scene.DestroyImmediate(a);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(rt);
    EXPECT_TRUE(ra == nullptr);
    // The freed slot is reused by the next object; the old handle must not see it.
    GameObject* b = scene.CreateGameObject("B");
    // Makes up to eight more objects until one lands in the freed slot, so the test does not
    // depend on which slot is handed out first.
    for (int i = 0; i < 8 && b->GetInstanceId().index != ra.id().index; ++i) b = scene.CreateGameObject("B");
    // Without a real reuse the next check would prove nothing. With equal indexes, the old handle
    // can only be told apart by something in the id other than the index.
    ASSERT_EQ(b->GetInstanceId().index, ra.id().index);
    EXPECT_FALSE(ra);
    EXPECT_EQ(Ref<GameObject>(b).get(), b);
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
    GameObject* g = scene.CreateGameObject("A");
    auto* r = Add(g);
    Ref<Recorder> ref(r);
    scene.Destroy(r);
    // Destroying a component is deferred just like destroying an object, so lookups still find it
    // until the frame ends.
    EXPECT_EQ(g->GetComponent<Recorder>(), r);  // until the frame ends
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(g));
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
    GameObject* g = scene.CreateGameObject("A");
    Ref<GameObject> ref(g);
    scene.Destroy(g, 0.5f);
    Step(20);  // a third of a second
    EXPECT_TRUE(ref);
    // Forty frames make about 0.67 s, past the delay of 0.5 s.
    Step(20);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ApplicationEventsReachLiveBehavioursOnly) {
    struct Listener : Behaviour {
        std::vector<std::string>* out = nullptr;
        void OnApplicationPause(bool p) override { out->push_back(p ? "pause" : "resume"); }
        void OnApplicationFocus(bool f) override { out->push_back(f ? "focus" : "blur"); }
        void OnApplicationQuit() override { out->push_back("quit"); }
    };
    std::vector<std::string> heard, unheard;
    auto* on = scene.CreateGameObject("On")->AddComponent<Listener>();
    on->out = &heard;
    GameObject* offObj = scene.CreateGameObject("Off");
    offObj->AddComponent<Listener>()->out = &unheard;
    // Switched off only after the listener was added to an active object, so having once been live
    // is not enough to hear the events.
    offObj->SetActive(false);
    scene.SendApplicationPause(true);
    scene.SendApplicationPause(false);
    scene.SendApplicationFocus(false);
    scene.SendApplicationQuit();
    EXPECT_EQ(heard, (std::vector<std::string>{"pause", "resume", "blur", "quit"}));
    EXPECT_TRUE(unheard.empty());
}

TEST_F(LifecycleTest, FrameOrderAndFixedSteps) {
    struct Phases : Behaviour {
        std::vector<std::string> seen;
        void FixedUpdate() override { seen.push_back("fixed"); }
        void Update() override { seen.push_back("update"); }
        void LateUpdate() override { seen.push_back("late"); }
    };
    class Probe : public SceneSystem {
    public:
        Phases* p = nullptr;
        void BeginFrame() override { p->seen.push_back("begin"); }
        void FixedStep(float) override { p->seen.push_back("physics"); }
        void Render() override { p->seen.push_back("render"); }
    } probe;
    auto* p = scene.CreateGameObject("P")->AddComponent<Phases>();
    probe.p = p;
    scene.AddSystem(&probe);
    // The callback is not used up by one frame: the next frame reports "endframe" again, both
    // times before "render".
    scene.AddEndOfFrameCallback([&] { p->seen.push_back("endframe"); });
    scene.Frame(0.05f);  // 2.5 fixed steps of 0.02 s: two now, the half carries over
    EXPECT_EQ(p->seen, (std::vector<std::string>{"begin", "fixed", "physics", "fixed", "physics", "update", "late",
                                                 "endframe", "render"}));
    p->seen.clear();
    // The 0.01 s left over from the first frame and this 0.01 s make exactly one fixed step.
    scene.Frame(0.01f);
    EXPECT_EQ(p->seen, (std::vector<std::string>{"begin", "fixed", "physics", "update", "late", "endframe", "render"}));

    // Time scale slows the fixed steps; a long frame is capped.
    p->seen.clear();
    Time::timeScale = 0.5f;
    // Half of 0.04 s is 0.02 s of game time, again one fixed step.
    scene.Frame(0.04f);
    EXPECT_EQ(std::count(p->seen.begin(), p->seen.end(), "fixed"), 1);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.02f);
    Time::timeScale = 1.0f;
    p->seen.clear();
    scene.Frame(10.0f);
    // Uncapped, 10 s would take 500 steps of 0.02 s. The bound of 17 allows at most 0.34 s of
    // them.
    EXPECT_LE(std::count(p->seen.begin(), p->seen.end(), "fixed"), 17);
    // The scene belongs to the fixture and outlives this local probe, so the probe has to be taken
    // out before the body ends.
    scene.RemoveSystem(&probe);
}

TEST_F(LifecycleTest, WhatWakesDuringAFrameStartsBeforeThatFrameIsDrawn) {
    class Probe : public SceneSystem {
    public:
        Journal* journal = nullptr;
        void Render() override { journal->push_back("render"); }
    } probe;
    probe.journal = &journal;
    scene.AddSystem(&probe);
    GameObject* later = scene.CreateGameObject("Later");
    later->SetActive(false);
    Add(later);
    Recorder* waker = Add(scene.CreateGameObject("Waker"));
    waker->onUpdate = [&](Recorder&) {
        // Switched on from within Update, after the frame has begun, which is the late moment this
        // test is about.
        if (!later->activeSelf()) later->SetActive(true);
    };
    Step();
    // Taken out before the ASSERT below, which leaves the body at once when it fails and would
    // skip a later removal.
    scene.RemoveSystem(&probe);
    auto at = [&](const std::string& what) { return std::find(journal.begin(), journal.end(), what) - journal.begin(); };
    // at() gives the journal's size for an entry that is missing, so this makes sure the Start
    // happened before its place is compared.
    ASSERT_LT(at("Later.Start"), static_cast<long>(journal.size()));
    EXPECT_LT(at("Later.Start"), at("render")) << "laid out before its first picture";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Later.Update"), 0) << "its first Update is the next frame's";
}

}  // namespace
}  // namespace tw::test
