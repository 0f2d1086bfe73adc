// The enemy animals' templates as shipped: they load without a word, their animations reach what
// they name, their colliders sit on the layers the behaviour needs, and a copy back from the pool
// starts like a new one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "game/register.h"
#include "hazards/crocodile_animation_timer.h"
#include "hazards/fish_controller.h"
#include "hazards/flying_dragon.h"
#include "hazards/jumping_enemy.h"
#include "hazards/jungle_croc_snapping.h"
#include "hazards/jungle_croc_snapping_notifier.h"
#include "hazards/jungle_snake.h"
#include "hazards/jungle_snake_notifier.h"
#include "hazards/spider_death.h"
#include "platform/anim/anim_library.h"
#include "platform/anim/animator.h"
#include "platform/anim/field_channel.h"
#include "platform/audio/audio.h"
#include "platform/base/log.h"
#include "platform/content/content.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/edge_collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/model.h"
#include "platform/render/model_renderer.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"
#include "platform/scene/time.h"
#include "platform/store/prefs.h"
#include "util/pool_manager.h"
#include "util/quill_utils.h"

namespace tw::test {
namespace {

// Loads the shipped templates of the animals and checks them in three ways. Tests run for each
// name here check that models and animations find what they refer to, that a placed copy runs
// without warnings, and that a copy back from the pool matches a new one. Tests for single kinds
// then check the layers, triggers, events and references that the kind's behaviour relies on.
// Copies are placed as the obstacle spawner does it, under a spawner object and through
// PoolManager, in a scene with its own physics world.
const char* const kAnimals[] = {"Snake",  "HangingSnake", "JumpingFish", "JumpingCroc",  "SnappingCroc",
                                "Spider", "AcidSpider",   "Fireball",    "AcidFireball", "Dragon",
                                "AcidDragon", "SwimmingFish", "TimedCroc"};

// Gives the layer by name, so that checks compare with the names templates use and not with
// numbers.
std::string LayerOf(const Component* c) { return Layers::LayerToName(c->gameObject()->layer()); }

// Matches the exact type name, so a component of a derived type is not found under its base's
// name. It gives the first match, or null.
Component* ByTypeName(GameObject* g, std::string_view type) {
    for (const auto& c : g->components())
        if (c->type().name == type) return c.get();
    return nullptr;
}

// Starts each test from the same state: preferences, the controller's class state and the pool
// outlive a scene, so they are cleared both before and after. The shipped data directory serves
// the content and the animation library.
class AnimalContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents();
        Prefs::DeleteAll();
        GameController::ResetClassState();
        PoolManager::Reset();
        content = std::make_unique<Content>(TW_TEST_DATA_DIR);
        // The project settings are needed below to build the physics world, so nothing goes on
        // without them.
        ASSERT_TRUE(content->LoadProject());
        AnimationLibrary::Get().SetDataDir(TW_TEST_DATA_DIR);
        // The null backend lets sounds be asked for on a machine without a sound device.
        ASSERT_TRUE(Audio::Start({TW_TEST_DATA_DIR, AudioOptions::Backend::Null}));
        scene = std::make_unique<Scene>("animals");
        // Made current before any object or physics is set up in it.
        scene->MakeCurrent();
        world = std::make_unique<PhysicsWorld>(*scene, content->project());
        // Taken last, so that messages logged during the setup are not counted against an animal.
        logStart = LogSystem::LastSeq();
    }
    void TearDown() override {
        AnimationLibrary::Get().SetDataDir({});
        // The pool goes before the scene, while the copies it may still hold exist. The world goes
        // before the scene it was built on, and the content with its templates after both.
        PoolManager::Reset();
        world.reset();
        scene.reset();
        content.reset();
        Audio::Shutdown();
        GameController::ResetClassState();
        Prefs::DeleteAll();
    }
    // What the obstacle spawner does for each kind when it places a copy.
    GameObject* Place(GameObject* prefab, Vector3 at) {
        GameObject* spawner = scene->CreateGameObject("Spawner");
        spawner->transform()->SetPosition(at);
        GameObject* copy = PoolManager::Get(prefab, spawner->transform(), false);
        // A copy from the pool may come back with the place and scale of its last use, so both are
        // set again.
        copy->transform()->SetLocalPosition({0, 0, 0});
        copy->transform()->SetLocalScale({1, 1, 1});
        // Inactive children are searched too. The empty curve leaves each leaper with its
        // template's own; the first leap comes after 0.25 s and the next ones 1 s after the last
        // ended.
        for (JumpingEnemy* e : copy->GetComponentsInChildren<JumpingEnemy>(true)) e->Init(AnimationCurve(), false, 1, 0.25f);
        if (auto* dragon = copy->GetComponent<FlyingDragon>()) dragon->Init(7, 2, 2, 10, 10);
        return copy;
    }
    // These frames are 1/60 s, unlike the 0.02 s steps of the other animal tests, so 60 of them
    // make a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene->Frame(1.0f / 60.0f);
    }
    // Gathers warnings and anything graver logged since the end of SetUp; plain log lines are left
    // out.
    std::vector<std::string> Complaints() const {
        std::vector<std::string> out;
        for (const auto& l : LogSystem::Since(logStart, LogLevel::Warning)) out.push_back(l.text);
        return out;
    }

    std::unique_ptr<Content> content;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<PhysicsWorld> world;
    // Sequence number of the last log entry before the test body began.
    uint64_t logStart = 0;
};

