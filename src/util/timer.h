#pragma once
// A countdown stepped by its owner: Update(dt) returns true on the update that expires it. A
// looping timer rearms itself; a manual-reset one stays expired until Reset().
#include <functional>

#include "platform/scene/fields.h"

namespace tw {

class Timer {
public:
    enum class TimerType { ManualReset = 0, Loop = 1 };
    TW_ENUM_IN_CLASS(TimerType, ManualReset, Loop)
    enum class StartType { AutomaticStart = 0, ManualStart = 1 };
    TW_ENUM_IN_CLASS(StartType, AutomaticStart, ManualStart)

    float currentTime = 0;  // seconds left
    float setTime = 0;      // seconds per period
    TimerType myType = TimerType::ManualReset;
    StartType startType = StartType::AutomaticStart;
    std::function<void()> callback;  // may be empty
    bool hasStarted = false;

    Timer() = default;
    Timer(float time, TimerType type, std::function<void()> onExpired = {});

    void Fields(FieldVisitor& v);

    bool Update(float dt);
    // (Re)starts a full period.
    void Reset();
    void SetCallback(std::function<void()> onExpired) { callback = std::move(onExpired); }
};

}  // namespace tw
