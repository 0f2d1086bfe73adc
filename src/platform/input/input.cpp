#include "platform/input/input.h"

#include <algorithm>
#include <deque>

namespace tw {
namespace {

enum class EventKind { Press, Move, Release, Cancel };
struct Event {
    EventKind kind;
    int finger;
    Vector2 position;
};

struct State {
    std::vector<Touch> touches;
    std::deque<Event> queue;
    bool backQueued = false;
    bool backDown = false;
};

State& S() {
    static State s;
    return s;
}

Touch* FindTouch(int finger) {
    for (auto& t : S().touches)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}

bool Input::backKeyDown() { return S().backDown; }

void Input::Press(int finger, Vector2 p) { S().queue.push_back({EventKind::Press, finger, p}); }
void Input::Move(int finger, Vector2 p) { S().queue.push_back({EventKind::Move, finger, p}); }
void Input::Release(int finger, bool canceled) {
    S().queue.push_back({canceled ? EventKind::Cancel : EventKind::Release, finger, {}});
}
void Input::PressBack() { S().backQueued = true; }

bool Input::IsDown(int finger) {
    bool down = FindTouch(finger) && FindTouch(finger)->phase != TouchPhase::Ended &&
                FindTouch(finger)->phase != TouchPhase::Canceled;
    for (const auto& e : S().queue)
        if (e.finger == finger) down = e.kind == EventKind::Press || (down && e.kind == EventKind::Move);
    return down;
}

void Input::BeginFrame() {
    auto& s = S();
    // Last frame's ended touches go away; the rest settle.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Apply queued events; stop at the first that would change a touch a second time.
    std::vector<int> changed;
    while (!s.queue.empty()) {
        const Event e = s.queue.front();
        if (std::find(changed.begin(), changed.end(), e.finger) != changed.end() && e.kind != EventKind::Move) break;
        Touch* t = FindTouch(e.finger);
        switch (e.kind) {
            case EventKind::Press:
                if (!t) {
                    s.touches.push_back({e.finger, e.position, {}, TouchPhase::Began});
                    changed.push_back(e.finger);
                }
                break;
            case EventKind::Move:
                if (t) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                break;
            case EventKind::Release:
            case EventKind::Cancel:
                if (t) {
                    t->phase = e.kind == EventKind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
                    changed.push_back(e.finger);
                }
                break;
        }
        s.queue.pop_front();
    }
    s.backDown = s.backQueued;
    s.backQueued = false;
}

void Input::Reset() { S() = State{}; }

}  // namespace tw