// Adds the animal's name as a parameter, so a test here runs once for each entry of the list
// above.
class AnimalTemplatesTest : public AnimalContentTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The expectation records a missing template but still returns null, so callers that use the
    // pointer must check it first.
    GameObject* Template() {
        GameObject* t = content->Template(GetParam());
        EXPECT_NE(t, nullptr) << GetParam();
        return t;
    }
    // Hides the base's two-argument version; a test that wants to pass its own prefab has to name
    // the base class.
    GameObject* Place(Vector3 at) { return AnimalContentTest::Place(Template(), at); }
};

TEST_P(AnimalTemplatesTest, LoadsWithoutContentErrors) {
    GameObject* t = Template();
    ASSERT_NE(t, nullptr);
    // Problems found while loading are kept in a list and do not stop the load, so a template can
    // exist and still have errors.
    for (const auto& e : content->errors()) ADD_FAILURE() << e.ToString();
    // Hidden children count too, since they may be shown later in play.
    for (ModelRenderer* m : t->GetComponentsInChildren<ModelRenderer>(true)) {
        std::vector<ContentError> errors;
        EXPECT_NE(Models::Get(m->model, m->age, &errors), nullptr) << m->model;
        for (const auto& e : errors) ADD_FAILURE() << e.ToString();
        for (const PartPose& p : m->poses) {
            const ModelAsset* asset = m->asset();
            ASSERT_NE(asset, nullptr);
            // A pose refers to a model part by name; FindPart gives a negative index for a name
            // the model lacks.
            EXPECT_GE(asset->FindPart(p.part), 0) << m->model << " has no part " << p.part;
        }
    }
}

