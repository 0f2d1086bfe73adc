#pragma once
// A scored platform: before its first frame it measures its width, decides once whether its
// coin placeholder becomes a pooled coin (coinChance percent), and gets the distance clean-up
// that removes it once the run has left it far behind.
#include "platform/base/quaternion.h"
#include "platform/base/vector.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/ref.h"

namespace tw {

// The kind of a scored platform; no game rule reads it.
enum class groundType : int { NORMAL = 0, FALLING = 1, TIPPING = 2, NUM_ELEMENTS = 3 };
TW_ENUM(groundType, NORMAL, FALLING, TIPPING, NUM_ELEMENTS)

class GroundScorer : public Behaviour {
public:
    // Editor data.
    int coinChance = 0;      // percent
    Ref<GameObject> Coin;    // placeholder marking where a platform coin may appear
    int groundID = 0;
    groundType myType = groundType::NORMAL;
    float tippingTime = 0.0f;
    float fallingTime = 0.0f;

    // Run-time state.
    float xSize = 0.0f;  // width of the first collider's bounds
    Ref<GameObject> myCoinObj;

    void Fields(FieldVisitor& v) override;
    static void Methods(MethodTable& m);
    void Start() override;
    // For a copy made ahead of play: the clean-up is added now, switched off, and Start switches
    // it on, so that a platform's first run allocates nothing.
    void Prepare();

    // Gives the coin back to its pool and hides the platform (its parent, when it has one): the
    // platform belongs to a pooled kit, which brings it back with Restore when it is reused.
    void Cleanup();
    // Undoes a clean-up: shows what it hid and, when the platform showed a coin, takes a coin for
    // it again. Nothing when no clean-up ran. The kit calls it whenever it becomes active.
    void Restore();
    bool CleanedUp() const { return static_cast<bool>(hidden_); }

private:
    Ref<GameObject> hidden_;      // what the clean-up hid, until Restore
    bool showsCoin_ = false;      // the coin decision came out for a coin
    Ref<Transform> coinParent_;   // where that coin goes
    Vector3 coinPosition_;
    Quaternion coinRotation_;

    void PlaceCoin();
};

}  // namespace tw
