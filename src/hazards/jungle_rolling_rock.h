#pragma once
// The boulder: rolls along a Bézier curve from its start to its end in `timeToTraverse`
// seconds, rumbling as it goes, and stops on the curve's last point.
#include "platform/audio/audio.h"
#include "platform/scene/component.h"

namespace tw {

class BezierCurve;

class JungleRollingRock : public Behaviour {
public:
    // Editor data.
    float timeToTraverse = 4.0f;
    Ref<BezierCurve> curve;

    // Run-time state.
    float timeTracker = 0.0f;
    bool soundPlayed = false;

    void Fields(FieldVisitor& v) override;
    void FixedUpdate() override;  // it moves (or times) what can kill: in steps, at any frame rate

    // Takes the path and starts the roll from its beginning. A boulder that rolled to its end
    // and stopped rolls again (a pooled copy placed anew).
    void Init(BezierCurve* _curve);

private:
    SoundHandle rumble_;
};

}  // namespace tw