// Every animation reaches the objects, fields and operations it names.
TEST_P(AnimalTemplatesTest, ItsAnimationsReachWhatTheyName) {
    GameObject* t = Template();
    ASSERT_NE(t, nullptr);
    for (Animator* a : t->GetComponentsInChildren<Animator>(true)) {
        // Loading the controller is what fills the library's error list, so the errors are read
        // after it.
        auto c = AnimationLibrary::Get().Controller(a->controller);
        ASSERT_NE(c, nullptr) << a->controller;
        for (const auto& e : AnimationLibrary::Get().errors()) ADD_FAILURE() << e.ToString();
        GameObject* host = a->gameObject();
        for (const AnimatorLayer& layer : c->layers)
            for (const AnimatorState& st : layer.states) {
                // A state may have no clip, as an idle one often does, and then has nothing to
                // reach.
                if (!st.motion) continue;
                for (const ClipTrack& track : st.motion->tracks) {
                    // Paths start from the animator's object, and an empty path means that object
                    // itself.
                    Transform* target = track.path.empty() ? host->transform() : host->transform()->Find(track.path);
                    ASSERT_NE(target, nullptr) << st.motion->where << ": no object at " << track.path;
                    // Such a track drives the object and not a component, so finding the object is
                    // enough.
                    if (track.component == "GameObject") continue;
                    // Each object has its transform at hand, so only other components are looked
                    // up by type name.
                    Component* comp = track.component == "Transform"
                                          ? static_cast<Component*>(target)
                                          : ByTypeName(target->gameObject(), track.component);
                    ASSERT_NE(comp, nullptr) << track.where << ": no " << track.component << " on " << track.path;
                    std::string why;
                    // Probe tries to bind the field on this very component; None means the
                    // animation could not write to it, and why tells the reason.
                    EXPECT_NE(FieldChannel(track.field).Probe(*comp, &why), FieldChannel::Kind::None)
                        << track.where << ": " << why;
                }
                // Events are answered on the animator's own object. A method on a child does not
                // count, however well its name fits.
                for (const AnimationEvent& e : st.motion->events) {
                    bool found = false;
                    for (const auto& comp : host->components()) {
                        // An event that names a component is meant for that type alone; one
                        // without a name may be answered by any on the object.
                        if (!e.component.empty() && comp->type().name != e.component) continue;
                        const MethodTable* m = comp->type().methods;
                        const MethodTable::Entry* entry = m ? m->Find(e.method) : nullptr;
                        // The count of arguments has to fit as well: SetOpen with [1] needs a
                        // method that takes one.
                        if (entry && entry->arity == e.args.size()) found = true;
                    }
                    EXPECT_TRUE(found) << e.where << ": nothing on '" << host->name() << "' answers " << e.method;
                }
            }
    }
}

TEST_P(AnimalTemplatesTest, RunsARoundWithoutAWord) {
    GameObject* copy = Place({5, 1, 0});
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), GetParam()) << "named for its pool";
    // Set so that the animals behave as they do in a running round.
    GameController::currentState = GameStates::PLAYING;
    // About 6.7 s, which covers several leaps with their 1 s waits.
    Frames(400);
    for (const auto& line : Complaints()) ADD_FAILURE() << line;
}

