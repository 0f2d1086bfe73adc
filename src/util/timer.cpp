/*
 * Counts a time down by dt and runs the callback on the update that takes it to zero or below.
 */
#include "util/timer.h"

namespace tw {

Timer::Timer(float time, TimerType type, std::function<void()> onExpired)
    : currentTime(time), setTime(time), myType(type), callback(std::move(onExpired)) {}

void Timer::Fields(FieldVisitor& v) {
    v("currentTime", currentTime);
    v("setTime", setTime);
    v("myType", myType);
    v("startType", startType);
    v("hasStarted", hasStarted);
}

bool Timer::Update(float dt) {
    if (!hasStarted && startType == StartType::AutomaticStart) Reset();
    if (currentTime <= 0) return false;
    currentTime -= dt;
    if (currentTime > 0) return false;
    if (callback) callback();
    // The overshoot is dropped: with 0.1 left, a dt of 0.25 still rearms to the full setTime.
    if (myType == TimerType::Loop) currentTime = setTime;
    return true;
}

void Timer::Reset() {
    hasStarted = true;
    currentTime = setTime;
}

}  // namespace tw
