/*
 * Carries out the life of a scene's objects: creation, activation, per-frame callbacks, deferred
 * destruction, lookup and copying. New objects start suspended; FinishConstruction releases a tree
 * and hands it to ActivateTree, which passes its components through AwakeAndEnable to MakeLive,
 * and that enters them in the callback lists and the start queue. Frame drains the queue, walks
 * the lists and runs the destroy queue near its end. MakeDead undoes MakeLive but leaves null
 * holes in the lists, which CompactLists closes when no walk is running. Work that callbacks may
 * upset is mostly held as Ref or ObjectId and resolved again just before use.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <unordered_map>

#include "platform/base/log.h"
#include "platform/scene/field_json.h"
#include "platform/scene/time.h"

namespace tw {
namespace {
// Shared by all scenes. When the current scene goes, this turns null; it does not fall back to an
// earlier live scene.
Scene* g_current = nullptr;

}  // namespace

Scene::Scene(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {
    // Building an asset scene leaves the current scene alone, so the shorthands keep creating in
    // the live one.
    if (kind_ == Kind::Live) g_current = this;
    // A frame's destroys (a round makes a handful), in the lists that take turns holding them.
    constexpr size_t kDestroys = 64;
    // RunDestroyQueue swaps pendingDestroy_ with destroyBatch_, so they trade storage and both
    // need the reserve; destroyLater_ is copied out of and keeps its own.
    pendingDestroy_.reserve(kDestroys);
    destroyBatch_.reserve(kDestroys);
    destroyLater_.reserve(kDestroys);
}

Scene::~Scene() {
    // Set before any callback runs: from here RefuseCreation turns new objects away and
    // ActivateTree returns at once.
    tearingDown_ = true;
    if (kind_ == Kind::Live) {
        // A copy, because OnDisable callbacks may change roots_ during the loop.
        auto roots = roots_;
        for (Transform* t : roots) DeactivateTree(t->gameObject());
    }
    sequences_.StopEverything();
    // Callbacks of the teardown may not create or destroy anything that outlives the scene.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && kind_ == Kind::Live) c->OnDestroy();
    // Components are freed in a pass of their own, so every GameObject still exists while
    // component destructors run.
    for (auto& o : objects_) o->components_.clear();
    objects_.clear();
    // Another scene may have become current since; its claim must stay.
    if (g_current == this) g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::MakeCurrent() { g_current = this; }

// ---- creation -------------------------------------------------------------------------------

GameObject* Scene::NewObject(std::string name, bool suspended) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject* g = obj.get();
    g->suspended_ = suspended;
    // The Transform is always the first component. InstantiateImpl relies on this when it copies
    // components from index 1.
    auto t = std::unique_ptr<Component>(new Transform());
    t->gameObject_ = g;
    t->type_ = &ComponentType::Of<Transform>();
    g->transform_ = static_cast<Transform*>(t.get());
    g->components_.push_back(std::move(t));
    // The index the object is about to occupy: with five objects present it gets slot 5.
    // DestroyNow uses it to remove the object without a search, so it must stay equal to the real
    // position.
    g->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(obj));
    roots_.push_back(g->transform_);
    return g;
}

bool Scene::RefuseCreation(std::string_view what) const {
    if (!tearingDown_) return false;
    Debug::LogError("Scene '" + name_ + "' is being torn down: '" + std::string(what) +
                    "' is not created (it would outlive the scene); create it in OnApplicationQuit or "
                    "before the scene goes, or check Scene::tearingDown() in OnDisable and OnDestroy");
    return true;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    if (RefuseCreation(name)) return nullptr;
    GameObject* g = NewObject(std::move(name), true);
    // The object is still suspended, so ActivateTree would turn back if it were reached from here.
    // Awake first runs from FinishConstruction, with the parent in place.
    if (parent) g->transform_->SetParent(parent, false);
    FinishConstruction(g);
    return g;
}

GameObject* Scene::CreateSuspended(std::string name) {
    if (RefuseCreation(name)) return nullptr;
    return NewObject(std::move(name), true);
}

void Scene::FinishConstruction(GameObject* root) {
    // Every object built with the root was created suspended; release them all, then run what
    // the finished tree is due.
    {
        // The enclosing block gives this lease back before ActivateTree takes its own, so both use
        // the same depth of lists.
        ScratchLease lists(*this);
        auto& stack = lists->stack;
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->suspended_ = false;
            // Runs on inactive objects too, parents before their children; Awake waits for
            // activation.
            for (const auto& c : g->components_) c->OnConstructed();
            for (Transform* c : g->transform_->children()) stack.push_back(c->gameObject());
        }
    }
    // No parent counts as an active one. Under an inactive parent the tree is released but nothing
    // in it wakes yet.
    Transform* p = root->transform_->parent();
    if (root->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_)) ActivateTree(root);
}

Scene::ScratchLease::ScratchLease(Scene& scene) : scene_(scene) {
    // The first lease finds depth 0 and size 0, adds a set of lists and takes index 0; one nested
    // in it adds and takes index 1. Once both end, depth is 0 and size 2, and the next lease
    // reuses index 0. Leases must therefore end in the reverse order of their start, which scoping
    // them to a block ensures.
    if (scene_.treeDepth_ == scene_.treeScratch_.size()) scene_.treeScratch_.emplace_back();
    lists_ = &scene_.treeScratch_[scene_.treeDepth_++];
}

Scene::ScratchLease::~ScratchLease() {
    // Clearing keeps the vectors' capacity, and the next lease at this depth can count on empty
    // lists.
    lists_->objects.clear();
    lists_->stack.clear();
    lists_->subtree.clear();
    --scene_.treeDepth_;
}

// ---- lifecycle ------------------------------------------------------------------------------

namespace {
// Counts a walk for as long as it is in scope, so nested walks add up. DestroyImmediate is refused
// while the count is above zero.
struct WalkCount {
    explicit WalkCount(int& n) : n_(n) { ++n_; }
    ~WalkCount() { --n_; }
    int& n_;
};
}  // namespace

void Scene::ActivateTree(GameObject* root) {
    if (kind_ != Kind::Live || tearingDown_) return;
    // A single suspended or switched-off object, from the root itself up to the top, keeps the
    // whole tree asleep.
    for (const Transform* t = root->transform_; t; t = t->parent())
        if (t->gameObject()->suspended_ || !t->gameObject()->activeSelf_) return;
    WalkCount walking(activationWalks_);
    ScratchLease lists(*this);
    auto& turnedOn = lists->objects;
    auto& stack = lists->stack;
    // Pass 1: mark everything that becomes active, so callbacks see a consistent hierarchy.
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // Something already active is skipped together with its subtree, so activating a tree
        // twice calls nothing twice.
        if (!g->activeSelf_ || g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = true;
        turnedOn.emplace_back(g);
        auto& kids = g->transform_->children();
        // Pushed in reverse because the stack pops the last one first: children A, B go on as B,
        // A, and A with all its descendants is handled before B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Pass 2: Awake and OnEnable, object by object, component by component. A callback may
    // deactivate or destroy what comes later; each step checks again.
    for (size_t k = 0; k < turnedOn.size(); ++k) {
        GameObject* g = turnedOn[k].get();
        if (!g) continue;
        // By index, with the size read again each time: a callback may add components, which would
        // invalidate an iterator.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (!g->activeInHierarchy_) break;
            AwakeAndEnable(g->components_[i].get());
        }
    }
}

// Unlike ActivateTree, this does not stop when tearingDown_ is set, because the destructor relies
// on it to send OnDisable. It also works in two passes, so the first OnDisable already sees the
// whole tree inactive.
void Scene::DeactivateTree(GameObject* root) {
    if (kind_ != Kind::Live) return;
    WalkCount walking(activationWalks_);
    ScratchLease lists(*this);
    auto& turnedOff = lists->objects;
    auto& stack = lists->stack;
    stack.push_back(root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (!g->activeInHierarchy_) continue;
        g->activeInHierarchy_ = false;
        turnedOff.emplace_back(g);
        auto& kids = g->transform_->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    for (size_t k = 0; k < turnedOff.size(); ++k) {
        GameObject* g = turnedOff[k].get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            if (g->activeInHierarchy_) break;  // turned back on by a callback
            MakeDead(g->components_[i].get());
        }
    }
}

void Scene::AwakeAndEnable(Component* c) {
    if (c->destroying_) return;
    if (!c->awoken_) {
        // Set before the call, so that an Awake which leads back here does not run a second time.
        c->awoken_ = true;
        c->Awake();
    }
    // Checked after Awake, which may have switched off the object or the component.
    if (c->gameObject_->activeInHierarchy_ && c->enabled()) MakeLive(c);
}

void Scene::MakeLive(Component* c) {
    if (c->live_ || c->destroying_ || !c->gameObject_->activeInHierarchy_) return;
    if (!c->awoken_) {  // enabled on an object that never woke
        c->awoken_ = true;
        c->Awake();
        // Awake may already have made the component live, or turned it or its object off. Going on
        // would repeat OnEnable or send it to something inactive.
        if (c->live_ || !c->gameObject_->activeInHierarchy_ || !c->enabled()) return;
    }
    c->live_ = true;
    for (int k = 0; k < 3; ++k) {
        // Bit k of callbacks selects list k. A value of 6 (bits 1 and 2) enters the Update and
        // LateUpdate lists and skips FixedUpdate. A slot of -1 means the component is not in that
        // list.
        if (!(c->type_->callbacks & (1u << k)) || c->listSlot_[k] >= 0) continue;
        c->listSlot_[k] = static_cast<int>(lists_[k].size());
        lists_[k].push_back(c);
    }
    // started_ survives disabling, so Start runs once in a component's life. One that is switched
    // off and on before its Start may be queued twice; RunPendingStarts drops the second entry.
    if (!c->started_) pendingStart_.emplace_back(c);
    // Comes last, so that an OnEnable which disables the component finds its list slots set and
    // MakeDead can undo them.
    c->OnEnable();
}

void Scene::MakeDead(Component* c) {
    if (!c->live_) return;
    // Cleared before OnDisable, so that a callback which disables again returns at the check
    // above.
    c->live_ = false;
    for (int k = 0; k < 3; ++k) {
        if (c->listSlot_[k] < 0) continue;
        // The entry is nulled rather than erased: Frame may be walking this list by index, and the
        // other components' slots must stay valid.
        lists_[k][c->listSlot_[k]] = nullptr;
        c->listSlot_[k] = -1;
        listHoles_ = true;
    }
    sequences_.StopAll(c);
    c->OnDisable();
}

void Scene::RunPendingStarts() {
    if (runningStarts_) return;  // a Start that runs a frame: the outer pass takes the rest
    runningStarts_ = true;
    // Starts may enable more components; keep going until none are waiting. The two lists swap
    // so that neither gives up its storage.
    for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
        startBatch_.clear();
        startBatch_.swap(pendingStart_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i].get();
            // A component disabled before its turn is dropped here without losing its Start:
            // started_ is still false, so MakeLive queues it again when it is next enabled.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->Start();
        }
    }
    startBatch_.clear();
    runningStarts_ = false;
}

template <class Fn>
void Scene::ForEachLive(Fn&& fn) {
    // Collected before any call, so fn may create or destroy objects. Components that become live
    // meanwhile are not called, and those that died are skipped below.
    std::vector<Ref<Component>> live;
    for (auto& o : objects_)
        if (o->activeInHierarchy_)
            for (auto& c : o->components_)
                if (c->live_) live.emplace_back(c.get());
    for (auto& ref : live)
        if (Component* c = ref.get(); c && c->live_) fn(c);
}

void Scene::CompactLists() {
    // While a list is walked, moving its entries would make the walk skip some. listHoles_ stays
    // set, so a later call does the work.
    if (!listHoles_ || iterating_) return;
    for (int k = 0; k < 3; ++k) {
        auto& list = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            // Keeps the order and updates each moved slot: [A, null, C] becomes [A, C], with C's
            // slot going from 2 to 1.
            list[r]->listSlot_[k] = static_cast<int>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    listHoles_ = false;
}

// ---- frame ----------------------------------------------------------------------------------

// A copy of the system list to walk (a system may add or remove systems while called), kept in
// one reused buffer so that a frame allocates nothing.
const std::vector<SceneSystem*>& Scene::SystemsSnapshot() {
    systemsSnapshot_.assign(systems_.begin(), systems_.end());
    return systemsSnapshot_;
}

void Scene::Frame(float deltaSeconds) {
    if (deltaSeconds < 0) deltaSeconds = 0;
    ++Time::frameCount;
    Time::unscaledDeltaTime = deltaSeconds;
    Time::unscaledTime += deltaSeconds;
    // The cap applies before the scale. With a maximum of 0.1 and a time scale of 2, a delta of
    // 0.5 gives 0.2 of game time, while unscaledTime still advances by 0.5.
    float scaled = std::min(deltaSeconds, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = scaled;
    Time::time += scaled;

    for (SceneSystem* s : SystemsSnapshot()) s->BeginFrame();

    auto callAll = [this](int k, void (Component::*fn)()) {
        ++iterating_;
        auto& list = lists_[k];
        // The size is read on each turn, so a component enabled during the pass is reached in the
        // same pass if it has started before. A new one sits in the list uncalled until
        // RunPendingStarts has given it its Start.
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (c && c->started_) (c->*fn)();
        }
        --iterating_;
    };

    fixedAccumulator_ += scaled;
    if (Time::fixedDeltaTime > 0) {
        int steps = 0;
        // With a fixed step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to
        // the next frame. The small tolerance lets a sum that rounding left just short still count
        // as a full step. At most 64 steps run per frame; time beyond that stays in the
        // accumulator.
        while (fixedAccumulator_ + 1e-6f >= Time::fixedDeltaTime && steps < 64) {
            fixedAccumulator_ -= Time::fixedDeltaTime;
            ++steps;
            Time::inFixedTimeStep = true;
            // Code running inside the step reads the fixed step as deltaTime; the frame's own
            // value is put back after each step, before Update needs it.
            Time::deltaTime = Time::fixedDeltaTime;
            Time::fixedTime += Time::fixedDeltaTime;
            RunPendingStarts();
            callAll(0, &Component::FixedUpdate);
            for (SceneSystem* s : SystemsSnapshot()) s->FixedStep(Time::fixedDeltaTime);
            Time::inFixedTimeStep = false;
            Time::deltaTime = scaled;
        }
        // The tolerance above can leave the remainder slightly below zero.
        if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    }

    RunPendingStarts();
    callAll(1, &Component::Update);
    sequences_.Step();
    callAll(2, &Component::LateUpdate);
    sequences_.StepEndOfFrame();
    runningEndOfFrame_ = true;
    for (size_t i = 0; i < endOfFrame_.size(); ++i) endOfFrame_[i]();
    runningEndOfFrame_ = false;
    // What woke during this frame (a run loaded by a tap, a backdrop switched on) lays itself
    // out before it is first drawn, so no frame shows it half made.
    RunPendingStarts();
    for (SceneSystem* s : SystemsSnapshot()) s->Render();
    RunDestroyQueue();
    // EndFrame comes after the destroy queue, so systems find the handles of objects destroyed
    // there already null. Compaction follows last and closes the holes those destroys left.
    for (SceneSystem* s : SystemsSnapshot()) s->EndFrame();
    CompactLists();
}

void Scene::SendApplicationPause(bool paused) {
    ForEachLive([&](Component* c) { c->OnApplicationPause(paused); });
}
void Scene::SendApplicationFocus(bool focused) {
    ForEachLive([&](Component* c) { c->OnApplicationFocus(focused); });
}
void Scene::SendApplicationQuit() {
    ForEachLive([&](Component* c) { c->OnApplicationQuit(); });
}

void Scene::AddSystem(SceneSystem* system) {
    // A system added twice would be called twice per frame. The scene holds a bare pointer and
    // does not delete it, so a system must be removed before it goes away.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}
void Scene::RemoveSystem(SceneSystem* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}
void Scene::AddEndOfFrameCallback(std::function<void()> cb) {
    if (runningEndOfFrame_) {
        // Growing the list would move the callback that is running.
        Debug::LogError("Scene '" + name_ + "': an end-of-frame callback cannot add another while they run; "
                        "add it from Start or Update (it runs every frame from then on)");
        return;
    }
    endOfFrame_.push_back(std::move(cb));
}

// ---- destruction ----------------------------------------------------------------------------

void Scene::Destroy(GameObject* g, float delay) {
    if (!g || g->pendingDestroy_) return;
    // Only an undelayed request sets the mark. After Destroy(g, 5) a plain Destroy(g) is still
    // accepted and brings the end forward; the older entry then no longer resolves.
    if (delay <= 0) g->pendingDestroy_ = true;
    // Due on the scaled clock: at time 10 a delay of 2 falls due at 12, and not at all while the
    // time scale is 0. A negative delay counts as none.
    pendingDestroy_.push_back({g->GetInstanceId(), Time::time + std::max(0.0f, delay)});
}

void Scene::Destroy(Component* c, float delay) {
    if (!c) return;
    // The rest of the scene reaches objects through transform_, so a Transform can only go
    // together with its object.
    if (dynamic_cast<Transform*>(c)) {
        Debug::LogError("Cannot destroy the Transform of '" + c->name() + "'; destroy the object instead");
        return;
    }
    pendingDestroy_.push_back({c->GetInstanceId(), Time::time + std::max(0.0f, delay)});
}

void Scene::FlushDestroyed() { RunDestroyQueue(); }

void Scene::RunDestroyQueue() {
    // A nested run (an OnDestroy flushing) works on lists of its own; the outer run keeps the
    // reused ones.
    const bool nested = runningDestroys_;
    // Saved above and restored at the end, so a nested run leaves the flag set for the outer one.
    runningDestroys_ = true;
    std::vector<PendingDestroy> ownBatch, ownLater;
    std::vector<PendingDestroy>& batch = nested ? ownBatch : destroyBatch_;
    std::vector<PendingDestroy>& later = nested ? ownLater : destroyLater_;
    // Destroys requested by an OnDestroy land in pendingDestroy_ and are taken by the next round.
    // After 64 rounds the rest waits for the next run.
    for (int round = 0; round < 64 && !pendingDestroy_.empty(); ++round) {
        batch.clear();
        batch.swap(pendingDestroy_);
        later.clear();
        for (const auto& p : batch) {
            if (p.atTime > Time::time) { later.push_back(p); continue; }
            // An object that has gone since resolves to null; both casts then fail and the entry
            // is dropped.
            Object* o = ObjectTable::Resolve(p.id);
            if (auto* g = dynamic_cast<GameObject*>(o)) DestroyNow(g);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
        // Read before the delayed entries go back in. If the callbacks queued nothing, only those
        // are left, and more rounds would just cycle them, since the clock stands still here.
        bool onlyLater = pendingDestroy_.empty();
        pendingDestroy_.insert(pendingDestroy_.end(), later.begin(), later.end());
        if (onlyLater) break;
    }
    batch.clear();
    later.clear();
    runningDestroys_ = nested;
}

namespace {
void RefuseImmediateDestroy(const std::string& what) {
    Debug::LogError("DestroyImmediate of " + what + " inside Awake, OnEnable or OnDisable is refused: the "
                    "activation walk in progress still visits it; use Destroy (it goes at the end of the frame)");
}
}  // namespace

void Scene::DestroyImmediate(GameObject* g) {
    if (!g) return;
    if (activationWalks_ > 0) return RefuseImmediateDestroy("'" + g->name() + "'");
    // Starts at the object itself, because its own children may be the ones being walked, and goes
    // up through every ancestor.
    for (const Transform* t = g->transform_; t; t = t->parent_)
        if (t->childWalks_ > 0) {
            Debug::LogError("DestroyImmediate of '" + g->name() + "' while the children of '" + t->name() +
                            "' are walked (ForEachComponentInChildren) is refused; use Destroy");
            return;
        }
    DestroyNow(g);
}
void Scene::DestroyImmediate(Component* c) {
    if (!c || dynamic_cast<Transform*>(c)) return;
    if (activationWalks_ > 0) return RefuseImmediateDestroy(c->type().name + " on '" + c->name() + "'");
    DestroyComponentNow(c);
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    // Must precede the mark below, so that OnDisable comes before OnDestroy; afterwards
    // destroying_ keeps MakeLive from reviving the component.
    MakeDead(c);
    c->destroying_ = true;
    // OnDisable may have started new sequences since MakeDead stopped the earlier ones.
    sequences_.StopAll(c);
    // A component that never woke gets no OnDestroy, so the two calls stay paired.
    if (c->awoken_ && kind_ == Kind::Live) c->OnDestroy();
    auto& comps = c->gameObject_->components_;
    // Looked up only now, because the callbacks may have changed the component list.
    auto it = std::find_if(comps.begin(), comps.end(), [c](const auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void Scene::DestroyNow(GameObject* g) {
    if (!g->transform_ || g->transform_->destroying_) return;  // already on its way out
    Ref<GameObject> self(g);
    DeactivateTree(g);
    // An OnDisable may have flushed the destroy queue and freed this very object.
    if (!self) return;
    // Collect the subtree, mark it, and tell its components.
    ScratchLease lists(*this);
    auto& stack = lists->stack;
    auto& all = lists->subtree;
    stack.push_back(g);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (Transform* c : o->transform_->children()) stack.push_back(c->gameObject());
    }
    // The whole subtree is marked before the first OnDestroy. From then on nothing in it can be
    // woken or made live, and a nested DestroyNow on any part of it returns at once.
    for (GameObject* o : all) {
        o->pendingDestroy_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
    }
    for (GameObject* o : all)
        for (auto& c : o->components_) {
            sequences_.StopAll(c.get());
            if (c->awoken_ && kind_ == Kind::Live) c->OnDestroy();
        }
    // Unlink from the hierarchy, then free (handles go null here).
    Transform* t = g->transform_;
    // Only the top is unlinked from its siblings; everything below it is freed in the loop that
    // follows.
    auto& siblings = t->parent_ ? t->parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    t->parent_ = nullptr;
    for (GameObject* o : all) {
        for (int k = 0; k < 3; ++k)
            for (auto& c : o->components_)
                if (c->listSlot_[k] >= 0) { lists_[k][c->listSlot_[k]] = nullptr; listHoles_ = true; }
        o->components_.clear();
        o->transform_ = nullptr;
        size_t slot = o->sceneSlot_;
        // Fills the gap with the last object: removing slot 1 of five moves the object from slot 4
        // to slot 1, and its sceneSlot_ must follow. If o is itself the last, the swap changes
        // nothing. The order of objects_ is therefore not the creation order.
        std::swap(objects_[slot], objects_.back());
        objects_[slot]->sceneSlot_ = slot;
        objects_.pop_back();  // deletes o
    }
}

// ---- lookup ---------------------------------------------------------------------------------

GameObject* Scene::Find(std::string_view path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    size_t slash = path.find('/');
    // Any slash makes this a path from the roots: "/A/B/C" splits into "A" and "B/C", and "/A"
    // matches roots only. A plain "A" falls through to the search by name below.
    if (slash != std::string_view::npos || rooted) {
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (Transform* r : roots_) {
            // Roots may share a name, so a path that fails under one is tried under the next.
            if (r->name() != first) continue;
            Transform* t = rest.empty() ? r : r->Find(rest);
            if (t && (includeInactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
        }
        return nullptr;
    }
    // By name anywhere, in hierarchy order.
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        // Skips the subtree as well, since nothing below an inactive object is active in the
        // hierarchy.
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (g->name() == path) return g;
        auto& kids = t->children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

Component* Scene::FindObjectOfType(const ComponentType& type, bool includeInactive) const {
    for (Transform* r : roots_)
        if (Component* c = r->gameObject()->GetComponentInChildren(type, includeInactive)) return c;
    return nullptr;
}

// ---- copies ---------------------------------------------------------------------------------

GameObject* Scene::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return InstantiateImpl(original, parent, worldPositionStays, nullptr, nullptr);
}

GameObject* Scene::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    return InstantiateImpl(original, parent, true, &position, &rotation);
}

GameObject* Scene::InstantiateSuspended(const GameObject* original, Transform* parent) {
    return InstantiateImpl(original, parent, false, nullptr, nullptr, false);
}

GameObject* Scene::InstantiateImpl(const GameObject* original, Transform* parent, bool worldPositionStays,
                                   const Vector3* position, const Quaternion* rotation, bool finish) {
    if (!original) {
        Debug::LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    if (RefuseCreation("copy of " + original->name())) return nullptr;
    // Pass 1: the copy's objects and components, and the map from originals to copies.
    std::unordered_map<uint64_t, ObjectId> remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    struct Item {
        const GameObject* from;
        GameObject* parentCopy;
    };
    GameObject* root = nullptr;
    std::vector<Item> stack{{original, nullptr}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        const GameObject* src = it.from;
        GameObject* dst = NewObject(src->name_, true);
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        // Only the flag is copied. The copy stays suspended, so nothing wakes until
        // FinishConstruction.
        dst->activeSelf_ = src->activeSelf_;
        Transform* st = src->transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        if (it.parentCopy) dt->SetParent(it.parentCopy->transform_, false);
        else root = dst;
        remap[src->GetInstanceId().Packed()] = dst->GetInstanceId();
        remap[st->GetInstanceId().Packed()] = dt->GetInstanceId();
        // Index 0 is the Transform, which NewObject has already made and whose values were copied
        // above.
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* sc = src->components_[i].get();
            if (sc->destroying_) continue;
            if (!sc->type_->make) {
                Debug::LogError("Instantiate: component '" + sc->type_->name + "' of '" + src->name_ +
                                "' cannot be copied");
                continue;
            }
            std::unique_ptr<Component> dc = sc->type_->make();
            dc->gameObject_ = dst;
            dc->type_ = sc->type_;
            remap[sc->GetInstanceId().Packed()] = dc->GetInstanceId();
            pairs.emplace_back(sc, dc.get());
            dst->components_.push_back(std::move(dc));
        }
        auto& kids = st->children_;
        // In reverse, so that siblings are popped and attached in their original order.
        for (auto k = kids.rbegin(); k != kids.rend(); ++k) stack.push_back({(*k)->gameObject(), dst});
    }
    // Pass 2: fields, with references into the original moved onto the copy.
    std::vector<FieldError> errors;
    // If component 7 was copied as 42, a reference to 7 becomes 42, while one to 9 outside the
    // tree keeps its id and points at the same object as the original. The map must be complete
    // first, since a field may refer to an object copied later; hence the separate pass.
    auto resolver = [&remap](const nlohmann::json& v, const ComponentType*, ObjectId& out, std::string&) {
        uint64_t packed = v.at("$id").get<uint64_t>();
        auto it = remap.find(packed);
        out = it == remap.end() ? ObjectId::FromPacked(packed) : it->second;
        return true;
    };
    for (auto& [src, dst] : pairs) {
        JsonFieldWriter writer(JsonFieldWriter::RefStyle::Ids);
        // One Fields method drives both the writer and the reader, so the source has to shed its
        // const here.
        const_cast<Component*>(src)->Fields(writer);
        JsonFieldReader reader(writer.result(), "", resolver, errors);
        dst->Fields(reader);
    }
    for (const auto& e : errors) Debug::LogError("Instantiate '" + original->name_ + "': " + e.path + ": " + e.message);
    // Pass 3: place it, then let it come alive (Awake sees the final place).
    if (parent) root->transform_->SetParent(parent, worldPositionStays);
    // Applied after parenting, so the change of parent cannot shift the requested place.
    if (position) root->transform_->SetPosition(*position);
    if (rotation) root->transform_->SetRotation(*rotation);
    if (finish) FinishConstruction(root);
    return root;
}

// ---- shorthands -----------------------------------------------------------------------------

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    // The copy goes into the current scene, not the original's, so a template held in an asset
    // scene comes alive in the live one.
    Scene* s = Scene::Current();
    if (!s) { Debug::LogError("Instantiate: no scene"); return nullptr; }
    return s->Instantiate(original, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
    Scene* s = Scene::Current();
    if (!s) { Debug::LogError("Instantiate: no scene"); return nullptr; }
    return s->Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) {
    // Goes to the object's own scene, which need not be the current one.
    if (object && object->scene()) object->scene()->Destroy(object, delay);
}
void Destroy(Component* component, float delay) {
    if (component && component->gameObject() && component->gameObject()->scene())
        component->gameObject()->scene()->Destroy(component, delay);
}

}  // namespace tw