// A copy that went back to the pool and came out again under another spawner looks and stands
// like a new copy after the same time.
TEST_P(AnimalTemplatesTest, ComesBackFromThePoolLikeNew) {
    GameController::currentState = GameStates::PLAYING;
    GameObject* used = Place({5, 1, 0});
    // About 2.3 s, so the copy goes back in the middle of whatever it was doing, with places,
    // timers and animations changed.
    Frames(137);
    PoolManager::Recycle(used);
    EXPECT_FALSE(used->activeSelf());

    GameObject* reused = Place({-40, 3, 0});
    // Without this the comparison below would set two new copies side by side and prove nothing.
    ASSERT_EQ(reused, used) << "taken from the pool";
    // The used copy has been taken out again, so the pool has none to spare and must make a new
    // one. It gets the same place, so that world positions can be compared directly.
    GameObject* fresh = AnimalContentTest::Place(content->Template(std::string(GetParam())), {-40, 3, 0});
    ASSERT_NE(fresh, reused);
    // Three quarters of a second from the same start, so a leaper is past its 0.25 s wait and a
    // difference in timing would show in its position.
    Frames(45);

    // A crocodile on timers keeps its own rhythm through the pool (its timers run on); what must
    // hold is that its jaws show what its layer does.
    auto* timed = reused->GetComponent<CrocodileAnimationTimer>();
    if (timed) {
        const bool deadly = LayerOf(timed) == timed->openLayer;
        const bool open = timed->m_anim->GetCurrentAnimatorStateInfo(0).IsName(timed->openAnim);
        EXPECT_EQ(deadly, open) << "open jaws and only open jaws kill";
    }
    // Walks both trees side by side. It is a std::function because the lambda has to call itself
    // by name, and path tells where in the tree a mismatch lies.
    std::function<void(Transform*, Transform*, const std::string&)> same = [&](Transform* a, Transform* b,
                                                                             const std::string& path) {
        EXPECT_EQ(a->gameObject()->activeSelf(), b->gameObject()->activeSelf()) << path;
        // The timed crocodile changes its layer in its own rhythm, so there the two copies may
        // rightly differ.
        if (!timed) EXPECT_EQ(a->gameObject()->layer(), b->gameObject()->layer()) << path;
        EXPECT_NEAR((a->position() - b->position()).magnitude(), 0, 1e-3f) << path;
        EXPECT_LT(Quaternion::Angle(a->rotation(), b->rotation()), 0.1f) << path;
        if (auto* ca = a->gameObject()->GetComponent<Collider2D>()) {
            auto* cb = b->gameObject()->GetComponent<Collider2D>();
            // The offset is compared too because a behaviour may move the collider and not the
            // object, as the spider does when it carries a body.
            EXPECT_NEAR((ca->offset() - cb->offset()).magnitude(), 0, 1e-3f) << path << " collider";
        }
        // Leaves this call when the counts differ, so that the loop does not ask for a child one
        // side lacks.
        ASSERT_EQ(a->childCount(), b->childCount()) << path;
        for (int i = 0; i < a->childCount(); ++i)
            same(a->GetChild(i), b->GetChild(i), path + "/" + a->GetChild(i)->gameObject()->name());
    };
    same(reused->transform(), fresh->transform(), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Animals, AnimalTemplatesTest, ::testing::ValuesIn(kAnimals),
                         [](const auto& info) { return std::string(info.param); });

// ---- what each kind needs of its template -----------------------------------------------------

class AnimalShapesTest : public AnimalContentTest {};

// Describes a collider that kills by touch: it is on the Death layer and solid. The assertion for
// null leaves only this helper, so the caller's other checks still run.
void ExpectKills(Collider2D* c, const std::string& what) {
    ASSERT_NE(c, nullptr) << what;
    EXPECT_EQ(LayerOf(c), "Death") << what;
    EXPECT_FALSE(c->isTrigger()) << what << ": a jump sweep must meet it";
}

// Describes a collider that notices the player without stopping him: a trigger whose layer is not
// set to ignore the Player layer. With that pair ignored, the notifier or the grab would get no
// event.
void ExpectWatchesThePlayer(Collider2D* c, const std::string& what) {
    ASSERT_NE(c, nullptr) << what;
    EXPECT_TRUE(c->isTrigger()) << what;
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(c->gameObject()->layer(), Layers::NameToLayer("Player")) == false)
        << what << ": its layer must meet the Player layer";
}

// Looks through each layer of the controller; an unknown controller gives false and is not an
// error by itself.
bool HasState(const std::string& controller, const std::string& state) {
    auto c = AnimationLibrary::Get().Controller(controller);
    if (!c) return false;
    for (const auto& layer : c->layers)
        if (layer.FindState(state) >= 0) return true;
    return false;
}

// Lists the events of a state's clip in the clip's order, with the arguments joined to the
// method's name: Die stays "Die", and SetOpen with the argument 1 becomes "SetOpen[1]". The list
// is empty if the controller, the state or its clip is not there.
std::vector<std::string> EventsOf(const std::string& controller, const std::string& state) {
    std::vector<std::string> out;
    auto c = AnimationLibrary::Get().Controller(controller);
    if (!c) return out;
    for (const auto& layer : c->layers) {
        int i = layer.FindState(state);
        // The index is negative when this layer lacks the state, so it is tested before it is
        // used.
        if (i < 0 || !layer.states[static_cast<size_t>(i)].motion) continue;
        for (const auto& e : layer.states[static_cast<size_t>(i)].motion->events)
            out.push_back(e.method + (e.args.empty() ? "" : e.args.dump()));
    }
    return out;
}

