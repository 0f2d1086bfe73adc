/*
 * Lays the course as a chain of pieces, each placed at the end of the one before. Init builds idle
 * copies and lays the first pieces; after that a piece's own sequence waits on the score, calls
 * SpawnGround for a successor and later takes the piece off the course. SpawnGround first lets
 * CheckPlatformLevel switch tiers and transitions. The registries (speedPlatformStack,
 * transitionPlatformStack) record copies by tier, while the two active lists hold what may be
 * drawn now. The next position is read from lastSpawned, so that must be updated before a new
 * piece's right end is asked for.
 */
#include "world/ground_spawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/game_controller.h"
#include "core/player_controller.h"
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/content/content.h"
#include "platform/physics/collider2d.h"
#include "platform/scene/scene.h"
#include "util/pool_manager.h"
#include "util/quill_utils.h"
#include "util/stored_keys.h"
#include "world/coin_spline.h"
#include "world/kit.h"
#include "world/obstacle_manager.h"
#include "world/obstacle_spawner.h"

namespace tw {

namespace {
constexpr float kScorePerUnit = 10.0f;

void Hide(const Ref<GameObject>& obj) {
    if (GameObject* g = obj.get()) g->SetActive(false);
}
void HideAll(const RecycleList& list) {
    for (const auto& obj : list.Pool) Hide(obj);
}

// Pieces on the course at once, at most: those laid ahead, the one the run is on and the ones
// lingering behind it (transition pieces are counted among those ahead).
constexpr int kPiecesBesidesTheLaidOnes = 3;
}  // namespace

bool GroundSpawner::FtueLevelPlayed() { return StoredKeys::ReadFlag(StoredKeys::FtueLevelPlayed); }
void GroundSpawner::SetFtueLevelPlayed(bool played) { StoredKeys::WriteFlag(StoredKeys::FtueLevelPlayed, played); }

void GroundSpawner::ResetClassState() {
    Inst = nullptr;
    CanSpawnCage = false;
    ftueKitInstance = nullptr;
    ftueKitSpawned = false;
}

void GroundSpawner::Fields(FieldVisitor& v) {
    Behaviour::Fields(v);
    v("kits", kits);
    v("startingPlatform", startingPlatform);
    v("ftueKit", ftueKit);
    v("debugKit", debugKit);
    // lastAddedKitIndex, transitionDifficulty and transitionType double as run-time state;
    // ClearPlatforms puts them back to 0, -1 and -1, where -1 means no transition.
    v("lastAddedKitIndex", lastAddedKitIndex);
    v("platformLingeringDistance", platformLingeringDistance);
    v("platformSpawnDistance", platformSpawnDistance);
    v("preSpawnedKits", preSpawnedKits);
    v("transitionDifficulty", transitionDifficulty);
    v("transitionType", transitionType);
}

void GroundSpawner::Methods(MethodTable& m) {
    m.Add("Init", &GroundSpawner::Init);
    m.Add("Reset", &GroundSpawner::Reset);
    m.Add("ClearPlatforms", &GroundSpawner::ClearPlatforms);
    m.Add("SpawnGround", &GroundSpawner::SpawnGround);
    m.Add("CheckPlatformLevel", &GroundSpawner::CheckPlatformLevel);
}

void GroundSpawner::Awake() {
    Inst = this;
    GroundSpawnerHook::instance = this;
}

void GroundSpawner::OnDestroy() {
    // The comparison keeps a spawner that registered later in place when an older one is
    // destroyed.
    if (Inst == this) Inst = nullptr;
    if (GroundSpawnerHook::instance == this) GroundSpawnerHook::instance = nullptr;
}

float GroundSpawner::Score() const {
    return PlayerController::instance ? static_cast<float>(PlayerController::instance->score()) : 0.0f;
}

// The checks the algorithm itself does not make: without them a missing template or an empty
// list would end in a null copy or an empty pick.
bool GroundSpawner::Configured(bool logErrors) const {
    const std::string who = "GroundSpawner on '" + gameObject()->name() + "': ";
    bool ok = true;
    auto fail = [&](const std::string& what) {
        if (logErrors) Debug::LogError(who + what);
        ok = false;
    };
    // Failures are gathered, not returned at the first, so one run lists them all. With debugKit
    // set the tiers are not drawn from and go unchecked.
    if (!startingPlatform) fail("startingPlatform is not set");
    if (debugKit) return ok;
    if (kits.empty()) fail("kits is empty");
    for (size_t i = 0; i < kits.size(); ++i) {
        const std::string at = "kits/" + std::to_string(i);
        const auto& tier = kits[i];
        if (std::none_of(tier.junglePlatforms.begin(), tier.junglePlatforms.end(),
                         [](const Ref<GameObject>& t) { return static_cast<bool>(t); }))
            fail(at + "/junglePlatforms has no kit template");
        for (size_t j = 0; j < tier.transitions.size(); ++j) {
            const auto& tr = tier.transitions[j];
            const std::string tat = at + "/transitions/" + std::to_string(j);
            if (!tr.toTransitionArea) fail(tat + "/toTransitionArea is not set");
            if (!tr.fromTransitionArea) fail(tat + "/fromTransitionArea is not set");
            if (std::none_of(tr.transitionPlatforms.begin(), tr.transitionPlatforms.end(),
                             [](const Ref<GameObject>& t) { return static_cast<bool>(t); }))
                fail(tat + "/transitionPlatforms has no kit template");
        }
    }
    return ok;
}

GameObject* GroundSpawner::NewCopy(const GameObject* prefab) {
    return prefab ? Instantiate(prefab, transform(), false) : nullptr;
}

// ---- laying the course -------------------------------------------------------------------------

void GroundSpawner::Init() {
    // Cleared before the branch, so a repeated Init can lay the tutorial kit again while its
    // stored flag is unset; a direct Reset does not clear it.
    ftueKitSpawned = false;
    if (initialised) {
        Reset();
        return;
    }
    // On a bad set-up the stacks stay empty, and that is what SpawnGround and ClearPlatforms test
    // to return early.
    if (!Configured(true)) return;

    // debugKit replaces the tiers with a single registry at index 0. All four lists must have
    // their sizes before PrepareInstances, which writes into them by index.
    speedPlatformStack.assign(debugKit ? 1 : kits.size(), RecycleList{});
    transitionPlatformStack.assign(kits.size(), {});
    toTransitions.assign(kits.size(), {});
    fromTransitions.assign(kits.size(), {});
    for (size_t i = 0; i < kits.size(); ++i) {
        const size_t n = kits[i].transitions.size();
        transitionPlatformStack[i].assign(n, RecycleList{});
        toTransitions[i].assign(n, nullptr);
        fromTransitions[i].assign(n, nullptr);
    }

    PrepareInstances();

    CanSpawnCage = true;
    if (!defaultKit) {
        defaultKit = NewCopy(startingPlatform.get());
        if (Kit* kit = defaultKit ? defaultKit->GetComponent<Kit>() : nullptr) kit->SwitchPlatforms();
    }
    if (!lastSpawned) lastSpawned = defaultKit;
    // The first piece attaches to the default kit's EndPoint, the next one to whatever was laid
    // last, and so on.
    for (int k = 0; k < preSpawnedKits; ++k) SpawnGround();
    initialised = true;
}

void GroundSpawner::PrepareInstances() {
    // The copies are made under a hidden holder and come out hidden: they wake when first drawn,
    // so start-up places no obstacles (no cage draws a character) only to take them back.
    GameObject* holder = gameObject()->scene()->CreateGameObject("PreparingKits", transform());
    holder->SetActive(false);
    auto idle = [&](const Ref<GameObject>& prefab) -> GameObject* {
        GameObject* copy = prefab ? Instantiate(prefab.get(), holder->transform(), false) : nullptr;
        if (!copy) return nullptr;
        // Order matters: Prepare and the switch-off happen under the hidden holder. Moved to this
        // spawner while still switched on, the copy could wake at once.
        if (Kit* kit = copy->GetComponent<Kit>()) kit->Prepare();
        copy->SetActive(false);
        copy->transform()->SetParent(transform(), false);
        return copy;
    };
    if (debugKit) {
        speedPlatformStack[0].Recycle(idle(debugKit));
    } else {
        for (size_t i = 0; i < kits.size(); ++i) {
            const auto& tier = kits[i];
            // Two copies of each template, in whole passes: templates A and B give A, B, A, B, so
            // a tier starts with twice as many idle copies as templates.
            for (int pass = 0; pass < 2; ++pass)
                for (const auto& tpl : tier.junglePlatforms)
                    if (tpl) speedPlatformStack[i].Recycle(idle(tpl));
            for (size_t j = 0; j < tier.transitions.size(); ++j) {
                const auto& tr = tier.transitions[j];
                toTransitions[i][j] = idle(tr.toTransitionArea);
                fromTransitions[i][j] = idle(tr.fromTransitionArea);
                for (const auto& tpl : tr.transitionPlatforms)
                    if (tpl) transitionPlatformStack[i][j].Recycle(idle(tpl));
            }
        }
    }
    gameObject()->scene()->Destroy(holder);
    // Last, because the counting walks the copies just made.
    PrewarmPools();
}

// The pools of what the pieces place (coins, pickups, hazards) are filled for the busiest
// course the pieces can make, so that play never copies a template (a copy allocates hundreds of
// times, and a hazard's first copy also reads its template). The copies stay hidden until taken.
void GroundSpawner::PrewarmPools() {
    struct Need {
        const GameObject* tpl = nullptr;
        std::vector<int> perPiece;  // how many one piece can hold at once
        int copies = 0;             // made ahead
    };
    std::vector<Need> needs;  // one per pool, that is per template name
    auto needFor = [&needs](const GameObject* tpl) -> Need& {
        // Matched by name, as the pools are. The reference returned points into needs and is good
        // until the next push_back.
        for (Need& n : needs)
            if (n.tpl->name() == tpl->name()) return n;
        needs.push_back({tpl, {}});
        return needs.back();
    };

    // Only templates that are there: a missing one is still reported where the course needs it.
    GameObject* coin = nullptr;
    if (GameController* game = GameController::instance)
        if (Content* content = Content::Current(); content && !game->PlatformCoin.empty() &&
                                                   content->HasTemplate(game->PlatformCoin))
            coin = content->Template(game->PlatformCoin);
    ObstacleManager* catalogue = ObstacleManager::instance;
    auto kindTemplate = [catalogue](Obstacles kind) { return catalogue ? catalogue->FindObstacle(kind) : nullptr; };

    std::vector<std::pair<const GameObject*, int>> inPiece;
    auto count = [&](const GameObject* tpl) {
        if (!tpl) return;
        for (auto& [t, n] : inPiece)
            if (t->name() == tpl->name()) {
                ++n;
                return;
            }
        inPiece.emplace_back(tpl, 1);
    };
    auto add = [&](const GameObject* piece) {
        if (!piece) return;
        inPiece.clear();
        piece->ForEachComponentInChildren<CoinSpline>(true, [&](CoinSpline* path) {
            // A path set to 8 coins counts 8; a setting below kMinCoins counts as 2, the same as
            // CoinSpline lays.
            for (int i = std::max(path->coinsToSpawnOnSpline, CoinSpline::kMinCoins); i > 0; --i) count(coin);
        });
        piece->ForEachComponentInChildren<ObstacleSpawner>(true, [&](ObstacleSpawner* spawner) {
            if (spawner->obstacle != Obstacles::CoinFoodOrCageRandom) {
                count(kindTemplate(spawner->obstacle));
                return;
            }
            // Such a spawner may turn out any of the three kinds, so each is counted once to cover
            // the worst case.
            for (Obstacles kind : {Obstacles::Coin, Obstacles::Food, Obstacles::Cage}) count(kindTemplate(kind));
        });
        for (const auto& [tpl, n] : inPiece) needFor(tpl).perPiece.push_back(n);
    };
    for (const auto& registry : speedPlatformStack)
        for (const auto& piece : registry.Pool) add(piece.get());
    for (size_t i = 0; i < transitionPlatformStack.size(); ++i) {
        for (const auto& piece : toTransitions[i]) add(piece.get());
        for (const auto& piece : fromTransitions[i]) add(piece.get());
        for (const auto& registry : transitionPlatformStack[i])
            for (const auto& piece : registry.Pool) add(piece.get());
    }
    add(startingPlatform.get());
    add(ftueKit.get());

    const size_t pieces = static_cast<size_t>(std::max(0, preSpawnedKits) + kPiecesBesidesTheLaidOnes);
    for (Need& need : needs) {
        // The largest counts come first, and as many are summed as pieces can coexist. With counts
        // 12, 10, 10, 8 and 5 and four pieces, 40 copies are requested.
        std::sort(need.perPiece.begin(), need.perPiece.end(), std::greater<>());
        int copies = 0;
        for (size_t i = 0; i < need.perPiece.size() && i < pieces; ++i) copies += need.perPiece[i];
        PoolManager::Prewarm(need.tpl, copies);
        need.copies = copies;
    }

    // A kit that goes hides its obstacles where they are, under their spawners, and another
    // spawner may take one of them next: a spawner can come to hold any copy of its kinds, so
    // each gets room for them all (only the prepared kits: their parent is this spawner).
    auto copiesOf = [&needs](const GameObject* tpl) {
        if (tpl)
            for (const Need& n : needs)
                if (n.tpl->name() == tpl->name()) return static_cast<size_t>(n.copies);
        return size_t{0};
    };
    for (Transform* kit : transform()->children())
        kit->gameObject()->ForEachComponentInChildren<ObstacleSpawner>(
            true, [&](ObstacleSpawner* spawner) {
                size_t room = 1;
                if (spawner->obstacle != Obstacles::CoinFoodOrCageRandom) room += copiesOf(kindTemplate(spawner->obstacle));
                else
                    for (Obstacles kind : {Obstacles::Coin, Obstacles::Food, Obstacles::Cage})
                        room += copiesOf(kindTemplate(kind));
                Transform* t = spawner->transform();
                t->ReserveChildren(t->children().size() + room);
            });
}

void GroundSpawner::Reset() {
    // Before the first Init there is no course to lay again: only the clear applies.
    if (!initialised) {
        ClearPlatforms();
        return;
    }
    // Clearing hides the default kit and empties lastSpawned, so both are restored before anything
    // is laid. Without lastSpawned, getTopRightPos would return the default kit's own position
    // instead of its end.
    ClearPlatforms();
    if (GameObject* d = defaultKit.get()) d->SetActive(true);
    lastSpawned = defaultKit;
    for (int k = 0; k < preSpawnedKits; ++k) SpawnGround();
}

void GroundSpawner::ClearPlatforms() {
    Hide(ftueKitInstance);
    if (speedPlatformStack.empty()) return;  // never initialised

    // With the marks cleared, CheckPlatformLevel switches the tiers on afresh and refills the
    // active lists emptied below.
    for (auto& tier : kits) tier.isSpawned = false;
    for (const auto& registry : speedPlatformStack) HideAll(registry);
    if (!debugKit) {
        for (size_t i = 0; i < transitionPlatformStack.size(); ++i) {
            for (const auto& piece : toTransitions[i]) Hide(piece);
            for (const auto& piece : fromTransitions[i]) Hide(piece);
            for (const auto& registry : transitionPlatformStack[i]) HideAll(registry);
        }
    }
    // The tutorial kit is in no registry, so once dropped from an active list here it is not drawn
    // again.
    activeSpeedPlatformStack.Clear();
    activeTransitionStack.Clear();
    lastSpawned = nullptr;
    Hide(defaultKit);
    lastAddedKitIndex = 0;
    transitionDifficulty = -1;
    transitionType = -1;
    // Sequences still waiting would otherwise lay ground or return pieces in the middle of the
    // next course.
    StopAllCoroutines();
}

void GroundSpawner::SpawnGround() {
    if (speedPlatformStack.empty()) return;  // never initialised: nothing to draw from
    if (!debugKit) CheckPlatformLevel();

    // Read after CheckPlatformLevel, which may have laid a transition piece and so moved the end
    // of the course.
    const Vector3 at = QuillUtils::Vec3(getTopRightPos());
    bool created = false;

    const std::vector<Ref<GameObject>>* templates = nullptr;
    // pool is the list the kit is drawn from and later returned to; registry is the record a newly
    // made copy is entered in.
    RecycleList* pool = &activeSpeedPlatformStack;
    RecycleList* registry = nullptr;
    int tier = -1;  // for the error texts only, built when needed: a kit is placed every few seconds
    if (debugKit) {
        registry = &speedPlatformStack[0];
    } else if (transitionType == -1) {
        tier = std::clamp(lastAddedKitIndex, 0, static_cast<int>(kits.size()) - 1);
        templates = &kits[static_cast<size_t>(tier)].junglePlatforms;
        registry = &speedPlatformStack[static_cast<size_t>(tier)];
    } else {
        const auto td = static_cast<size_t>(transitionDifficulty), tt = static_cast<size_t>(transitionType);
        templates = &kits[td].transitions[tt].transitionPlatforms;
        pool = &activeTransitionStack;
        registry = &transitionPlatformStack[td][tt];
    }
    auto where = [&] {
        if (tier >= 0) return "kits/" + std::to_string(tier) + "/junglePlatforms";
        return "kits/" + std::to_string(transitionDifficulty) + "/transitions/" + std::to_string(transitionType) +
               "/transitionPlatforms";
    };

    const GameObject* prefab = debugKit.get();
    if (!debugKit) {
        // On either error below nothing is laid and no sequence starts, so this call arranges no
        // successor.
        if (templates->empty()) {
            Debug::LogError("GroundSpawner on '" + gameObject()->name() + "': " + where() + " is empty");
            return;
        }
        prefab = QuillUtils::GetRandom(*templates).get();
        if (!prefab) {
            Debug::LogError("GroundSpawner on '" + gameObject()->name() + "': an entry of " + where() + " is not set");
            return;
        }
    }

    // The first course of a fresh install starts with the tutorial kit: always a new copy, in no
    // registry; it joins the idle pool it is given once the run has passed it.
    if (!debugKit && ftueKit && !FtueLevelPlayed() && !ftueKitSpawned &&
        GameController::currentState == GameStates::SOR) {
        GameObject* ftue = Instantiate(ftueKit.get(), at, Quaternion::identity(), transform());
        if (!ftue) return;
        lastSpawned = ftue;
        ftueKitInstance = ftue;
        ftueKitSpawned = true;
        // lastSpawned is already the new kit, so the x passed on is its right end.
        StartCoroutine(SpawnAndRecycle(Ref<GameObject>(ftue), getTopRightPos().x, pool));
        return;
    }

    GameObject* kit = pool->RetrieveOrCreateRandom(prefab, at, created, transform());
    if (!kit) return;
    lastSpawned = kit;
    // Entered so that ClearPlatforms can hide the copy and a tier change can add or withdraw it.
    if (created) registry->AddUniqueObjectToPool(kit);
    StartCoroutine(SpawnAndRecycle(Ref<GameObject>(kit), getTopRightPos().x, pool));
}

void GroundSpawner::CheckPlatformLevel() {
    // The position tested is the end of the laid course in score points, not the player's score,
    // because kits are chosen for where they will lie. An end at x = 52.34 counts as 523.
    const float b = static_cast<float>(std::lround(getTopRightPos().x * kScorePerUnit));
    const int tiers = static_cast<int>(std::min(speedPlatformStack.size(), kits.size()));
    for (int i = 0; i < tiers; ++i) {
        auto& tier = kits[static_cast<size_t>(i)];
        // isSpawned makes this run once per entry into the range, and both bounds belong to it.
        // Ranges may overlap, in which case kits of several tiers are drawable together.
        if (!tier.isSpawned && tier.startSpawningScore <= b && b <= tier.stopSpawningScore) {
            tier.isSpawned = true;
            for (const auto& obj : speedPlatformStack[static_cast<size_t>(i)].Pool)
                activeSpeedPlatformStack.Recycle(obj.get());
            // The chances are laid end to end from 0. With chances 20 and 30, a roll of 1 to 19
            // takes the first, 20 to 49 the second, and anything higher starts no transition. At
            // most one matches, because sum passes r after a hit.
            const int r = Random::Range(1, 100);
            int sum = 0;
            for (size_t j = 0; j < tier.transitions.size(); ++j) {
                const int chance = tier.transitions[j].transitionChance;
                if (sum <= r && r < sum + chance) {
                    transitionDifficulty = i;
                    transitionType = static_cast<int>(j);
                    transitionStart = b;
                    // The prepared copies of this transition's kits become drawable, as a tier's
                    // do when it switches on; otherwise every course would copy them anew.
                    for (const auto& obj : transitionPlatformStack[static_cast<size_t>(i)][j].Pool)
                        activeTransitionStack.Recycle(obj.get());
                    // Laid at once and made lastSpawned, so the kit SpawnGround places next
                    // attaches to it.
                    SpawnPlatform(toTransitions[static_cast<size_t>(i)][j].get());
                }
                sum += chance;
            }
            lastAddedKitIndex = i;
        } else if (i != tiers - 1 && b >= tier.stopSpawningScore) {
            tier.isSpawned = false;
            for (const auto& obj : speedPlatformStack[static_cast<size_t>(i)].Pool)
                activeSpeedPlatformStack.RemoveFromPool(obj.get());
            for (const auto& registry : transitionPlatformStack[static_cast<size_t>(i)])
                for (const auto& obj : registry.Pool) activeTransitionStack.RemoveFromPool(obj.get());
        }
        if (transitionType != -1) {
            const auto td = static_cast<size_t>(transitionDifficulty), tt = static_cast<size_t>(transitionType);
            // Both sides are score points. A transition begun at 500 with a distance of 300 ends
            // at the first check above 800. One begun in this same call is not ended by it while
            // its distance is 0 or more, since b equals transitionStart.
            if (b > transitionStart + kits[td].transitions[tt].transitionDistance) {
                SpawnPlatform(fromTransitions[td][tt].get());
                transitionDifficulty = -1;
                transitionType = -1;
            }
        }
    }
}

void GroundSpawner::SpawnPlatform(GameObject* piece) {
    if (!piece) return;
    // This is the end of the previous piece; the second call, after lastSpawned has changed, gives
    // the end of this one.
    const Vector2 at = getTopRightPos();
    piece->transform()->SetPosition({at.x, at.y, 0.0f});
    piece->SetActive(true);
    lastSpawned = piece;
    StartCoroutine(SpawnAndHide(Ref<GameObject>(piece), getTopRightPos().x));
}

Vector2 GroundSpawner::getTopRightPos() const {
    GameObject* last = lastSpawned.get();
    // With nothing laid the answer is the default kit's own position, or (0, 0) when there is
    // none.
    if (!last) {
        GameObject* d = defaultKit.get();
        return d ? QuillUtils::XY(d->transform()->position()) : Vector2{};
    }
    // EndPoint has to be a direct child; one found deeper down is not accepted.
    if (Transform* end = last->transform()->Find("EndPoint"); end && end->parent() == last->transform())
        return QuillUtils::XY(end->position());

    Debug::LogError("Missing EndPoint on kit! (" + last->name() + ")");
    Vector2 corner{0.0f, 0.0f};
    for (Collider2D* c : last->GetComponentsInChildren<Collider2D>()) {
        const Bounds b = c->bounds();
        // Follows the collider reaching farthest right and takes its top, not the highest top:
        // maxima (10, 2) and (14, 1) give (14, 1). Ties go to the later collider, and those wholly
        // left of x = 0 are passed over.
        if (corner.x <= b.max().x) corner = {b.max().x, b.max().y};
    }
    return corner;
}

// ---- the pieces' sequences ---------------------------------------------------------------------

Sequence GroundSpawner::SpawnAndRecycle(Ref<GameObject> piece, float rightEnd, RecycleList* pool) {
    // rightEnd is fixed when the piece is laid. With a right end of 100 and a
    // platformSpawnDistance of -20, the wait ends once the score exceeds 800.
    co_await WaitUntil{[this, rightEnd] { return Score() > (rightEnd + platformSpawnDistance) * kScorePerUnit; }};
    SpawnGround();
    // Begins after the successor has been asked for, so a piece cannot go before that even if the
    // lingering distance is the smaller.
    co_await WaitUntil{[this, rightEnd] { return Score() > (rightEnd + platformLingeringDistance) * kScorePerUnit; }};
    // The piece may be gone by now, hence the test. It returns to the list it was laid from, even
    // if a transition has begun or ended since.
    if (GameObject* p = piece.get()) pool->Recycle(p);
}

Sequence GroundSpawner::SpawnAndHide(Ref<GameObject> piece, float rightEnd) {
    co_await WaitUntil{[this, rightEnd] { return Score() > (rightEnd + platformSpawnDistance) * kScorePerUnit; }};
    SpawnGround();
    co_await WaitUntil{[this, rightEnd] { return Score() > (rightEnd + platformLingeringDistance) * kScorePerUnit; }};
    // Hidden but not pooled: toTransitions and fromTransitions still refer to this single copy for
    // its next use.
    if (GameObject* p = piece.get()) p->SetActive(false);
}

// ---- what the course shows -----------------------------------------------------------------

std::vector<GameObject*> GroundSpawner::ActivePieces() const {
    std::vector<GameObject*> out;
    for (Transform* child : transform()->children())
        if (child->gameObject()->activeSelf()) out.push_back(child->gameObject());
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        return a->transform()->position().x < b->transform()->position().x;
    });
    return out;
}

std::string GroundSpawner::NearestActiveKitName(Vector3 position) const {
    // As if walking ActivePieces() (course order) and keeping the first nearest, without the
    // sorted list: a tie in distance goes to the piece further left, then to the earlier child.
    const GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    float bestStart = 0.0f;
    for (Transform* child : transform()->children()) {
        GameObject* piece = child->gameObject();
        if (!piece->activeSelf()) continue;
        const float start = piece->transform()->position().x;
        // Without an EndPoint the piece counts as the single point where it starts.
        Transform* end = piece->transform()->Find("EndPoint");
        const float stop = end ? std::max(start, end->position().x) : start;
        // Distance along x alone. For a piece from 10 to 30, x = 4 gives 6, x = 20 gives 0 and x =
        // 35 gives 5.
        const float d = position.x < start ? start - position.x : (position.x > stop ? position.x - stop : 0.0f);
        if (d < bestDistance || (best && d == bestDistance && start < bestStart)) {
            bestDistance = d;
            bestStart = start;
            best = piece;
        }
    }
    return best ? best->name() : std::string();
}

}  // namespace tw