TEST_F(AnimalShapesTest, SnakesStrikeToBothSides) {
    for (const char* name : {"Snake", "HangingSnake"}) {
        GameObject* t = content->Template(name);
        ASSERT_NE(t, nullptr);
        auto* snake = t->GetComponent<JungleSnake>();
        ASSERT_NE(snake, nullptr) << name;
        ASSERT_TRUE(snake->anim && snake->leftHead && snake->rightHead) << name;
        // Counts the notifiers by the strike they play. Comparing the whole map rejects a side
        // that is missing or doubled as well as a misspelt strike.
        std::map<std::string, int> sides;
        for (auto* n : t->GetComponentsInChildren<JungleSnakeNotifier>(true)) {
            ExpectWatchesThePlayer(n->gameObject()->GetComponent<Collider2D>(), std::string(name) + " notifier");
            EXPECT_EQ(n->layer, "Player");
            ++sides[n->animToPlay];
        }
        EXPECT_EQ(sides, (std::map<std::string, int>{{"Attack_Left", 1}, {"Attack_Right", 1}})) << name;
        const std::string c = snake->anim->controller;
        // The order matters: the head has to be shown before the bite that kills.
        EXPECT_EQ(EventsOf(c, "Attack_Left"), (std::vector<std::string>{"LeftHeadActive", "Die"})) << name;
        EXPECT_EQ(EventsOf(c, "Attack_Right"), (std::vector<std::string>{"RightHeadActive", "Die"})) << name;
    }
}

TEST_F(AnimalShapesTest, TheSnappingCrocodileOpensClosesAndBites) {
    GameObject* t = content->Template("SnappingCroc");
    ASSERT_NE(t, nullptr);
    auto* croc = t->GetComponent<JungleCrocSnapping>();
    ASSERT_TRUE(croc && croc->anim);
    // The notifier sits on the crocodile or below it, since it has a box of its own to watch.
    auto* n = t->GetComponentInChildren<JungleCrocSnappingNotifier>(true);
    ASSERT_NE(n, nullptr);
    ExpectWatchesThePlayer(n->gameObject()->GetComponent<Collider2D>(), "notifier");
    const std::string c = croc->anim->controller;
    EXPECT_TRUE(HasState(c, n->animToPlay));
    EXPECT_TRUE(HasState(c, JungleCrocSnapping::FlatCloseState));
    // The bite is the attack's only event, so the attack itself does not change whether the mouth
    // counts as open.
    EXPECT_EQ(EventsOf(c, n->animToPlay), std::vector<std::string>{"Die"});
    // The crocodile learns from these two events whether its mouth is open, so each state must
    // report its own value.
    EXPECT_EQ(EventsOf(c, "Open"), std::vector<std::string>{"SetOpen[1]"});
    EXPECT_EQ(EventsOf(c, "Close"), std::vector<std::string>{"SetOpen[0]"});
    auto controller = AnimationLibrary::Get().Controller(c);
    // The notifier fires this trigger by name; without the parameter, the controller has nothing
    // to receive it.
    EXPECT_GE(controller->FindParameter(JungleCrocSnappingNotifier::CloseTrigger), 0);
}

TEST_F(AnimalShapesTest, LeapersKillWithWhatLeaps) {
    for (const char* name : {"JumpingFish", "JumpingCroc", "Fireball", "AcidFireball"}) {
        GameObject* t = content->Template(name);
        ASSERT_NE(t, nullptr);
        auto leapers = t->GetComponentsInChildren<JumpingEnemy>(true);
        ASSERT_EQ(leapers.size(), 1u) << name;
        JumpingEnemy* e = leapers[0];
        EXPECT_NE(e->gameObject(), t) << name << ": the leaper sits on a child the spawner's Init puts at zero";
        // A leap needs a start and an end. A single key has no duration and would leave nothing to
        // play.
        EXPECT_GE(e->jumpCurve.length(), 2) << name;
        EXPECT_TRUE(e->flipOnDescent) << name;
        ExpectKills(e->GetComponent<Collider2D>(), name);
        auto* rb = e->GetComponent<Rigidbody2D>();
        ASSERT_NE(rb, nullptr) << name;
        EXPECT_TRUE(rb->isKinematic() && rb->useFullKinematicContacts()) << name << ": it meets jumping bodies too";
    }
}

TEST_F(AnimalShapesTest, SpidersGrabWithATrigger) {
    for (const char* name : {"Spider", "AcidSpider"}) {
        GameObject* t = content->Template(name);
        ASSERT_NE(t, nullptr);
        auto* spider = t->GetComponent<SpiderDeath>();
        // The grab's collider is referred to by the spider itself, so the reference is checked and
        // not just the presence of a collider.
        ASSERT_TRUE(spider && spider->m_col) << name;
        ExpectWatchesThePlayer(spider->m_col.get(), name);
        EXPECT_GT(spider->deathTimer.setTime, 0) << name;
        EXPECT_EQ(spider->deathTimer.myType, Timer::TimerType::ManualReset) << name << ": it kills once";
    }
}

// The grab is where the spider is drawn: through its whole drop and climb, the box that holds a
// body lies within the spider's art (up to the one step its climb drifts the box ahead) and holds
// with its body, not with the thread above its back (its thin legs reach lower and grab nothing).
TEST_F(AnimalShapesTest, SpidersGrabWhatTheirArtCovers) {
    for (const char* name : {"Spider", "AcidSpider"}) {
        GameObject* copy = Place(content->Template(name), {5, 0, 0});
        auto* spider = copy->GetComponent<SpiderDeath>();
        ASSERT_TRUE(spider && spider->m_col) << name;
        ModelRenderer* art = copy->GetComponentInChildren<ModelRenderer>();
        ASSERT_NE(art, nullptr) << name;
        float lowest = 1e9f, highest = -1e9f;
        // Looks every 5 frames, 44 times, which follows the spider for 220 frames or about 3.7 s.
        for (int frame = 0; frame < 220; frame += 5) {
            Frames(5);
            // Both boxes are in world space and are read after the same frame, so they can be
            // compared directly.
            const Bounds grab = spider->m_col->bounds(), drawn = art->bounds();
            const std::string at = std::string(name) + " at frame " + std::to_string(frame + 5);
            // The climb moves the grab by posDiff before the art follows, so the top may lead by
            // one such step plus a little rounding.
            const float lead = std::fabs(spider->posDiff.y) + 1e-3f;
            EXPECT_GE(grab.min().x, drawn.min().x) << at;
            EXPECT_LE(grab.max().x, drawn.max().x) << at;
            EXPECT_GE(grab.min().y, drawn.min().y - 1e-3f) << at;
            EXPECT_LE(grab.max().y, drawn.max().y + lead) << at << ": the grab reaches above the spider's back";
            EXPECT_TRUE(grab.Contains(art->transform()->position())) << at << ": it holds with the middle of its body";
            // Follows the grab's lower edge, which decides whether a runner below is caught or
            // passes.
            lowest = std::min(lowest, grab.min().y);
            highest = std::max(highest, grab.min().y);
        }
        EXPECT_LT(lowest, 0.9f) << name << ": it drops to a runner's height";
        EXPECT_GT(highest, 3.0f) << name << ": and hangs above a jump between drops";
    }
}

// Between leaps a fish or a crocodile rests where it was put (under the water, where the kit puts
// it), so it does not sink into the pool's floor after its first leap.
TEST_F(AnimalShapesTest, LeapersRestWhereTheyArePlaced) {
    for (const char* name : {"JumpingFish", "JumpingCroc"}) {
        GameObject* copy = Place(content->Template(name), {5, 2, 0});
        JumpingEnemy* e = copy->GetComponentInChildren<JumpingEnemy>(true);
        ASSERT_NE(e, nullptr) << name;  // placed as the spawner does: first leap after 0.25 s, then every 1 s
        auto y = [&] { return e->transform()->position().y; };
        // A tenth of a second, still inside the 0.25 s wait.
        Frames(6);
        EXPECT_NEAR(y(), 2.0f, 1e-3f) << name << ": before its first leap";
        float peak = y();
        // The leap's length in frames, rounded up, plus 20. With a 1 s curve the leap runs from
        // about frame 15 to 75. These 80 frames after the first 6 end at frame 86, well before the
        // next leap at about 135.
        const int leapFrames = static_cast<int>(std::ceil(QuillUtils::Duration(e->jumpCurve) * 60.0f)) + 20;
        for (int i = 0; i < leapFrames; ++i) {
            Frames(1);
            peak = std::max(peak, y());
        }
        // The leaper must rise more than 2.5 units above its rest at 2, so the peak has to pass
        // 4.5.
        EXPECT_GT(peak, 2.0f + 2.5f) << name << ": it leaps out";
        EXPECT_NEAR(y(), 2.0f, 1e-3f) << name << ": after the leap, waiting for the next";
    }
}

TEST_F(AnimalShapesTest, DragonsKillAlongTheirBody) {
    for (const char* name : {"Dragon", "AcidDragon"}) {
        GameObject* t = content->Template(name);
        ASSERT_NE(t, nullptr);
        auto* dragon = t->GetComponent<FlyingDragon>();
        ASSERT_NE(dragon, nullptr) << name;
        EXPECT_TRUE(dragon->head && dragon->tail && dragon->m_lineRend) << name;
        EXPECT_FALSE(dragon->m_lineRend->useWorldSpace) << name << ": its points are its own";
        ASSERT_EQ(dragon->edgeCols.size(), 2u) << name;
        // Two entries that point to the same collider would pass the count above and leave part of
        // the body without an edge that kills.
        EXPECT_NE(dragon->edgeCols[0].get(), dragon->edgeCols[1].get()) << name;
        for (auto& edge : dragon->edgeCols) ExpectKills(edge.get(), name);
    }
}

TEST_F(AnimalShapesTest, TheSwimmingFishHasARoundAndAChaseArea) {
    GameObject* t = content->Template("SwimmingFish");
    ASSERT_NE(t, nullptr);
    auto* fish = t->GetComponent<FishController>();
    ASSERT_NE(fish, nullptr);
    EXPECT_GE(fish->waypoints.size(), 2u);
    // An entry in the list can still be an empty reference, which the count above does not show.
    for (auto& w : fish->waypoints) EXPECT_TRUE(w);
    ASSERT_TRUE(fish->topLeft && fish->bottomRight);
    // The corners must lie as they are called, or the chase area would have a negative width or
    // height. Up is positive y, so the top corner has the larger one.
    EXPECT_LT(fish->topLeft->localPosition().x, fish->bottomRight->localPosition().x);
    EXPECT_GT(fish->topLeft->localPosition().y, fish->bottomRight->localPosition().y);
}

TEST_F(AnimalShapesTest, TheTimedCrocodileSwitchesBetweenRealLayersAndStates) {
    GameObject* t = content->Template("TimedCroc");
    ASSERT_NE(t, nullptr);
    auto* croc = t->GetComponent<CrocodileAnimationTimer>();
    ASSERT_TRUE(croc && croc->m_anim);
    // An unknown layer name gives a negative number, so this catches a misspelt one. Layer 0 is a
    // real layer and passes.
    EXPECT_GE(Layers::NameToLayer(croc->openLayer), 0);
    EXPECT_GE(Layers::NameToLayer(croc->closeLayer), 0);
    // The states are named by text in the template, so each is looked up in the controller that
    // will have to play it.
    EXPECT_TRUE(HasState(croc->m_anim->controller, croc->openAnim));
    EXPECT_TRUE(HasState(croc->m_anim->controller, croc->closeAnim));
    EXPECT_EQ(croc->closeTimer.startType, Timer::StartType::ManualStart) << "only the open timer runs at first";
    // The switch of layers changes what a touch does only if the object has a collider to be
    // touched.
    EXPECT_NE(t->GetComponent<Collider2D>(), nullptr);
}

}  // namespace
}  // namespace tw::test
